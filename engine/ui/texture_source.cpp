/*
 * Picks the source of a picture by its type: PLIST names go to the sprite frame calls, and any
 * other value is treated as an image file. The functions keep no state, so callers must pass the
 * type that belongs to the name with each call.
 */
#include "engine/ui/texture_source.h"

#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_cache.h"

namespace engine::ui {

Sprite* createPictureSprite(const std::string& name, TextureResType type) {
    return type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name)
                                         : Sprite::create(name);
}

bool showPicture(Sprite* sprite, const std::string& name, TextureResType type) {
    return type == TextureResType::PLIST ? sprite->setSpriteFrame(name) : sprite->setTexture(name);
}

bool pictureExists(const std::string& name, TextureResType type) {
    // Asked through the caches so that a missing picture joins their missed names.
    if (type == TextureResType::PLIST) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(name) != nullptr;
    }
    return TextureCache::getInstance()->addImage(name) != nullptr;
}

}  // namespace engine::ui
