#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/property_list.h"
#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"
#include "engine/scene/texture2d.h"

namespace engine {

class Sprite;

enum class DepthStencilFormat { NONE, D16, D24S8 };

const char* depthStencilFormatName(DepthStencilFormat format);

// An off-screen target. Nothing is drawn: each begin()..end() is kept as a pass that records
// its clear colour and every node drawn into it (the node and its visible descendants, with
// their type, name and describe() state). Its texture has the target's
// size in pixels: the size in points times the director's content scale factor.
class RenderTexture : public Node {
  public:
    // One node a pass drew, in tree order (a node, then its children in drawing order);
    // `depth` is 0 for the node handed to drawNode, 1 for its children, and so on.
    struct DrawnNode {
        int depth;
        std::string typeName;
        std::string name;
        PropertyList properties;
    };
    struct Pass {
        std::optional<Color4F> clearColor;
        bool keepMatrix = false;
        std::vector<DrawnNode> drawn;
        bool ended = false;
    };

    // Width and height in points. Null when a side is not positive.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 DepthStencilFormat depthStencilFormat = DepthStencilFormat::NONE);

    // Draw with the current projection instead of one fitted to the target.
    void setKeepMatrix(bool keep) { _keepMatrix = keep; }
    bool isKeepMatrix() const { return _keepMatrix; }

    // Starts a pass; ignored while a pass is open.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(const Color4F& color) {
        beginWithClear(color.r, color.g, color.b, color.a);
    }
    // Clears the open pass: what was drawn before is gone.
    void clear(float r, float g, float b, float a);
    // Draws the node and its visible descendants into the open pass; ignored outside a pass or
    // when the node is hidden.
    void drawNode(Node* node);
    void end();
    bool isDrawing() const { return !_passes.empty() && !_passes.back().ended; }
    const std::vector<Pass>& getPasses() const { return _passes; }

    PixelFormat getPixelFormat() const { return _texture->getPixelFormat(); }
    DepthStencilFormat getDepthStencilFormat() const { return _depthStencilFormat; }
    Texture2D* getTexture() const { return _texture.get(); }
    // A child sprite showing the texture.
    Sprite* getSprite() const { return _sprite; }

    const char* getTypeName() const override { return "RenderTexture"; }
    void describe(PropertyList& properties) const override;

  protected:
    RenderTexture() = default;
    bool initWithSize(int width, int height, PixelFormat format, DepthStencilFormat depthStencil);

  private:
    void record(Node* node, int depth, std::vector<DrawnNode>& drawn) const;

    RefPtr<Texture2D> _texture;
    Sprite* _sprite = nullptr;  // a child
    DepthStencilFormat _depthStencilFormat = DepthStencilFormat::NONE;
    bool _keepMatrix = false;
    std::vector<Pass> _passes;
};

}  // namespace engine
