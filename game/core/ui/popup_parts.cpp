/*
 * Makes the widgets and small effects the dialogs have in common, so that each popup only
 * positions what it gets back. The factories return null when a piece can't be made, and their
 * callers test for that before use.
 */
#include "game/core/ui/popup_parts.h"

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/base/ref_ptr.h"

#include "game/core/data/game_helpers.h"

namespace Galdora {

using engine::ui::Widget;

// The caller still has to position the button and add it to a parent.
engine::ui::Button* PopupParts::createCloseButton(Widget::TouchCallback listener) {
    auto* button =
        engine::ui::Button::create(kCloseFrame, {}, {}, engine::ui::TextureResType::PLIST);
    if (!button) {
        return nullptr;
    }
    button->setScale(kCloseScale);
    button->addTouchEventListener(std::move(listener));
    return button;
}

// The action moves into the returned listener, which lives as long as the widget that holds it.
// Began, moved and cancelled touches do nothing, and an empty action is skipped.
Widget::TouchCallback PopupParts::onTouchEnded(std::function<void()> action) {
    return [action = std::move(action)](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED && action) {
            action();
        }
    };
}

gdLabel* PopupParts::addCentredLabel(engine::Node* node, const std::string& text, float size) {
    // The box is in the node's own coordinates: a 100 x 40 button puts the label at (50, 20), and
    // the button's scale then applies to the label as well.
    const engine::Size box = node->getContentSize();
    auto* label = gdLabel::create(text, size, box, engine::TextHAlignment::CENTER,
                                  engine::TextVAlignment::CENTER, LabelStyle::FirstOutlineShadow);
    if (!label) {
        return nullptr;
    }
    label->setTextColor(engine::Color4B::WHITE);
    label->setPosition(box.width / 2, box.height / 2);
    node->addChild(label);
    return label;
}

void PopupParts::loadSheets(std::initializer_list<const char*> sheets) {
    for (const char* sheet : sheets) {
        GameHelpers::addLocalizedSpriteFrames(sheet);
    }
}

void PopupParts::growListRow(engine::Node* row, engine::ui::ListView* list) {
    constexpr float kGrowSeconds = 0.4f;
    // The callback runs 0.4 s later, so it holds its own reference to the list, which can't be
    // freed before then.
    engine::RefPtr<engine::ui::ListView> held(list);
    row->setScale(0);
    row->runAction(engine::Sequence::create(
        {engine::EaseExponentialOut::create(engine::ScaleTo::create(kGrowSeconds, 1)),
         engine::CallFunc::create([held] {
             if (held) {
                 held->doLayout();
             }
         })}));
}

}  // namespace Galdora
