/*
 * Shows a sprite frame at a size that follows the frame until a caller sets one. Creation by name
 * looks the frame up and joins creation by frame, and both end in setSpriteFrame. Since a null
 * frame fails there and in init, a created sprite has a frame for describe to read.
 */
#include "engine/scene/scale9_sprite.h"

#include "engine/scene/describe_format.h"
#include "engine/scene/sprite_frame_cache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName,
                                                      const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName),
                                 capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createRef(new Scale9Sprite(),
                     [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame || !Node::init()) {
        return false;
    }
    Node::setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _capInsets = capInsets;
    return setSpriteFrame(frame);
}

bool Scale9Sprite::setSpriteFrame(const std::string& frameName) {
    return setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

bool Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    _frame = frame;
    if (!_sizeSet) {
        // Calls the base directly because the override would set _sizeSet. Going from a 40x20
        // frame to a 60x30 one resizes the node to 60x30, but after setContentSize(100x50) both
        // frames show at 100x50.
        Node::setContentSize(frame->getOriginalSize());
    }
    return true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    _sizeSet = true;
    Node::setContentSize(size);
}

void Scale9Sprite::describe(PropertyList& properties) const {
    Node::describe(properties);
    properties.emplace_back("frame", _frame->getName());
    properties.emplace_back("originalSize", formatSize(getOriginalSize()));
    if (_capInsets != Rect::ZERO) {
        properties.emplace_back("capInsets", formatRect(_capInsets));
    }
}

}  // namespace engine
