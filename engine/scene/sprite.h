#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/scene/blend_func.h"
#include "engine/scene/gl_program_state.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture2d.h"

namespace engine {

// A picture: a sprite-sheet frame or a whole texture. Its content size is the frame's original
// size or the texture's size in points; its anchor is the middle. Factories give null when the
// frame or file is unknown, so callers can tell a missing picture.
class Sprite : public Node {
  public:
    // No picture and no size; a holder for other nodes.
    static Sprite* create();
    // The image file through the texture cache; null when it is absent or unreadable.
    static Sprite* create(const std::string& filePath);
    // Null when the texture is null.
    static Sprite* createWithTexture(Texture2D* texture);
    // Null when the frame is null.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the frame cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    // Shows another frame and takes its size. An unknown name or a null frame gives false and
    // keeps the current picture.
    bool setSpriteFrame(const std::string& frameName);
    bool setSpriteFrame(SpriteFrame* frame);
    // Null for a texture sprite or an empty one.
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    // Shows a whole texture and takes its size; a null texture leaves the sprite empty.
    void setTexture(Texture2D* texture);
    // False, keeping the current picture, when the file cannot be loaded.
    bool setTexture(const std::string& filePath);
    // Null for a frame sprite or an empty one.
    Texture2D* getTexture() const { return _texture.get(); }

    // The part of the texture shown; setting it sets the content size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _textureRect; }
    bool isTextureRectRotated() const { return _textureRectRotated; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Draws through the program, with a fresh set of uniform values for this sprite.
    void setGLProgram(GLProgram* program);
    void setGLProgramState(GLProgramState* state) { _programState = state; }
    GLProgramState* getGLProgramState() const { return _programState.get(); }
    GLProgram* getGLProgram() const;

    const char* getTypeName() const override { return "Sprite"; }
    void describe(PropertyList& properties) const override;

  protected:
    Sprite() = default;
    bool init() override;
    bool initWithTexture(Texture2D* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);

  private:
    RefPtr<SpriteFrame> _frame;
    RefPtr<Texture2D> _texture;
    Rect _textureRect;
    bool _textureRectRotated = false;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    RefPtr<GLProgramState> _programState;
};

}  // namespace engine
