/*
 * Builds a screen's corner hint button and turns a finished touch on it into the start of a
 * tutorial step. The step and the screen travel inside the button, as its tag and user data, from
 * init to the click callback, which hands both to TutorialSystem. The first-run tutorial state is
 * read just once, at creation.
 */
#include "game/world/tutorial/hint_button.h"

#include "engine/runtime/director.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/layer_extension.h"
#include "game/world/tutorial/tutorial_system.h"

namespace Galdora {

namespace {

const engine::Vec2 kBottomLeft(2, 2);
constexpr float kBottomRightInset = 5;

}  // namespace

HintButton* HintButton::create(engine::Node* parent, LayerExtension* screen, TutorialSteps step,
                               int position) {
    return engine::createRef(new HintButton(), [&](HintButton* button) {
        return button->init(parent, screen, step, position);
    });
}

bool HintButton::init(engine::Node* parent, LayerExtension* screen, TutorialSteps step,
                      int position) {
    if (!parent) {
        return false;
    }
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    if (!initWithTextures(kFrame, "", "", engine::ui::TextureResType::PLIST)) {
        return false;
    }
    setTag(step);
    // getScreen casts this untyped pointer straight back to LayerExtension, so it has to be stored
    // as exactly that type.
    setUserData(screen);
    parent->addChild(this, kZOrder);
    // A button made now gets no place and no touch listener, so showing it later is not enough; a
    // new one has to be made.
    if (UserSystem::getInstance()->getIsTutorial()) {
        setVisible(false);
        setEnabled(false);
        setTouchEnabled(false);
        return true;
    }
    setAnchorPoint(engine::Vec2(0, 0));
    if (position == HintBottomLeft) {
        setPosition(kBottomLeft);
    } else {
        engine::Size area = parent->getContentSize();
        // A parent without a width is replaced by the visible area. With a width of 480 and a
        // button 30 wide, x becomes 480 - 5 - 30 = 445.
        if (area.width <= 0) {
            area = engine::Director::getInstance()->getVisibleSize();
        }
        setPosition(area.width - kBottomRightInset - getContentSize().width, kBottomRightInset);
    }
    addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        onHintButtonClickCallback(sender, type);
    });
    return true;
}

void HintButton::onHintButtonClickCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    if (TutorialSystem* tutorial = TutorialSystem::getInstance()) {
        tutorial->init(getStep(), getScreen());
    }
}

}  // namespace Galdora
