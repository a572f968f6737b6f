#pragma once

#include "engine/scene/node.h"

namespace engine {

// Root of a screen; its content size is the visible size and its position names its corner.
class Scene : public Node {
  public:
    static Scene* create();
    const char* getTypeName() const override { return "Scene"; }

  protected:
    Scene() = default;
    bool init() override;
};

// A full-screen container whose position names its corner.
class Layer : public Node {
  public:
    static Layer* create();
    const char* getTypeName() const override { return "Layer"; }

  protected:
    Layer() = default;
    bool init() override;
};

// A layer filled with one colour; the colour's alpha is the node's opacity.
class LayerColor : public Layer {
  public:
    // Transparent black, full screen.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    // Changes the fill colour and opacity together.
    void setFillColor(const Color4B& color);
    Color4B getFillColor() const { return Color4B(getColor(), getOpacity()); }
    void changeWidth(float width) { setContentSize(Size(width, getContentSize().height)); }
    void changeHeight(float height) { setContentSize(Size(getContentSize().width, height)); }

    const char* getTypeName() const override { return "LayerColor"; }
    void describe(PropertyList& properties) const override;

  protected:
    LayerColor() = default;
    bool initWithColor(const Color4B& color, float width, float height);
};

}  // namespace engine
