/*
 * Records what is drawn into an off-screen target instead of rendering it. begin opens a pass,
 * clear and drawNode change the last pass only while it is open, and end closes it. Closed passes
 * stay in the list, so the history grows with each begin that takes effect.
 */
#include "engine/scene/render_texture.h"

#include <cmath>

#include "engine/runtime/director.h"
#include "engine/scene/describe_format.h"
#include "engine/scene/sprite.h"

namespace engine {

const char* depthStencilFormatName(DepthStencilFormat format) {
    switch (format) {
        case DepthStencilFormat::NONE:
            return "none";
        case DepthStencilFormat::D16:
            return "D16";
        case DepthStencilFormat::D24S8:
            return "D24S8";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format,
                                     DepthStencilFormat depthStencilFormat) {
    return createRef(new RenderTexture(), [&](RenderTexture* r) {
        return r->initWithSize(width, height, format, depthStencilFormat);
    });
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format,
                                 DepthStencilFormat depthStencil) {
    if (width <= 0 || height <= 0 || !Node::init()) {
        return false;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Rounds to the nearest pixel: 33 points at a scale of 1.5 are 49.5, giving 50 pixels.
    _texture = Texture2D::createWithSize(static_cast<int>(std::lround(width * scale)),
                                         static_cast<int>(std::lround(height * scale)), format);
    if (!_texture) {
        return false;
    }
    _depthStencilFormat = depthStencil;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    _sprite = Sprite::createWithTexture(_texture.get());
    // The sprite's corner then sits on this node's origin, so the picture covers the content
    // rectangle.
    _sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    addChild(_sprite);
    return true;
}

void RenderTexture::begin() {
    if (isDrawing()) {
        return;
    }
    // The matrix setting is copied now; a later setKeepMatrix affects the next pass, not this one.
    _passes.push_back(Pass{std::nullopt, _keepMatrix, {}, false});
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // Needed although begin has the same check: begin would do nothing, and clear would then wipe
    // the pass already open.
    if (isDrawing()) {
        return;
    }
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!isDrawing()) {
        return;
    }
    _passes.back().clearColor = Color4F(r, g, b, a);
    _passes.back().drawn.clear();
}

void RenderTexture::drawNode(Node* node) {
    if (node && isDrawing()) {
        record(node, 0, _passes.back().drawn);
    }
}

// Adds the node before its children, so a parent at depth 0 precedes its child at 1 and grandchild
// at 2. A hidden node ends the walk for its whole subtree. The properties are filled in at the
// time of drawing, so later changes to the node do not alter the pass.
void RenderTexture::record(Node* node, int depth, std::vector<DrawnNode>& drawn) const {
    if (!node->isVisible()) {
        return;
    }
    DrawnNode entry{depth, node->getTypeName(), node->getName(), {}};
    node->describe(entry.properties);
    drawn.push_back(std::move(entry));
    for (Node* child : node->getChildren()) {
        record(child, depth + 1, drawn);
    }
}

void RenderTexture::end() {
    if (isDrawing()) {
        _passes.back().ended = true;
    }
}

void RenderTexture::describe(PropertyList& properties) const {
    Node::describe(properties);
    properties.emplace_back("pixels", formatSize(_texture->getContentSizeInPixels()));
    properties.emplace_back("pixelFormat", pixelFormatName(getPixelFormat()));
    properties.emplace_back("depthStencil", depthStencilFormatName(_depthStencilFormat));
    properties.emplace_back("passes", std::to_string(_passes.size()));
}

}  // namespace engine
