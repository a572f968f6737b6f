#include "game/core/ui/popup_parts.h"

#include "game/core/data/game_helpers.h"

namespace Galdora {

using engine::ui::Widget;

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

Widget::TouchCallback PopupParts::onTouchEnded(std::function<void()> action) {
    return [action = std::move(action)](engine::Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED && action) {
            action();
        }
    };
}

gdLabel* PopupParts::addCentredLabel(engine::Node* node, const std::string& text, float size) {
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

}  // namespace Galdora
