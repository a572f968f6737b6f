/*
 * Keeps loaded textures in a map by the path they were asked for, and notes the paths that gave
 * none. The path is used as given, so two spellings of one file are two entries.
 */
#include "engine/scene/texture_cache.h"

#include "engine/storage/file_utils.h"

namespace engine {

namespace {
TextureCache* gInstance = nullptr;

// PVR pictures are not decoded here (the phone's engine decodes them): one that exists is
// present, though it yields no texture.
bool isUndecodedPicture(const std::string& filePath) {
    const bool pvr = filePath.ends_with(".pvr") || filePath.ends_with(".pvr.ccz");
    return pvr && FileUtils::getInstance()->isFileExist(filePath);
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    if (!gInstance) {
        gInstance = new TextureCache();
    }
    return gInstance;
}

// The textures held and the missed list go with the instance; the next getInstance starts empty.
void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

Texture2D* TextureCache::addImage(const std::string& filePath) {
    if (Texture2D* cached = getTextureForKey(filePath)) {
        return cached;
    }
    Texture2D* texture = Texture2D::create(filePath);
    if (texture) {
        _textures.emplace(filePath, texture);
    } else if (!isUndecodedPicture(filePath)) {
        // Failures are not cached, so a path asked for twice in vain is listed twice.
        _missedFiles.push_back(filePath);
    }
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& filePath) const {
    // A find rather than an index, which would insert an empty entry for an unknown path.
    auto it = _textures.find(filePath);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& filePath) {
    _textures.erase(filePath);
}

void TextureCache::removeAllTextures() {
    _textures.clear();
}

}  // namespace engine
