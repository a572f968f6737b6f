#pragma once

#include <string>

namespace engine {
class Sprite;
}

namespace engine::ui {

// Where a widget's picture comes from: an image file or a frame of a loaded sprite sheet.
enum class TextureResType { LOCAL, PLIST };

// A sprite of the picture, or null when the frame or file is unknown.
Sprite* createPictureSprite(const std::string& name, TextureResType type);
// Shows the picture on an existing sprite; false (the sprite unchanged) when unknown.
bool showPicture(Sprite* sprite, const std::string& name, TextureResType type);
// Whether the picture exists and loads; a missing one joins the frame or texture cache's missed
// names.
bool pictureExists(const std::string& name, TextureResType type);

}  // namespace engine::ui
