/*
 * Remembers where a touch began and, at its end, passes it to the base button as a click or as a
 * cancel, depending on the distance.
 */
#include "game/core/ui/table_button.h"

namespace Galdora {

TableButton* TableButton::create(const std::string& spriteFrameName, TouchCallback touchCallback) {
    return engine::createRef(new TableButton(), [&](TableButton* b) {
        if (!b->initWithTextures(spriteFrameName, {}, {}, engine::ui::TextureResType::PLIST)) {
            return false;
        }
        b->addTouchEventListener(std::move(touchCallback));
        b->setSwallowTouches(false);
        return true;
    });
}

bool TableButton::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    _touchStart = touch->getLocation();
    return Button::onTouchBegan(touch, event);
}

void TableButton::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // Only the two end points count: a finger that wanders off and comes back still clicks. 19
    // points apart is a click, exactly 20 is a cancel.
    if (touch->getLocation().distance(_touchStart) < kClickDistance) {
        Button::onTouchEnded(touch, event);
    } else {
        Button::onTouchCancelled(touch, event);
    }
}

}  // namespace Galdora
