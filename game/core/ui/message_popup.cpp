/*
 * Shows one toast and takes it down again. create runs init, which builds the background and its
 * text and at once starts the whole timed sequence of slide, wait and return. A tap handled in
 * onTouchBegan swaps that sequence for an immediate slide up, and both paths end in
 * removeCallback. Toasts share messagesCount: init reads it for the drop and then advances it, and
 * removeCallback lowers it.
 */
#include "game/core/ui/message_popup.h"

#include <algorithm>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/game_options.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

const char* const kBackground = "MP_Background.png";
const char* const kSheetFile = "MessagePopup.plist";
constexpr float kStartAboveTop = 40;
constexpr float kMessageTextSize = 9;
const engine::Size kMessageTextBox(260, 50);
constexpr float kMessageSlideSeconds = 0.5f;
constexpr float kShowSeconds = 3;
constexpr int kStackDepth = 5;

}  // namespace

MessagePopup* MessagePopup::create(const std::string& text, bool isError) {
    return engine::createRef(new MessagePopup(),
                             [&](MessagePopup* toast) { return toast->init(text, isError); });
}

bool MessagePopup::init(const std::string& text, bool isError) {
    if (text.empty()) {
        return false;
    }
    PopupParts::loadSheets({"SharedPopup", "MessagePopup"});
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheetFile);

    auto* background = engine::Sprite::createWithSpriteFrameName(kBackground);
    // The stored option is cast straight to the enum, so its numbers must match the engine's
    // alignment values.
    const auto alignment =
        static_cast<engine::TextHAlignment>(GameOptions::getInstance()->getTextAlignment());
    auto* label = gdLabel::create(text, kMessageTextSize, kMessageTextBox, alignment,
                                  engine::TextVAlignment::CENTER, LabelStyle::FirstOutlineShadow);
    if (!background || !label) {
        return false;
    }
    auto* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    background->setPosition(window.width / 2 + origin.x, window.height + kStartAboveTop + origin.y);
    addChild(background);
    _background = background;

    const engine::Size size = background->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    label->setTextColor(isError ? engine::Color4B(255, 0, 0, 255) : engine::Color4B::WHITE);
    background->addChild(label);

    // Uses the count before it is advanced: with 2 the drop is 2 x 35 + 60 = 130, which leaves the
    // background's centre 90 points below the window's top.
    _drop = static_cast<float>(messagesCount) * kDropStep + kDropBase;
    // Both moves are relative, so going back by the same _drop ends exactly at the start.
    background->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(
            engine::MoveBy::create(kMessageSlideSeconds, engine::Vec2(0, -_drop))),
        engine::DelayTime::create(kShowSeconds),
        engine::EaseSineOut::create(
            engine::MoveBy::create(kMessageSlideSeconds, engine::Vec2(0, _drop))),
        engine::CallFuncN::create([this](engine::Node* node) { removeCallback(node); })));
    // Runs 0, 1, 2, 3, 4 and then 0 again, so a sixth toast in a run takes the first one's place.
    // It comes last so that a failed init uses up no position.
    messagesCount = messagesCount < kStackDepth - 1 ? messagesCount + 1 : 0;
    return true;
}

void MessagePopup::onEnter() {
    Node::onEnter();
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        return onTouchBegan(touch);
    };
    // This listener has a fixed priority and is not tied to the node, so onExit has to remove it.
    getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener.get(), kTouchPriority);
}

void MessagePopup::onExit() {
    if (_touchListener) {
        getEventDispatcher()->removeEventListener(_touchListener.get());
        _touchListener = nullptr;
    }
    Node::onExit();
}

bool MessagePopup::onTouchBegan(engine::Touch* touch) {
    // A toast already on its way out takes no more taps.
    if (_leaving || !_background || !_background->getParent()) {
        return false;
    }
    // The bounding box is in the toast's space, so the touch is converted to it first.
    if (!_background->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) {
        return false;
    }
    _leaving = true;
    // Without this the timed sequence would go on moving the background and call removeCallback as
    // well.
    _background->stopAllActions();
    _background->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(
            engine::MoveBy::create(kMessageSlideSeconds, engine::Vec2(0, _drop))),
        engine::CallFuncN::create([this](engine::Node* node) { removeCallback(node); })));
    return true;
}

void MessagePopup::removeCallback(engine::Node*) {
    // A second call stops here, so one toast lowers the count once.
    if (!_background) {
        return;
    }
    // Keeps the toast alive to the end of this method, as leaving its parent can release the last
    // other reference.
    engine::RefPtr<MessagePopup> self(this);
    _leaving = true;
    _background->removeFromParent();
    _background = nullptr;
    // After a fifth toast the count is back at 0 while earlier ones still show; their removal
    // would otherwise make it negative and the next drop shorter than 60.
    messagesCount = std::max(messagesCount - 1, 0);
    // Nothing is left to show: the toast leaves too, with its touch listener.
    if (getParent()) {
        removeFromParent();
    }
}

}  // namespace Galdora
