/*
 * Reads a data folder's version and asset files into memory, then answers manifests and file
 * contents from that copy. loadFromDirectory fails as a whole, with a message in error, if the
 * version or any listed file cannot be read. Assets are keyed by their path below the assets
 * folder, and the same key appears in the manifest and in the download URL.
 */
#include "asset_store.h"

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "json_text.h"
#include "text_codec.h"

namespace devserver {

namespace fs = std::filesystem;
using rapidjson::Value;

std::optional<AssetStore> AssetStore::loadFromDirectory(const std::string& dataDirectory,
                                                        std::string& error) {
    AssetStore store;
    rapidjson::Document versionFile;
    const std::string versionPath = dataDirectory + "/manifest.json";
    if (!readJsonFile(versionPath, versionFile, error)) {
        return std::nullopt;
    }
    if (!versionFile.IsObject() || !versionFile.HasMember("version") ||
        !versionFile["version"].IsString() || versionFile["version"].GetStringLength() == 0) {
        error = versionPath + " has no text \"version\"";
        return std::nullopt;
    }
    store._version = versionFile["version"].GetString();

    const fs::path root = fs::path(dataDirectory) / "assets";
    std::error_code failure;
    if (!fs::is_directory(root, failure)) {
        error = "no assets folder " + root.string();
        return std::nullopt;
    }
    // The error_code form of increment does not throw; a failure ends the loop and is reported
    // after it, so a partly listed folder is not served as if complete.
    for (auto it = fs::recursive_directory_iterator(root, failure);
         !failure && it != fs::recursive_directory_iterator(); it.increment(failure)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') {
            if (it->is_directory()) {
                // Skipping the entry alone would still descend into a hidden folder and pick up
                // the files in it.
                it.disable_recursion_pending();
            }
            continue;
        }
        if (!it->is_regular_file()) {
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        if (!in) {
            error = "cannot read " + it->path().string();
            return std::nullopt;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        File file{bytes.str(), {}};
        // The hash is taken before the file is moved into the map, which leaves the local copy
        // empty.
        file.md5 = md5Hex(file.bytes);
        // The key uses forward slashes on any platform: assets/img/a.png is stored as "img/a.png",
        // which is the part of a request that follows kAssetsPath.
        store._files.emplace(it->path().lexically_relative(root).generic_string(), std::move(file));
    }
    if (failure) {
        error = "cannot list " + root.string() + ": " + failure.message();
        return std::nullopt;
    }
    return store;
}

std::string AssetStore::manifest(const std::string& baseUrl, bool versionOnly) const {
    rapidjson::Document document(rapidjson::kObjectType);
    auto& allocator = document.GetAllocator();
    // Copies the text into the document's allocator, since several arguments are temporaries that
    // are gone before the document is written out.
    const auto text = [&](const std::string& value) { return Value(value.c_str(), allocator); };
    document.AddMember("version", text(_version), allocator);
    document.AddMember("packageUrl", text(baseUrl + kAssetsPath), allocator);
    document.AddMember("remoteManifestUrl", text(baseUrl + kManifestPath), allocator);
    document.AddMember("remoteVersionUrl", text(baseUrl + kVersionPath), allocator);
    if (!versionOnly) {
        Value assets(rapidjson::kObjectType);
        for (const auto& [path, file] : _files) {
            Value entry(rapidjson::kObjectType);
            entry.AddMember("md5", text(file.md5), allocator);
            assets.AddMember(text(path), entry, allocator);
        }
        document.AddMember("assets", assets, allocator);
    }
    return jsonText(document);
}

const std::string* AssetStore::find(const std::string& path) const {
    const auto found = _files.find(path);
    return found == _files.end() ? nullptr : &found->second.bytes;
}

}  // namespace devserver
