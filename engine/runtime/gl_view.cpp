/*
 * Derives the design size and the two scales from the frame size, the requested design size and
 * the policy. Both setters store their input and then call applyPolicy, so they may come in either
 * order.
 */
#include "engine/runtime/gl_view.h"

#include "engine/base/ref_ptr.h"

namespace engine {

namespace {
GLContextAttrs gContextAttrs;
constexpr Size kDefaultFrame{1024, 576};
}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    gContextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return gContextAttrs;
}

// Context attributes are copied here, so a later setGLContextAttrs affects only views created
// afterwards.
GLView::GLView(std::string title, const Size& frame)
    : _title(std::move(title)), _attrs(gContextAttrs), _frameSize(frame), _designSize(frame) {}

GLView* GLView::create(const std::string& title) {
    return createRef(new GLView(title, kDefaultFrame), [](GLView*) { return true; });
}

GLView* GLView::createWithRect(const std::string& title, const Rect& rect) {
    return createRef(new GLView(title, rect.size), [](GLView*) { return true; });
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    applyPolicy();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // Kept apart from _designSize, which the policy may alter, so each frame resize starts again
    // from the size asked for.
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    _hasDesignResolution = true;
    applyPolicy();
}

void GLView::applyPolicy() {
    if (!_hasDesignResolution || _frameSize.width <= 0 || _frameSize.height <= 0) {
        _designSize = _frameSize;
        _scaleX = _scaleY = 1;
        return;
    }
    _designSize = _requestedDesignSize;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            // A 2048x1536 frame with a requested 1024x576 gives scale 2 on both axes and a design
            // height of 1536 / 2 = 768.
            _designSize.height = _frameSize.height / _scaleX;
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            _designSize.width = _frameSize.width / _scaleY;
            break;
    }
}

}  // namespace engine
