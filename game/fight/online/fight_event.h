#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Galdora {

// One event of the online fight between the two phones, as the socket relay carries it: the
// message's "Type" (2 for fight events), its "FightId", and the "PayLoad" fields.
struct FightEvent {
    // The payload types.
    enum PayloadType : int {
        FightStart = 1,
        Action = 2,
        SwitchTeams = 3,
        SwitchFighter = 4,
        DefenseMode = 5,
        StartDefenseAction = 6,
    };
    static constexpr int kFightEventMessageType = 2;
    // The largest grade an honest pattern challenge sends.
    static constexpr float kMaxFactor = 1.1f;

    // Who may send events into the running fight.
    struct Peers {
        int64_t fightId = 0;
        int64_t localPlayerId = 0;
        int64_t opponentPlayerId = 0;
    };

    // Reads a socket message. False on a parse error or when a required member is missing or
    // of the wrong type (the members read before it keep their values); a message of another
    // type reads only "Type".
    bool init(const std::string& text);
    // Makes document the "PayLoad" object; ids, parameters and floats are written only when
    // they are not 0.
    void getJsonObject(rapidjson::Document& document) const;
    // The event as the running fight may apply it, or none: it must be a fight event of the
    // current fight, from one of its two players, of a known payload type, with action, action
    // type, team and fighter numbers inside their ranges. Grades of an action are clamped to
    // 0..1.1.
    static std::optional<FightEvent> checked(const FightEvent& event, const Peers& peers);

    bool operator==(const FightEvent&) const = default;

    float paramFloat = 0;
    float paramFloat2 = 0;
    int32_t paramInt = 0;
    int32_t paramInt2 = 0;
    int32_t paramInt3 = 0;
    // The sender's player id.
    int64_t userId = 0;
    int64_t attackerId = 0;
    int64_t defenderId = 0;
    int32_t payloadType = 0;
    // The socket message's "Type".
    int32_t messageType = 0;
    // Positive when the host sent it, negative from the other phone.
    int32_t eventId = 0;
    bool echoC = false;
    bool echoH = false;
    // The message's "FightId" (0 when absent); the fight system writes it around the payload.
    int64_t fightId = 0;
};

}  // namespace Galdora
