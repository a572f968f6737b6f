#pragma once

#include <map>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/scene/texture2d.h"

namespace engine {

// Textures of image files, by path, so an image read once is not read again.
// A path that failed to load is not remembered: a file written later (a download) loads then.
class TextureCache {
  public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The cached texture of the path, else loads it; null when it cannot be loaded.
    Texture2D* addImage(const std::string& filePath);
    // Null when not cached.
    Texture2D* getTextureForKey(const std::string& filePath) const;
    void removeTextureForKey(const std::string& filePath);
    void removeAllTextures();

  private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> _textures;
};

}  // namespace engine
