#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/scene/texture2d.h"

namespace engine {

// Textures of image files, by path, so an image read once is not read again.
// A path that failed to load is not remembered: a file written later (a download) loads then.
class TextureCache {
  public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The cached texture of the path, else loads it; null when it cannot be loaded (the path
    // then joins the missed files, unless it is a PVR picture that exists: those are not
    // decoded here).
    Texture2D* addImage(const std::string& filePath);
    // Null when not cached.
    Texture2D* getTextureForKey(const std::string& filePath) const;
    void removeTextureForKey(const std::string& filePath);
    void removeAllTextures();

    // Image files asked for that could not be loaded, in order, since the last clear. Tools use
    // it to find a missing picture.
    const std::vector<std::string>& getMissedFiles() const { return _missedFiles; }
    void clearMissedFiles() { _missedFiles.clear(); }

  private:
    TextureCache() = default;
    std::map<std::string, RefPtr<Texture2D>> _textures;
    std::vector<std::string> _missedFiles;
};

}  // namespace engine
