/*
 * Reads sprite sheets into a map from frame name to frame and answers lookups from it. Loading
 * runs in two stages: readSheet parses the whole property list into pixel values, then
 * addSpriteFramesWithFile converts them to points and stores them, so a bad sheet leaves the map
 * as it was. Each entry remembers the path of the sheet that added it, which lets one sheet be
 * removed without touching the others. A separate set of loaded paths prevents a second read.
 */
#include "engine/scene/sprite_frame_cache.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "engine/runtime/director.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/plist_values.h"

namespace engine {

namespace {

// Created on first use. After destroyInstance() the next getInstance() starts with an empty cache,
// and pointers to the old one dangle.
SpriteFrameCache* gSpriteFrameCacheInstance = nullptr;

using plist::dictValue;
using plist::parseNumber;
using plist::readFlag;
using plist::readNumber;
using plist::readString;

// ---- property-list reading ------------------------------------------------------------------

// "{{x,y},{w,h}}", "{w,h}": exactly `count` numbers; braces and spaces do not matter.
std::optional<std::vector<float>> parseNumberList(std::string_view text, size_t count) {
    // Nesting is dropped rather than checked: "{{2,4},{30,40}}" becomes "2,4,30,40" and is then
    // split at the commas.
    std::string digits;
    for (char c : text) {
        if (c != '{' && c != '}' && c != ' ') {
            digits += c;
        }
    }
    std::vector<float> numbers;
    std::string_view rest = digits;
    for (;;) {
        const size_t comma = rest.find(',');
        auto number = parseNumber(rest.substr(0, comma));
        // The count is tested before the push, so a fifth number in a rect fails here; too few are
        // caught after the loop.
        if (!number || numbers.size() == count) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (numbers.size() != count) {
        return std::nullopt;
    }
    return numbers;
}


std::optional<Rect> readRect(pugi::xml_node value) {
    auto text = readString(value);
    auto n = text ? parseNumberList(*text, 4) : std::nullopt;
    // Negative sizes are refused, while a negative origin passes.
    if (!n || (*n)[2] < 0 || (*n)[3] < 0) {
        return std::nullopt;
    }
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

// Absent gives `fallback`.
std::optional<Size> readSize(pugi::xml_node value, const Size& fallback) {
    // Only an absent node gets the fallback; one that is present but malformed fails the frame.
    if (!value) {
        return fallback;
    }
    auto text = readString(value);
    auto n = text ? parseNumberList(*text, 2) : std::nullopt;
    if (!n || (*n)[0] < 0 || (*n)[1] < 0) {
        return std::nullopt;
    }
    return Size((*n)[0], (*n)[1]);
}

// ---- sheets ---------------------------------------------------------------------------------

// A frame as the sheet gives it, in pixels.
struct SheetFrame {
    std::vector<std::string> names;
    Rect rect;
    bool rotated = false;
    Size originalSize;
};

// The first key found decides the layout: "textureRect", then "frame", then plain numbers. A dict
// with both "textureRect" and "frame" is read by the first, and "frame" is ignored.
std::optional<SheetFrame> readFrame(const std::string& name, pugi::xml_node dict) {
    SheetFrame frame;
    frame.names.push_back(name);
    std::optional<Rect> rect;
    std::optional<Size> original;
    // Starts as false, not empty, because the plain-number layout reads no rotation and must still
    // pass the final check.
    std::optional<bool> rotated = false;
    if (pugi::xml_node textureRect = dictValue(dict, "textureRect")) {
        rect = readRect(textureRect);
        // The fallback size comes from the rect, so it can be read only once the rect is valid.
        if (rect) {
            original = readSize(dictValue(dict, "spriteSourceSize"), rect->size);
        }
        rotated = readFlag(dictValue(dict, "textureRotated"));
        if (pugi::xml_node aliases = dictValue(dict, "aliases")) {
            for (pugi::xml_node alias : aliases.children("string")) {
                frame.names.emplace_back(alias.text().get());
            }
        }
    } else if (pugi::xml_node frameRect = dictValue(dict, "frame")) {
        rect = readRect(frameRect);
        if (rect) {
            original = readSize(dictValue(dict, "sourceSize"), rect->size);
        }
        rotated = readFlag(dictValue(dict, "rotated"));
    } else {
        auto x = readNumber(dictValue(dict, "x"));
        auto y = readNumber(dictValue(dict, "y"));
        auto w = readNumber(dictValue(dict, "width"));
        auto h = readNumber(dictValue(dict, "height"));
        if (x && y && w && h && *w >= 0 && *h >= 0) {
            rect = Rect(*x, *y, *w, *h);
            original = rect->size;
            pugi::xml_node ow = dictValue(dict, "originalWidth");
            pugi::xml_node oh = dictValue(dict, "originalHeight");
            // One of the two keys is enough to enter here, and then both must read as numbers or
            // the frame is rejected. The sign is dropped, so -64 counts as 64.
            if (ow || oh) {
                auto width = readNumber(ow);
                auto height = readNumber(oh);
                original = width && height
                               ? std::optional(Size(std::fabs(*width), std::fabs(*height)))
                               : std::nullopt;
            }
        }
    }
    if (!rect || !original || !rotated) {
        return std::nullopt;
    }
    frame.rect = *rect;
    frame.originalSize = *original;
    frame.rotated = *rotated;
    return frame;
}

// For "ui/icons.plist", a metadata name "a.png" gives "ui/a.png", and no usable name gives
// "ui/icons.png". An empty name counts as absent, so the next key is tried.
std::string textureFileFor(const std::string& plistPath, pugi::xml_node root) {
    pugi::xml_node metadata = dictValue(root, "metadata");
    std::string texture;
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
        if (auto name = readString(dictValue(metadata, key)); name && !name->empty()) {
            texture = *name;
            break;
        }
    }
    const size_t slash = plistPath.find_last_of('/');
    if (texture.empty()) {
        // A dot before the last slash belongs to a directory: "ui.v2/icons" has no extension and
        // becomes "ui.v2/icons.png".
        const size_t dot = plistPath.find_last_of('.');
        const bool hasExtension =
            dot != std::string::npos && (slash == std::string::npos || dot > slash);
        return (hasExtension ? plistPath.substr(0, dot) : plistPath) + ".png";
    }
    return slash == std::string::npos ? texture : plistPath.substr(0, slash + 1) + texture;
}

struct Sheet {
    std::string textureFile;
    std::vector<SheetFrame> frames;
};

std::optional<Sheet> readSheet(const std::string& plistPath) {
    // The resolved path serves only to open the file. The texture name is built from the path as
    // the caller gave it.
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plistPath);
    pugi::xml_document document;
    if (fullPath.empty() || !document.load_file(fullPath.c_str())) {
        return std::nullopt;
    }
    pugi::xml_node root = document.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    // A missing "frames" node has an empty name in pugixml, so it fails here as well.
    if (std::string_view(frames.name()) != "dict") {
        return std::nullopt;
    }
    Sheet sheet;
    sheet.textureFile = textureFileFor(plistPath, root);
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        // Keys and values are siblings, and pugixml's default parsing drops comments and blank
        // text, so the value is the very next node.
        pugi::xml_node value = key.next_sibling();
        if (std::string_view(value.name()) != "dict") {
            return std::nullopt;
        }
        auto frame = readFrame(key.text().get(), value);
        // One unreadable frame rejects the whole sheet, so a sheet is never half loaded.
        if (!frame) {
            return std::nullopt;
        }
        sheet.frames.push_back(std::move(*frame));
    }
    return sheet;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gSpriteFrameCacheInstance) {
        gSpriteFrameCacheInstance = new SpriteFrameCache();
    }
    return gSpriteFrameCacheInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete gSpriteFrameCacheInstance;
    gSpriteFrameCacheInstance = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    if (isSpriteFramesFileLoaded(plistPath)) {
        return true;
    }
    std::optional<Sheet> sheet = readSheet(plistPath);
    if (!sheet) {
        // The path is not recorded on failure, so a later call tries the file again.
        return false;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    for (const SheetFrame& f : sheet->frames) {
        // At a scale of 2, a 64x32 pixel rect at (10,20) becomes 32x16 points at (5,10).
        const Rect rect(f.rect.origin / scale, f.rect.size / scale);
        for (const std::string& name : f.names) {
            // Each alias gets its own frame object carrying that name, with the same rect and
            // size.
            auto* frame = SpriteFrame::create(name, sheet->textureFile, rect, f.rotated,
                                              f.originalSize / scale);
            // Replacing an entry also changes its owner to this sheet. Sprites that already show
            // the old frame hold their own reference and keep it.
            _frames[name] = Entry{frame, plistPath};
        }
    }
    _loadedSheets.insert(plistPath);
    return true;
}

bool SpriteFrameCache::isSpriteFramesFileLoaded(const std::string& plistPath) const {
    return _loadedSheets.count(plistPath) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    // Paths are compared as plain text, so the sheet must be named exactly as it was when loaded.
    std::erase_if(_frames, [&](const auto& item) { return item.second.sheet == plistPath; });
    _loadedSheets.erase(plistPath);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        // With no owning sheet, the frame stays when the sheet it may have replaced is removed.
        _frames[name] = Entry{frame, {}};
    }
}

SpriteFrame* SpriteFrameCache::registerFrame(const std::string& name, const Size& size) {
    SpriteFrame* frame = SpriteFrame::create(name, {}, Rect(Vec2::ZERO, size), false, size);
    addSpriteFrame(frame, name);
    return frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        // Each failed lookup appends, so a name asked for twice is listed twice. The list is
        // mutable because this lookup is const.
        _missedFrameNames.push_back(name);
        return nullptr;
    }
    // The cache keeps its reference; a caller that holds the frame past a removal needs its own.
    return it->second.frame.get();
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return _frames.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet stays marked as loaded, so adding it again does not bring this frame back; remove
    // the sheet first.
    _frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    // The missed names are kept; they have their own clear.
    _frames.clear();
    _loadedSheets.clear();
}

}  // namespace engine
