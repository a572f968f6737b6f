/*
 * Runs the matchmaking wait from two inputs: server replies come in through the two sendRequest
 * overrides, fight messages of the socket through onSocketMessage. Both consult _match, whose
 * state decides whether a reply may still change the status line, whether the queue timer may ask
 * again and whether cancel does anything. init builds the panel and sends the first request;
 * onEnter then starts the frame updates and the listening, and onExit ends them together with the
 * timers. An agreement, a cancel reply or a failed request removes the popup, and only the
 * agreement calls the match callback.
 */
#include "game/fight/online/online_fight_queue_popup.h"

#include <utility>

#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/scale9_sprite.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/parser_helper.h"
#include "game/core/ui/popup_parts.h"

namespace Galdora {

namespace {

const char* const kOnlineFightQueuePanelFrame = "9Slice2.png";
const char* const kCancelFrame = "BUTTON_N2.png";
const char* const kOnlineFightQueueDotFrame = "dot.png";
const engine::Size kOnlineFightQueuePanelSize(200, 100);
constexpr float kOnlineFightQueuePanelDrop = 21.5f;
constexpr float kStatusLift = 20;
constexpr float kStatusSize = 14;
constexpr float kCancelDrop = 20;
constexpr float kCancelScale = 0.75f;
constexpr float kCancelZoom = -0.01f;
constexpr float kCancelTextSize = 12;
constexpr float kOnlineFightQueueDotScale = 0.5f;
constexpr float kDotLift = 4;
// Offsets from the panel's centre, one for each entry of _dots. The first dot is the rightmost, so
// the blinking runs from right to left.
const float kDotOffsets[] = {10, 0, -10};
constexpr float kDotDelayStep = 0.15f;
constexpr float kBlinkSeconds = 1;
// As long as one blink, so a dot's next blink starts when its last one ends: the third dot waits
// 0.3 s, blinks until 1.3 s, and the tick at 1 s makes it blink again from 1.3 s.
constexpr float kDotsInterval = 1;

}  // namespace

OnlineFightQueuePopup* OnlineFightQueuePopup::create(int64_t firstRoosterId,
                                                     int64_t secondRoosterId,
                                                     MatchCallback matchCallback) {
    return engine::createRef(new OnlineFightQueuePopup(), [&](OnlineFightQueuePopup* popup) {
        return popup->init(firstRoosterId, secondRoosterId, std::move(matchCallback));
    });
}

bool OnlineFightQueuePopup::init(int64_t firstRoosterId, int64_t secondRoosterId,
                                 MatchCallback matchCallback) {
    // Tested first, so that a popup that could not report an agreement never queues the player.
    if (!matchCallback || !LayerExtension::init()) {
        return false;
    }
    _firstRoosterId = firstRoosterId;
    _secondRoosterId = secondRoosterId;
    _matchCallback = std::move(matchCallback);
    // Created before the match, which keeps a reference to it; the members' order also destroys
    // the match first.
    _link = FightLink::createDefault();
    // The match and its callback go with the popup.
    _match = std::make_unique<OnlineFightMatch>(*_link, [this] { sendFindOpponentRequest(); });
    setBlur(true);
    PopupParts::loadSheets({"CommonAssets", "SharedPopup", "Buttons"});

    auto* panel = engine::Scale9Sprite::createWithSpriteFrameName(kOnlineFightQueuePanelFrame);
    _statusLabel = gdLabel::createByKey(kWaitKey, kStatusSize, LabelStyle::FirstOutline);
    _cancelButton =
        engine::ui::Button::create(kCancelFrame, "", "", engine::ui::TextureResType::PLIST);
    auto* cancelText = gdLabel::createByKey(kCancelKey, kCancelTextSize, LabelStyle::FirstOutline);
    if (!panel || !_statusLabel || !_cancelButton || !cancelText) {
        return false;
    }
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    panel->setContentSize(kOnlineFightQueuePanelSize);
    panel->setPosition(
        director->getVisibleOrigin() +
        engine::Vec2(visible.width / 2, visible.height / 2 - kOnlineFightQueuePanelDrop));
    addChild(panel);
    setContentNode(panel);

    // Children are placed in the panel's own space: with 200 x 100 the centre is (100, 50), which
    // puts the status at y 70, the dots at 54 and the button at 30.
    const engine::Vec2 centre(kOnlineFightQueuePanelSize.width / 2,
                              kOnlineFightQueuePanelSize.height / 2);
    _statusLabel->setPosition(centre + engine::Vec2(0, kStatusLift));
    panel->addChild(_statusLabel);
    _cancelButton->setPosition(centre - engine::Vec2(0, kCancelDrop));
    _cancelButton->setScale(kCancelScale);
    _cancelButton->setPressedActionEnabled(true);
    _cancelButton->setZoomScale(kCancelZoom);
    _cancelButton->addTouchEventListener(PopupParts::onTouchEnded([this] { cancel(); }));
    const engine::Size buttonSize = _cancelButton->getContentSize();
    cancelText->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    _cancelButton->addChild(cancelText);
    panel->addChild(_cancelButton);
    for (size_t n = 0; n < _dots.size(); ++n) {
        _dots[n] = engine::Sprite::createWithSpriteFrameName(kOnlineFightQueueDotFrame);
        if (!_dots[n]) {
            return false;
        }
        _dots[n]->setScale(kOnlineFightQueueDotScale);
        _dots[n]->setPosition(centre + engine::Vec2(kDotOffsets[n], kDotLift));
        _dots[n]->setVisible(false);
        panel->addChild(_dots[n]);
    }

    // Last, because a reply writes the status label and shows the dots; an init that failed above
    // has queued nobody.
    sendFindOpponentRequest();
    schedule(
        [this](float) {
            // Asking again would end the begin check under way, so this tick is skipped and the
            // next one tests again.
            if (!_match->isValidating()) {
                sendFindOpponentRequest();
            }
        },
        GameConfigs::getInstance()->getConfig(kQueueIntervalConfig).asFloat(), kQueueTimerKey);
    return true;
}

// ---- touches --------------------------------------------------------------------------------

void OnlineFightQueuePopup::cancel() {
    if (_match->isMatched()) {
        return;
    }
    sendRequest(kCancelApi, true);
}

// ---- requests -------------------------------------------------------------------------------

void OnlineFightQueuePopup::sendFindOpponentRequest() {
    // init, the queue timer and the match's requeue function all come through here, so this one
    // call keeps the match's demand that a requeue calls queued().
    _match->queued();
    rapidjson::Document body(rapidjson::kObjectType);
    body.AddMember("firstRoosterId", rapidjson::Value(static_cast<int64_t>(_firstRoosterId)),
                   body.GetAllocator());
    body.AddMember("secondRoosterId", rapidjson::Value(static_cast<int64_t>(_secondRoosterId)),
                   body.GetAllocator());
    sendRequest(kQueueApi, body, true);
}

void OnlineFightQueuePopup::sendRequestSuccedded(const std::string& apiName,
                                                 const rapidjson::Value& reply) {
    LayerExtension::sendRequestSuccedded(apiName, reply);
    if (apiName == kCancelApi) {
        popThis();
        return;
    }
    // The order matters: rapidjson allows HasMember on an object only, and reading a member that
    // is absent is an error.
    if (apiName != kQueueApi || !reply.IsObject() || !reply.HasMember("data")) {
        return;
    }
    const auto fightId = ParserHelper::tryGetValueByKey<long long>(reply["data"], "fightId");
    // The match message may come before the reply; the status then stays on the match.
    if (!fightId || _match->isMatched()) {
        return;
    }
    // -1 brings the search text and the dots. Any other id, such as 57, sets the waiting text and
    // leaves dots that already blink running.
    if (*fightId == -1) {
        setStatus(kSearchingKey);
        startDots();
    } else {
        setStatus(kWaitingKey);
    }
}

void OnlineFightQueuePopup::sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                                              const rapidjson::Value& reply) {
    LayerExtension::sendRequestFailed(apiName, cause, reply);
    popThis();
}

