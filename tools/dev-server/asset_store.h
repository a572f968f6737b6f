#pragma once

#include <map>
#include <optional>
#include <string>

namespace devserver {

// The downloadable game files the server offers the asset updater: every regular file under
// "assets/" of the data folder (names starting with "." skipped), held in memory from start-up
// with its MD5, so the manifest always describes exactly the bytes served. The version comes
// from "manifest.json" ({"version": "1.0.1"}) of the data folder.
class AssetStore {
  public:
    static constexpr const char* kManifestPath = "/manifests/project.manifest";
    static constexpr const char* kVersionPath = "/manifests/version.manifest";
    static constexpr const char* kAssetsPath = "/assets/";

    static std::optional<AssetStore> loadFromDirectory(const std::string& dataDirectory,
                                                       std::string& error);

    // The manifest for a server reached at `baseUrl` ("http://127.0.0.1:8585"): version,
    // package URL, remote manifest and version URLs and, unless `versionOnly`, the assets by
    // path with their MD5.
    std::string manifest(const std::string& baseUrl, bool versionOnly) const;
    // The bytes of an asset path, null when the store has no such file.
    const std::string* find(const std::string& path) const;

  private:
    struct File {
        std::string bytes;
        std::string md5;
    };
    std::string _version;
    std::map<std::string, File> _files;
};

}  // namespace devserver
