/*
 * Turns manifest text into an AssetsManifest and orders version strings. Parsing is all or
 * nothing: one bad field or entry discards the whole result, so a caller never holds a partly
 * filled manifest. The updater uses both halves, first to read its local and remote manifests and
 * then to decide which is newer.
 */
#include "engine/net/assets_manifest.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {

constexpr size_t kMaxManifestSize = 8 << 20;

bool isHexMd5(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(),
                                            [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::vector<std::string> versionParts(const std::string& version) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = version.find('.', start);
        // Without a further dot the huge count makes substr() take the rest of the text. "1.0.3"
        // gives 1, 0 and 3; "1." gives 1 and an empty part.
        parts.push_back(version.substr(start, dot - start));
        if (dot == std::string::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// At most nine digits, so std::stol cannot overflow even where long has 32 bits.
bool isNumber(const std::string& text) {
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

bool readString(const rapidjson::Value& object, const char* name, std::string& out) {
    const rapidjson::Value* value = member(object, name);
    if (!value || !value->IsString()) {
        return false;
    }
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

}  // namespace

std::optional<AssetsManifest> AssetsManifest::parse(const std::string& json) {
    if (json.size() > kMaxManifestSize) {
        return std::nullopt;
    }
    rapidjson::Document document;
    // The iterative parser keeps deeply nested input from exhausting the call stack, and text that
    // is not valid UTF-8 counts as a parse error.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(
        json.data(), json.size());
    if (document.HasParseError() || !document.IsObject()) {
        return std::nullopt;
    }
    AssetsManifest manifest;
    if (!readString(document, "version", manifest._version) || manifest._version.empty() ||
        !readString(document, "packageUrl", manifest._packageUrl) ||
        !readString(document, "remoteManifestUrl", manifest._remoteManifestUrl)) {
        return std::nullopt;
    }
    // May be absent, but a value that is not a string still refuses the manifest.
    if (member(document, "remoteVersionUrl") &&
        !readString(document, "remoteVersionUrl", manifest._remoteVersionUrl)) {
        return std::nullopt;
    }
    const rapidjson::Value* assets = member(document, "assets");
    if (!assets || !assets->IsObject()) {
        return std::nullopt;
    }
    for (const auto& entry : assets->GetObject()) {
        if (!entry.value.IsObject()) {
            return std::nullopt;
        }
        Asset asset;
        if (!readString(entry.value, "md5", asset.md5) || !isHexMd5(asset.md5)) {
            return std::nullopt;
        }
        // Lower case matches what md5Hex() produces, and a mere change of case does not make an
        // asset look changed.
        std::transform(asset.md5.begin(), asset.md5.end(), asset.md5.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (const rapidjson::Value* compressed = member(entry.value, "compressed")) {
            if (!compressed->IsBool()) {
                return std::nullopt;
            }
            asset.compressed = compressed->GetBool();
        }
        const std::string path(entry.name.GetString(), entry.name.GetStringLength());
        if (!manifest._assets.emplace(path, asset).second) {
            return std::nullopt;  // the same path twice
        }
    }
    return manifest;
}

int AssetsManifest::compareVersions(const std::string& a, const std::string& b) {
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    // "1.2" equals "1.2.0", "1.10" is newer than "1.9" because 10 > 9, and "1.2b" is newer than
    // "1.2" because "2b" sorts after "2" as text.
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        const std::string x = i < left.size() ? left[i] : "0";
        const std::string y = i < right.size() ? right[i] : "0";
        if (isNumber(x) && isNumber(y)) {
            const long dx = std::stol(x);
            const long dy = std::stol(y);
            if (dx != dy) {
                return dx < dy ? -1 : 1;
            }
        } else if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

}  // namespace engine
