#pragma once

#include <optional>

#include "engine/base/ref_ptr.h"
#include "engine/scene/node.h"

namespace engine {

// Shows its children only where the stencil node has content (or only where it has none, when
// inverted). The stencil is not a child: it is placed in this node's space and enters and
// leaves the stage with this node. Stencils are treated as rectangles: a draw node's
// primitives, or any other node's content box.
class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil.get(); }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    // Stencil pixels with an alpha above the threshold count; 1 counts every drawn pixel.
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    // The stencil's rectangle in world space; none without a stencil.
    std::optional<Rect> getClippingRect() const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    const char* getTypeName() const override { return "ClippingNode"; }
    void describe(PropertyList& properties) const override;

  protected:
    ClippingNode() = default;

  private:
    RefPtr<Node> _stencil;
    bool _inverted = false;
    float _alphaThreshold = 1;
};

}  // namespace engine