// ---- socket and frames ----------------------------------------------------------------------

void OnlineFightQueuePopup::onSocketMessage(SocketEventType type, const std::string& message) {
    // hear() may change both values, so they are kept to tell a new match from a repeated message:
    // matched on fight 12, a message that moves the match to 15 sets the status again, one that
    // leaves it at 12 does not.
    const bool wasMatched = _match->isMatched();
    const int64_t fightBefore = _match->getFightId();
    const auto agreement = _match->hear(type, message);
    if (_match->isMatched() && (!wasMatched || _match->getFightId() != fightBefore)) {
        setStatus(kMatchedKey);
    }
    if (!agreement) {
        return;
    }
    // The callback may replace the scene; the popup leaves first and is freed after the frame.
    const MatchCallback callback = _matchCallback;
    // From here on only locals are used: the callback was copied out of the member and the
    // agreement is held by value.
    pop();
    callback(agreement->fightId, agreement->hostUserId, agreement->backgroundType);
}

void OnlineFightQueuePopup::update(float dt) {
    LayerExtension::update(dt);
    _match->update(dt);
}

void OnlineFightQueuePopup::onEnter() {
    LayerExtension::onEnter();
    scheduleUpdate();
    // The function holds a plain this, so the listening lasts from onEnter to onExit and no
    // longer.
    _link->listen([this](SocketEventType type, const std::string& message) {
        onSocketMessage(type, message);
    });
}

void OnlineFightQueuePopup::onExit() {
    _link->stopListening();
    unscheduleAllCallbacks();
    LayerExtension::onExit();
}

void OnlineFightQueuePopup::setStatus(const char* key) {
    _statusLabel->setString(GameHelpers::getLocalString(key));
}

void OnlineFightQueuePopup::startDots() {
    // Each further -1 reply comes here again; the flag keeps the first timer and its rhythm.
    if (_dotsRunning) {
        return;
    }
    _dotsRunning = true;
    for (engine::Sprite* dot : _dots) {
        dot->setVisible(true);
    }
    schedule(
        [this](float) {
            for (size_t n = 0; n < _dots.size(); ++n) {
                _dots[n]->runAction(engine::Sequence::create(
                    engine::DelayTime::create(kDotDelayStep * static_cast<float>(n)),
                    engine::Blink::create(kBlinkSeconds, 1)));
            }
        },
        kDotsInterval, kDotsTimerKey);
}

}  // namespace Galdora
