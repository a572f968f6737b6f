/*
 * Shows a number over a badge sprite, building both children at the first updateItem and only
 * rewriting the text afterwards. Until then setNumber has no label to write to and does nothing.
 */
#include "game/core/ui/full_upgrade_badge.h"

#include <string>

namespace Galdora {

namespace {
constexpr float kNumberSize = 9;
const engine::Vec2 kNumberOffset(0, -1);
}  // namespace

FullUpgradeBadge* FullUpgradeBadge::create() {
    return engine::createRef(new FullUpgradeBadge(), [](FullUpgradeBadge* b) { return b->init(); });
}

void FullUpgradeBadge::updateItem(int number) {
    if (!_badge) {
        auto* badge = engine::Sprite::createWithSpriteFrameName(kBadgeFrame);
        auto* label =
            gdLabel::create("", kNumberSize, engine::Size::ZERO, engine::TextHAlignment::LEFT,
                            engine::TextVAlignment::CENTER, LabelStyle::FirstOutlineShadow);
        // Nothing has been attached or stored yet, so the node stays empty and the next updateItem
        // tries again.
        if (!badge || !label) {
            return;
        }
        badge->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        addChild(badge);
        label->setTextColor(engine::Color4B::WHITE);
        // The label is placed from the badge's position, one unit lower.
        label->setPosition(badge->getPosition() + kNumberOffset);
        addChild(label);
        _badge = badge;
        _label = label;
    }
    setNumber(number);
}

void FullUpgradeBadge::setNumber(int number) {
    if (_label) {
        _label->setString(std::to_string(number));
    }
}

}  // namespace Galdora
