#include "engine/ui/texture_source.h"

#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/storage/file_utils.h"

namespace engine::ui {

Sprite* createPictureSprite(const std::string& name, TextureResType type) {
    return type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name)
                                         : Sprite::create(name);
}

bool showPicture(Sprite* sprite, const std::string& name, TextureResType type) {
    return type == TextureResType::PLIST ? sprite->setSpriteFrame(name) : sprite->setTexture(name);
}

bool pictureExists(const std::string& name, TextureResType type) {
    if (type == TextureResType::PLIST) {
        return SpriteFrameCache::getInstance()->hasSpriteFrame(name);
    }
    return !FileUtils::getInstance()->fullPathForFilename(name).empty();
}

}  // namespace engine::ui
