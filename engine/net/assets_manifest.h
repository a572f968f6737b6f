#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

// The list of downloadable game files with their version, as JSON:
//   {"version": "1.0.3", "packageUrl": "https://cdn/assets/",
//    "remoteManifestUrl": "https://cdn/project.manifest",
//    "remoteVersionUrl": "https://cdn/version.manifest",
//    "assets": {"strings/strings_en.json": {"md5": "<32 hex digits>", "compressed": false}}}
// A compressed asset is downloaded gzip-compressed (its md5 is that of the download) and stored
// decompressed. Asset paths are kept as written; the updater decides which are safe.
class AssetsManifest {
  public:
    struct Asset {
        std::string md5;
        bool compressed = false;
        bool operator==(const Asset&) const = default;
    };

    // Null when the text is not such a manifest.
    static std::optional<AssetsManifest> parse(const std::string& json);
    // < 0, 0 or > 0 as version a is older than, the same as or newer than b. Dot-separated parts
    // compare as numbers when both are numbers, else as text; missing parts count as 0.
    static int compareVersions(const std::string& a, const std::string& b);

    const std::string& getVersion() const { return _version; }
    const std::string& getPackageUrl() const { return _packageUrl; }
    const std::string& getManifestFileUrl() const { return _remoteManifestUrl; }
    const std::string& getVersionFileUrl() const { return _remoteVersionUrl; }
    const std::map<std::string, Asset>& getAssets() const { return _assets; }

  private:
    std::string _version;
    std::string _packageUrl;
    std::string _remoteManifestUrl;
    std::string _remoteVersionUrl;
    std::map<std::string, Asset> _assets;
};

}  // namespace engine
