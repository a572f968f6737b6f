/*
 * Lays out a row of overlapping tabs and keeps pointers to their parts so that later calls can
 * restyle them. build has to run first, as it fills the arrays; addDot, hideDot and select pass
 * over slots that are still null. A tap only reports its index through onTap: colours and drawing
 * order change when select is called.
 */
#include "game/social/social_panel_tabs.h"

#include "game/core/ui/popup_panel.h"

namespace Galdora {

namespace {

const char* const kTabFrame = "Tabs.png";
const char* const kSocialPanelTabsDotFrame = "MS_notification.png";
// Each cell starts 80% of a width after the one before, so neighbours overlap by a fifth. For a
// cell 100 wide the centres are at x 70, 150 and 230.
constexpr float kTabSpacing = 0.8f;
constexpr float kTabMargin = 20;
constexpr float kSocialPanelTabsLabelSize = 8;
const engine::Vec2 kLabelOffset(-6, -2);
constexpr float kDotInset = 20;
constexpr float kDotScale = 0.8f;
constexpr int kChosenZOrder = 3;
const engine::Color3B kChosenColour(255, 255, 255);
const engine::Color3B kOtherColour(140, 140, 140);

}  // namespace

bool SocialPanelTabs::build(engine::Node* frame, float frameHeight,
                            const std::array<const char*, kCount>& keys,
                            std::function<void(int)> onTap) {
    for (int i = 0; i < kCount; ++i) {
        auto* sprite = engine::Sprite::createWithSpriteFrameName(kTabFrame);
        auto* cell = engine::ui::Layout::create();
        if (!sprite || !cell) {
            return false;
        }
        const engine::Size size = sprite->getContentSize();
        cell->setContentSize(size);
        cell->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        cell->setPosition(engine::Vec2(
            size.width * kTabSpacing * static_cast<float>(i) + size.width / 2 + kTabMargin,
            frameHeight - PopupPanel::getLineYOffset() / 2 - kTabMargin));
        cell->setTag(i);
        cell->setTouchEnabled(true);
        // Each handler holds its own copy of onTap, so it still works after build has returned.
        cell->addTouchEventListener([onTap, i](engine::Ref*, engine::ui::Widget::TouchEventType t) {
            if (t == engine::ui::Widget::TouchEventType::ENDED) {
                onTap(i);
            }
        });
        sprite->setTag(kSpriteTag);
        sprite->setPosition(size.width / 2, size.height / 2);
        cell->addChild(sprite);
        // A tab without a caption is still usable: its _labels slot stays null and select tests
        // for that.
        if (gdLabel* label = gdLabel::createByKey(keys[i], kSocialPanelTabsLabelSize,
                                                  LabelStyle::FirstOutline)) {
            label->setTag(kLabelTag);
            label->setPosition(engine::Vec2(size.width / 2, size.height / 2) + kLabelOffset);
            cell->addChild(label);
            _labels[i] = label;
        }
        frame->addChild(cell, i);
        _cells[i] = cell;
        _sprites[i] = sprite;
    }
    return true;
}

void SocialPanelTabs::addDot(int tab, bool visible) {
    // A second call for the same tab changes nothing, not even the visibility of the dot already
    // there.
    if (!_cells[tab] || _dots[tab]) {
        return;
    }
    if (auto* dot = engine::Sprite::createWithSpriteFrameName(kSocialPanelTabsDotFrame)) {
        const engine::Size size = _cells[tab]->getContentSize();
        dot->setTag(kDotTag);
        dot->setPosition(size.width - kDotInset, size.height);
        dot->setScale(kDotScale);
        dot->setVisible(visible);
        _cells[tab]->addChild(dot, 1);
        _dots[tab] = dot;
    }
}

void SocialPanelTabs::hideDot(int tab) {
    if (_dots[tab]) {
        _dots[tab]->setVisible(false);
    }
}

void SocialPanelTabs::select(int tab) {
    for (int i = 0; i < kCount; ++i) {
        if (!_cells[i]) {
            continue;
        }
        const bool chosen = i == tab;
        _cells[i]->setLocalZOrder(chosen ? kChosenZOrder : i);
        _sprites[i]->setColor(chosen ? kChosenColour : kOtherColour);
        if (_labels[i]) {
            _labels[i]->setColor(chosen ? kChosenColour : kOtherColour);
        }
    }
    // The loop has just given the cells z-orders 3, 1 and 2. Lowering the last to 0 makes it 3, 1,
    // 0, so each tab lies over its right neighbour.
    if (tab == 0 && _cells[kCount - 1]) {
        _cells[kCount - 1]->setLocalZOrder(0);
    }
}

}  // namespace Galdora
