#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// Pieces the shop's cards and popups share: labels and pictures placed on a parent, and the
// red line across a price that a sale replaced.
class ShopParts {
  public:
    static constexpr const char* kStrokeName = "stroke";

    // A label of the text added to parent at position; null when it cannot be made.
    static gdLabel* addLabel(engine::Node* parent, const std::string& text, float size,
                             const engine::Vec2& position,
                             const engine::Color3B& color = engine::Color3B::WHITE,
                             LabelStyle style = LabelStyle::FirstOutlineShadow);
    // A picture of the sprite frame added to parent at position; null without the frame.
    static engine::Sprite* addSprite(engine::Node* parent, const std::string& frame,
                                     const engine::Vec2& position);
    // Scales the node, a screen's background, so that its box covers the visible view; a node
    // without a size keeps its scale.
    static void stretchOverView(engine::Node* node);
    // Draws a red line named "stroke" across the label, as a struck-through price.
    static void strikeThrough(gdLabel* label);
};

}  // namespace Galdora
