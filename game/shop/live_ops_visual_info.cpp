/*
 * Draws a small badge with the percent and remaining time of one live event. It reads the record
 * from LiveOpsSystem once when built, then listens for "live_ops_event" while on stage and asks
 * the system for the remaining time at each event of its own type. When less than a second is left
 * it tells its owner and removes itself.
 */
#include "game/shop/live_ops_visual_info.h"

#include <string>
#include <utility>

#include "engine/events/event_dispatcher.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"

namespace Galdora {

namespace {

// Label styles of the badge: plain text, no outline or shadow.
constexpr auto kPercentStyle = static_cast<LabelStyle>(6);
constexpr auto kTimeStyle = static_cast<LabelStyle>(9);
constexpr float kPercentSize = 10;
constexpr float kLiveOpsVisualInfoTimeSize = 8;
// The percent text is fitted into the background less this margin.
const engine::Size kPercentMargin(12, 20);
// Both labels sit this far from the background's centre.
const engine::Vec2 kPercentOffset(-2, 0);
const engine::Vec2 kLiveOpsVisualInfoTimeOffset(-2, -7);
constexpr int kLiveOpsVisualInfoListenerPriority = 1;

}  // namespace

LiveOpsVisualInfo* LiveOpsVisualInfo::create(LiveOpsType type, std::function<void()> onFinished) {
    return engine::createRef(new LiveOpsVisualInfo(), [&](LiveOpsVisualInfo* badge) {
        return badge->init(type, std::move(onFinished));
    });
}

bool LiveOpsVisualInfo::init(LiveOpsType type, std::function<void()> onFinished) {
    const LiveOpsBaseData* record = LiveOpsSystem::getInstance()->getLiveOpsData(type);
    // A badge needs an existing record, so create fails for a type that has none.
    if (!record || !engine::Node::init()) {
        return false;
    }
    // The sheet has to be loaded before the background is looked up by its frame name.
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    auto* background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame);
    if (!background) {
        return false;
    }
    _type = type;
    _onFinished = std::move(onFinished);
    background->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    addChild(background);
    const engine::Size size = background->getContentSize();
    setContentSize(size);
    // The background is anchored at its left middle on the node's origin, so its vertical centre
    // is at y 0. For a width of 80 the centre is (40, 0), the percent label goes to (38, 0) and
    // the time label to (38, -7).
    const engine::Vec2 centre(size.width / 2, 0);

    const std::string percent = GameHelpers::formatLocalized(
        GameOptions::getInstance()->getLocalizedString(std::string(kPercentKey)), record->value);
    _percentLabel = gdLabel::create(
        percent, kPercentSize,
        engine::Size(size.width - kPercentMargin.width, size.height - kPercentMargin.height),
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER, kPercentStyle);
    _timeLabel = gdLabel::create(GameHelpers::GetTimeFormattedShort(
                                     LiveOpsSystem::getInstance()->getEventRemainedTime(type)),
                                 kLiveOpsVisualInfoTimeSize, kTimeStyle);
    if (!_percentLabel || !_timeLabel) {
        return false;
    }
    _percentLabel->setPosition(centre + kPercentOffset);
    addChild(_percentLabel);
    _timeLabel->setPosition(centre + kLiveOpsVisualInfoTimeOffset);
    addChild(_timeLabel);
    return true;
}

void LiveOpsVisualInfo::onEnter() {
    engine::Node::onEnter();
    // A listener already held is kept, so entering again does not register a second one.
    if (!_listener) {
        _listener = engine::EventListenerCustom::create(
            LiveOpsEvent::kName, [this](engine::EventCustom* event) { onLiveOpsEvent(event); });
        getEventDispatcher()->addEventListenerWithFixedPriority(_listener.get(),
                                                                kLiveOpsVisualInfoListenerPriority);
    }
}

void LiveOpsVisualInfo::onExit() {
    if (_listener) {
        // The listener calls back into this badge through a plain pointer, so it is removed
        // whenever the badge leaves the stage.
        getEventDispatcher()->removeEventListener(_listener.get());
        _listener = nullptr;
    }
    engine::Node::onExit();
}

void LiveOpsVisualInfo::onLiveOpsEvent(engine::EventCustom* event) {
    const auto* liveOps = dynamic_cast<const LiveOpsEvent*>(event);
    // The general tick arrives under the same event name and is dropped here, as are events of
    // other types.
    if (!liveOps || liveOps->type != _type) {
        return;
    }
    // The event's own ended mark is not used; the clock decides. The system posts the ended event
    // while the record still exists, so this gives 0 or less then, and a record already removed
    // gives -1, which finishes the badge as well.
    const int64_t remaining = LiveOpsSystem::getInstance()->getEventRemainedTime(_type);
    if (remaining >= 1) {
        _timeLabel->setString(GameHelpers::GetTimeFormattedShort(remaining));
        return;
    }
    // The owner may drop its pointer in the callback; the node lives until the frame ends.
    if (_onFinished) {
        _onFinished();
    }
    unscheduleAllCallbacks();
    removeFromParent();
}

}  // namespace Galdora
