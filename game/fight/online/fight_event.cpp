/*
 * Turns socket messages into fight events and back, and decides which of them the running fight
 * may apply. init only reads the text, tolerating absent optional fields; checked then compares
 * the event with the current fight and its players and returns a corrected copy. An event from
 * init should therefore pass through checked before it is used. getJsonObject writes the payload
 * alone, without the "Type" and "FightId" that init expects around it.
 */
#include "game/fight/online/fight_event.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/fight/rules/fight_action.h"
#include "game/fight/rules/fight_rules.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// An optional member: 0 when missing or of another type.
template <class T>
T optionalValue(const Json& object, const char* key) {
    // Swallows the type error here so that one odd optional field doesn't reject the whole
    // message. Required members are read without this helper, and their exception reaches init.
    try {
        return ParserHelper::memberValid(object, key) ? ParserHelper::getValueByKey<T>(object, key)
                                                      : T{};
    } catch (const std::invalid_argument&) {
        return T{};
    }
}

bool isTeam(int value) {
    return value == 0 || value == 1;
}

// A fighter's place in its team of two.
bool isFighterIndex(int value) {
    return value == 0 || value == 1;
}

// A number of the message as a float; values beyond the float range saturate.
float floatValue(const Json& object, const char* key) {
    return OutsideNumber::clampFloat(optionalValue<double>(object, key));
}

float clampFactor(float value) {
    // NaN is handled first because std::clamp would hand it back unchanged. Otherwise -3 becomes 0
    // and 5 becomes 1.1.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, FightEvent::kMaxFactor);
}

bool numbersInRange(const FightEvent& event) {
    // The payload type decides what the parameters mean: Action carries its action number in
    // paramInt, StartDefenseAction in paramInt2 behind the team. A new payload type needs its own
    // case, since the default refuses it.
    switch (event.payloadType) {
        case FightEvent::FightStart:
            return true;
        case FightEvent::Action:
            return isFightAction(event.paramInt) && isFightActionType(event.paramInt2);
        case FightEvent::SwitchTeams:
        case FightEvent::DefenseMode:
            return isTeam(event.paramInt);
        case FightEvent::SwitchFighter:
            return isTeam(event.paramInt) && isFighterIndex(event.paramInt2);
        case FightEvent::StartDefenseAction:
            return isTeam(event.paramInt) && isFightAction(event.paramInt2);
        default:
            return false;
    }
}

}  // namespace

bool FightEvent::init(const std::string& text) {
    rapidjson::Document document;
    if (!ParserHelper::parseDocument(text, document)) {
        return false;
    }
    try {
        messageType = ParserHelper::getValueByKey<int>(document, "Type");
        if (messageType != kFightEventMessageType) {
            // True does not mean that a fight event was read. The other fields keep whatever they
            // held before, and checked later refuses the event by its message type.
            return true;
        }
        fightId = optionalValue<long long>(document, "FightId");
        // The payload and the members read without optionalValue are required; a missing one
        // throws and ends in the catch below.
        const Json& payload = ParserHelper::getObject(ParserHelper::getMember(document, "PayLoad"));
        payloadType = ParserHelper::getValueByKey<int>(payload, "payloadType");
        attackerId = optionalValue<long long>(payload, "attackerId");
        defenderId = optionalValue<long long>(payload, "defenderId");
        paramFloat = floatValue(payload, "paramFloat");
        paramFloat2 = floatValue(payload, "paramFloat2");
        paramInt = optionalValue<int>(payload, "paramInt");
        paramInt2 = optionalValue<int>(payload, "paramInt2");
        paramInt3 = optionalValue<int>(payload, "paramInt3");
        userId = ParserHelper::getValueByKey<long long>(payload, "userId");
        eventId = ParserHelper::getValueByKey<int>(payload, "eventId");
        echoC = ParserHelper::getValueByKey<bool>(payload, "echoC");
        echoH = ParserHelper::getValueByKey<bool>(payload, "echoH");
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

void FightEvent::getJsonObject(rapidjson::Document& document) const {
    // Drops anything the document held before. The member names are string literals, which
    // RapidJSON refers to without copying.
    document.SetObject();
    auto& allocator = document.GetAllocator();
    document.AddMember("payloadType", payloadType, allocator);
    // Leaving out zeros loses nothing, because optionalValue reads an absent member as 0.
    if (attackerId != 0) {
        document.AddMember("attackerId", Json(static_cast<int64_t>(attackerId)), allocator);
    }
    if (defenderId != 0) {
        document.AddMember("defenderId", Json(static_cast<int64_t>(defenderId)), allocator);
    }
    if (paramFloat != 0) {
        document.AddMember("paramFloat", static_cast<double>(paramFloat), allocator);
    }
    if (paramFloat2 != 0) {
        document.AddMember("paramFloat2", static_cast<double>(paramFloat2), allocator);
    }
    if (paramInt != 0) {
        document.AddMember("paramInt", paramInt, allocator);
    }
    if (paramInt2 != 0) {
        document.AddMember("paramInt2", paramInt2, allocator);
    }
    if (paramInt3 != 0) {
        document.AddMember("paramInt3", paramInt3, allocator);
    }
    // These four are written even when 0 or false, since init fails without them.
    document.AddMember("userId", Json(static_cast<int64_t>(userId)), allocator);
    document.AddMember("eventId", eventId, allocator);
    document.AddMember("echoC", echoC, allocator);
    document.AddMember("echoH", echoH, allocator);
}

std::optional<FightEvent> FightEvent::checked(const FightEvent& event, const Peers& peers) {
    // The test against 0 matters because the ids in Peers default to 0; without it, an event with
    // no sender would match a player id that is not set yet.
    const bool fromPlayer = event.userId != 0 && (event.userId == peers.localPlayerId ||
                                                  event.userId == peers.opponentPlayerId);
    if (event.messageType != kFightEventMessageType || event.fightId != peers.fightId ||
        !fromPlayer || !numbersInRange(event)) {
        return std::nullopt;
    }
    FightEvent accepted = event;
    // Only an Action has its floats clamped; other payload types keep theirs as received. The
    // change is made on the copy, so the caller's event stays as it was.
    if (accepted.payloadType == Action) {
        accepted.paramFloat = clampFactor(accepted.paramFloat);
        accepted.paramFloat2 = clampFactor(accepted.paramFloat2);
    }
    return accepted;
}

}  // namespace Galdora
