/*
 * Gives a node its picture, which comes from a sheet frame or a whole texture. The factories that
 * take a name or path look it up in a cache first and pass the result on; a null lookup makes the
 * init step fail, and the factory then gives null. At most one of _frame and _texture is set,
 * because each setter resets the other. The setters also store the shown rect and update the
 * content size, so layout follows the picture.
 */
#include "engine/scene/sprite.h"

#include "engine/scene/describe_format.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture_cache.h"

namespace engine {

Sprite* Sprite::create() {
    return createRef(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filePath) {
    return createWithTexture(TextureCache::getInstance()->addImage(filePath));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createRef(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createRef(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

bool Sprite::init() {
    Node::setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    // The qualified call runs this class's own init even if a subclass overrides init().
    if (!texture || !Sprite::init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // The null test comes first, so a missing frame fails before the node is touched.
    return frame && Sprite::init() && setSpriteFrame(frame);
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    return setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

bool Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        return false;
    }
    _frame = frame;
    // Dropping the texture keeps getTexture() null for a frame sprite.
    _texture.reset();
    _textureRect = frame->getRect();
    _textureRectRotated = frame->isRotated();
    // The size is the untrimmed one, so setTextureRect is not used here: a 40x30 rect cut from a
    // 64x64 picture still measures 64x64.
    setContentSize(frame->getOriginalSize());
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    _frame.reset();
    _texture = texture;
    // A whole texture is never stored turned, so the flag left by an earlier rotated frame must
    // go.
    _textureRectRotated = false;
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

bool Sprite::setTexture(const std::string& filePath) {
    // The file is loaded before a field changes, which is how a failed load keeps the old picture.
    Texture2D* texture = TextureCache::getInstance()->addImage(filePath);
    if (!texture) {
        return false;
    }
    setTexture(texture);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    _textureRect = rect;
    setContentSize(rect.size);
}

void Sprite::setGLProgram(GLProgram* program) {
    // The new state replaces the old one, so uniform values set through the previous state no
    // longer apply to this sprite.
    _programState = GLProgramState::create(program);
}

GLProgram* Sprite::getGLProgram() const {
    return _programState ? _programState->getGLProgram() : nullptr;
}

void Sprite::describe(PropertyList& properties) const {
    Node::describe(properties);
    if (_frame) {
        properties.emplace_back("frame", _frame->getName());
    }
    if (_texture) {
        const std::string& file = _texture->getFileName();
        // A texture without a file name is told apart by its size in pixels.
        properties.emplace_back(
            "texture", file.empty()
                           ? "blank " + formatSize(_texture->getContentSizeInPixels()) + " px"
                           : file);
    }
    if (_flippedX) {
        properties.emplace_back("flippedX", "true");
    }
    if (_flippedY) {
        properties.emplace_back("flippedY", "true");
    }
    if (_blendFunc == BlendFunc::ADDITIVE) {
        properties.emplace_back("blend", "additive");
    }
    if (_programState) {
        _programState->describe(properties);
    }
}

}  // namespace engine
