#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

// Bits per channel and buffer of the drawing context.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    bool operator==(const GLContextAttrs&) const = default;
};

enum class ResolutionPolicy {
    // Design size kept, stretched to the frame.
    EXACT_FIT,
    // The design width fills the frame width; the visible height follows the frame's aspect.
    FIXED_WIDTH,
    // The design height fills the frame height; the visible width follows the frame's aspect.
    FIXED_HEIGHT,
};

// The window of the headless engine: a title, a frame size in pixels and the design resolution
// that maps the frame to game units.
class GLView : public Ref {
  public:
    static GLView* create(const std::string& title);
    static GLView* createWithRect(const std::string& title, const Rect& rect);

    // Attributes used by views created afterwards.
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    const std::string& getTitle() const { return _title; }
    const GLContextAttrs& getContextAttrs() const { return _attrs; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy adjusted it to the frame.
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const { return _designSize; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Frame pixels per design unit, horizontally and vertically.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

  private:
    GLView(std::string title, const Size& frame);
    void applyPolicy();

    std::string _title;
    GLContextAttrs _attrs;
    Size _frameSize;
    Size _requestedDesignSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
    bool _hasDesignResolution = false;
    float _scaleX = 1;
    float _scaleY = 1;
};

}  // namespace engine
