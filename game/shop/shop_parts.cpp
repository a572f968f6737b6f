/*
 * Stateless helpers that create a node, place it and hand it back for further styling. A piece
 * that cannot be made leaves the parent untouched, so callers test the result only when they go on
 * to use it.
 */
#include "game/shop/shop_parts.h"

#include "engine/runtime/director.h"
#include "engine/scene/draw_node.h"

namespace Galdora {

namespace {

constexpr float kStrokeWidth = 2;
constexpr float kStrokeInset = 4;
const engine::Color4F kStrokeColor(1, 0, 0, 0.8f);

}  // namespace

void ShopParts::stretchOverView(engine::Node* node) {
    const engine::Size view = engine::Director::getInstance()->getVisibleSize();
    const engine::Size art = node->getContentSize();
    if (art.width > 0 && art.height > 0) {
        // Width and height are scaled separately, so the proportions may change: art of 400 by 200
        // in a view of 800 by 600 gets the scales 2 and 3.
        node->setScale(view.width / art.width, view.height / art.height);
    }
}

gdLabel* ShopParts::addLabel(engine::Node* parent, const std::string& text, float size,
                             const engine::Vec2& position, const engine::Color3B& color,
                             LabelStyle style) {
    gdLabel* label = gdLabel::create(text, size, style);
    if (label) {
        label->setPosition(position);
        label->setColor(color);
        parent->addChild(label);
    }
    return label;
}

engine::Sprite* ShopParts::addSprite(engine::Node* parent, const std::string& frame,
                                     const engine::Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite) {
        sprite->setPosition(position);
        parent->addChild(sprite);
    }
    return sprite;
}

// The line is measured from the label's present size, so the final text must be set first. A label
// of 50 by 20 is crossed from (0, 4) to (50, 16). As a child, the line moves and scales with the
// label.
void ShopParts::strikeThrough(gdLabel* label) {
    const engine::Size size = label->getContentSize();
    engine::DrawNode* stroke = engine::DrawNode::create(kStrokeWidth);
    stroke->setName(kStrokeName);
    stroke->drawLine(engine::Vec2(0, kStrokeInset),
                     engine::Vec2(size.width, size.height - kStrokeInset), kStrokeColor);
    label->addChild(stroke);
}

}  // namespace Galdora
