/*
 * Brings two matched phones to agree on a fight before it starts. A match message names the fight
 * and its host and opens a phase in which update repeats this phone's begin check and, when the
 * wait grows too long, asks to be queued again. A begin check for that fight from another user
 * ends the phase: hear answers with one more check and returns the agreement. The host draws the
 * background and sends it along in its checks.
 */
#include "game/fight/online/online_fight_match.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/random.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

// The "Type" of the match message among the fight messages of type 14.
constexpr int kMatchMessageType = 1;

using Json = rapidjson::Value;

// The member as a whole onlineFightMatchNumber, or nullopt when it is missing or not a
// onlineFightMatchNumber.
std::optional<long long> onlineFightMatchNumber(const Json& object, const char* key) {
    if (!object.IsObject() || !object.HasMember(key) || !object[key].IsNumber()) {
        return std::nullopt;
    }
    return ParserHelper::tryGetValueByKey<long long>(object, key);
}

}  // namespace

OnlineFightMatch::OnlineFightMatch(FightLink& link, std::function<void()> requeue)
    : _link(link), _requeue(std::move(requeue)) {}

void OnlineFightMatch::queued() {
    // A background of 0 means none is chosen yet, which lets the host draw a new one for the next
    // fight.
    _validating = false;
    _backgroundType = 0;
}

std::optional<OnlineFightMatch::Agreement> OnlineFightMatch::hear(SocketEventType type,
                                                                  const std::string& message) {
    if (type != SocketEventType::FightMessage && type != SocketEventType::FightStart) {
        return std::nullopt;
    }
    rapidjson::Document document;
    if (!ParserHelper::parseDocument(message, document) || !document.IsObject()) {
        return std::nullopt;
    }
    if (type == SocketEventType::FightMessage) {
        // Relay events share the type; only the match message names the fight and its host.
        const auto kind = onlineFightMatchNumber(document, "Type");
        const auto fightId = onlineFightMatchNumber(document, "FightId");
        const auto host = onlineFightMatchNumber(document, "Host");
        if (kind == kMatchMessageType && fightId && host) {
            _matched = true;
            _validating = true;
            _fightId = *fightId;
            _hostUserId = *host;
            _validationTimer = 0;
            _requeueTimer = 0;
        }
        return std::nullopt;
    }
    if (type != SocketEventType::FightStart || !_matched) {
        return std::nullopt;
    }
    const auto found = document.FindMember("PayLoad");
    // A missing or non-numeric FightId gives nullopt, which is unequal to _fightId, so such a
    // message is dropped too.
    if (found == document.MemberEnd() || onlineFightMatchNumber(document, "FightId") != _fightId) {
        return std::nullopt;
    }
    const Json& payload = found->value;
    const auto sender = onlineFightMatchNumber(payload, "BeginSender");
    // A check that carries this phone's own user id proves nothing about the other phone.
    if (!sender || *sender == _link.getLocalUserId()) {
        return std::nullopt;
    }
    if (const auto background = onlineFightMatchNumber(payload, "BackgroundType")) {
        _backgroundType = static_cast<int>(*background);
    }
    // The other phone may not have heard this phone yet.
    sendBeginCheck();
    _validating = false;
    // The background is read after sendBeginCheck: a host that hears the other phone before
    // sending its own first check still has 0, and sending draws the real one.
    return Agreement{_fightId, _hostUserId, _backgroundType};
}

void OnlineFightMatch::update(float dt) {
    if (!_validating) {
        return;
    }
    _validationTimer += dt;
    if (_validationTimer > kBeginCheckSeconds) {
        sendBeginCheck();
        _validationTimer = 0;
    }
    // A requeue does not end the phase by itself; queued does, and until then the checks go on and
    // the wait is counted anew.
    if (_requeueTimer > GameConfigs::getInstance()->getConfig(kRequeueConfig).asFloat()) {
        _requeueTimer = 0;
        _requeue();
    } else {
        _requeueTimer += dt;
    }
}

std::string OnlineFightMatch::beginCheck() {
    // Drawn once and kept, so repeated checks name the same background.
    if (isHost() && _backgroundType == 0) {
        // A count below 1 from the server would leave no background to draw.
        const int count = GameConfigs::getInstance()->getConfig(kBackgroundCountConfig).asInt();
        _backgroundType = engine::Random::uniformInt(1, std::max(1, count));
    }
    rapidjson::Document check(rapidjson::kObjectType);
    auto& allocator = check.GetAllocator();
    Json payload(rapidjson::kObjectType);
    payload.AddMember("BeginSender", Json(static_cast<int64_t>(_link.getLocalUserId())), allocator);
    if (isHost()) {
        payload.AddMember("BackgroundType", Json(_backgroundType), allocator);
    }
    check.AddMember("FightId", Json(static_cast<int64_t>(_fightId)), allocator);
    // AddMember moves payload into check and leaves it null, so its own members have to be added
    // before this.
    check.AddMember("PayLoad", payload, allocator);
    return ParserHelper::compactText(check).value_or("");
}

void OnlineFightMatch::sendBeginCheck() {
    _link.emit(kSendEvent, beginCheck());
}

}  // namespace Galdora
