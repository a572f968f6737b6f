/*
 * Checks how a fight event is written as JSON, read back from a relay message and filtered against
 * the running fight. The tests build an event, usually from actionEvent(), wrap its payload with
 * message() and pass the text to init(), which only decides whether the message can be read.
 * FightEvent::checked() then compares the event with kPeers and yields either an event, possibly
 * with its grades clamped, or nothing. The two stages are tested apart, because a message may read
 * well and still be refused.
 */
#include "game/fight/online/fight_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/screens/screen_test.h"

namespace {

using Galdora::FightEvent;

constexpr int64_t kFightEventFightId = 77000000001;
constexpr int64_t kLocal = 4200000000123;
constexpr int64_t kFightEventOpponent = 4200000000456;
// The initialiser goes by position: fight id, the player's own id, the opponent's id. All three
// are 64-bit integers, so a swapped pair would still compile.
const FightEvent::Peers kPeers = {kFightEventFightId, kLocal, kFightEventOpponent};

// getJsonObject() gives the payload alone; the fight id and the message type belong to the wrapper
// that message() adds.
std::string payloadText(const FightEvent& event) {
    rapidjson::Document document;
    event.getJsonObject(document);
    return screen_test::jsonText(document);
}

// The socket message the relay delivers for an event.
std::string message(const FightEvent& event, int64_t fightId = kFightEventFightId) {
    return R"({"FightId":)" + std::to_string(fightId) + R"(,"Type":2,"PayLoad":)" +
           payloadText(event) + "}";
}

FightEvent actionEvent() {
    FightEvent event;
    event.payloadType = FightEvent::Action;
    // 0.75 and 1.0 are exact in binary, so the round trip can compare floats with == and the
    // expected JSON text stays short.
    event.paramFloat = 0.75f;
    event.paramFloat2 = 1.0f;
    event.paramInt = 2;
    // paramInt2 and defenderId stay 0 on purpose: they are left out of the JSON, and the round
    // trip must still bring them back as 0.
    event.paramInt2 = 0;
    event.paramInt3 = 1;
    event.userId = kFightEventOpponent;
    event.attackerId = 1;
    event.defenderId = 0;
    event.eventId = -3;
    event.echoH = true;
    return event;
}

TEST(FightEventTest, RoundTripThroughTheSocketMessage) {
    const FightEvent sent = actionEvent();
    FightEvent received;
    ASSERT_TRUE(received.init(message(sent)));
    FightEvent expected = sent;
    // These two members come from the wrapper and not from the payload, so the sent event lacks
    // them and they are filled in before the whole events are compared.
    expected.messageType = 2;
    expected.fightId = kFightEventFightId;
    EXPECT_EQ(received, expected);
    EXPECT_EQ(payloadText(sent),
              R"({"payloadType":2,"attackerId":1,"paramFloat":0.75,"paramFloat2":1.0,)"
              R"("paramInt":2,"paramInt3":1,"userId":4200000000456,"eventId":-3,)"
              R"("echoC":false,"echoH":true})");
}

TEST(FightEventTest, OnlyNonZeroMembersAreWritten) {
    FightEvent event;
    event.payloadType = FightEvent::FightStart;
    event.userId = kLocal;
    event.eventId = 1;
    // Zero numbers are left out, but both echo flags are written even when false.
    EXPECT_EQ(payloadText(event),
              R"({"payloadType":1,"userId":4200000000123,"eventId":1,"echoC":false,)"
              R"("echoH":false})");
}

TEST(FightEventTest, ReadingRules) {
    struct Row {
        const char* name;
        std::string text;
        bool reads;
    };
    // A missing userId or a mistyped echoC fails the read, while a mistyped paramInt, paramFloat
    // or attackerId falls back to 0. The payload is required for Type 2 but not for Type 1.
    const std::vector<Row> rows = {
        {"another type reads only its type", R"({"Type":1})", true},
        {"fight event without userId",
         R"({"Type":2,"PayLoad":{"payloadType":1,"eventId":1,"echoC":false,"echoH":false}})",
         false},
        {"fight event without PayLoad", R"({"Type":2})", false},
        {"echo flag of the wrong type",
         R"({"Type":2,"PayLoad":{"payloadType":1,"userId":5,"eventId":1,"echoC":0,"echoH":false}})",
         false},
        {"no Type", R"({"PayLoad":{}})", false},
        {"not JSON", "{", false},
        {"optional members of another type read as 0",
         R"({"Type":2,"PayLoad":{"payloadType":2,"paramInt":"x","paramFloat":[],"attackerId":true,)"
         R"("userId":5,"eventId":1,"echoC":false,"echoH":false}})",
         true},
    };
    for (const Row& row : rows) {
        FightEvent event;
        EXPECT_EQ(event.init(row.text), row.reads) << row.name;
    }
    // Reads the last row once more to look at its members, so the row with the mistyped optional
    // members has to stay last. Its text has no FightId, which leaves fightId at 0.
    FightEvent event;
    ASSERT_TRUE(event.init(rows.back().text));
    EXPECT_EQ(event.paramInt, 0);
    EXPECT_EQ(event.paramFloat, 0);
    EXPECT_EQ(event.attackerId, 0);
    EXPECT_EQ(event.fightId, 0);
}

TEST(FightEventTest, HostileEventsChangeNothing) {
    struct Row {
        const char* name;
        std::string text;
    };
    FightEvent foreign = actionEvent();
    foreign.userId = 999;
    FightEvent unknownType = actionEvent();
    unknownType.payloadType = 9;
    FightEvent badAction = actionEvent();
    badAction.paramInt = 7;
    FightEvent badActionType = actionEvent();
    badActionType.paramInt2 = 3;
    FightEvent badTeam;
    badTeam.payloadType = FightEvent::DefenseMode;
    badTeam.paramInt = 2;
    badTeam.userId = kFightEventOpponent;
    FightEvent badFighter;
    badFighter.payloadType = FightEvent::SwitchFighter;
    badFighter.paramInt2 = -1;
    badFighter.userId = kFightEventOpponent;
    FightEvent badDefenseAction;
    badDefenseAction.payloadType = FightEvent::StartDefenseAction;
    badDefenseAction.paramInt2 = 12;
    badDefenseAction.userId = kFightEventOpponent;
    FightEvent noSender = actionEvent();
    noSender.userId = 0;
    const std::vector<Row> rows = {
        {"foreign sender", message(foreign)},
        {"old fight id", message(actionEvent(), kFightEventFightId - 1)},
        {"no fight id", R"({"Type":2,"PayLoad":)" + payloadText(actionEvent()) + "}"},
        {"unknown payload type", message(unknownType)},
        {"action outside its enumeration", message(badAction)},
        {"action type outside its enumeration", message(badActionType)},
        {"team outside 0 and 1", message(badTeam)},
        {"fighter outside the team", message(badFighter)},
        {"defence action outside its enumeration", message(badDefenseAction)},
        {"no sender", message(noSender)},
    };
    for (const Row& row : rows) {
        FightEvent event;
        // Every row has to be readable first; otherwise the refusal below would say nothing about
        // checked().
        ASSERT_TRUE(event.init(row.text)) << row.name;
        EXPECT_FALSE(FightEvent::checked(event, kPeers).has_value()) << row.name;
    }
}

TEST(FightEventTest, GradesAreClampedToWhatAnHonestChallengeSends) {
    struct Row {
        const char* name;
        const char* floats;
        float attack;
        float defence;
    };
    // Each grade is limited to the range 0 to 1.1 on its own: 1000 becomes 1.1, -0.5 becomes 0,
    // and 1.05 passes unchanged.
    const std::vector<Row> rows = {
        {"factor 1000", R"("paramFloat":1000,"paramFloat2":1000)", 1.1f, 1.1f},
        {"negative factor", R"("paramFloat":-5,"paramFloat2":-0.5)", 0.0f, 0.0f},
        {"beyond float range", R"("paramFloat":1e300,"paramFloat2":-1e300)", 1.1f, 0.0f},
        {"honest grades", R"("paramFloat":0.8,"paramFloat2":1.05)", 0.8f, 1.05f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FightEvent event;
        // The message is spelled out as text because a float member could not hold 1e300, so
        // payloadText() could not produce that row.
        ASSERT_TRUE(event.init(std::string(R"({"FightId":77000000001,"Type":2,"PayLoad":{)") +
                               R"("payloadType":2,"paramInt":1,)" + row.floats +
                               R"(,"userId":4200000000456,"eventId":-2,"echoC":false,)"
                               R"("echoH":false}})"));
        const auto accepted = FightEvent::checked(event, kPeers);
        // A grade out of range does not cost the event its acceptance; only the grade is changed.
        ASSERT_TRUE(accepted.has_value());
        EXPECT_FLOAT_EQ(accepted->paramFloat, row.attack);
        EXPECT_FLOAT_EQ(accepted->paramFloat2, row.defence);
        EXPECT_EQ(accepted->paramInt, 1);
    }
    // The player's own events come back through the relay too.
    FightEvent own = actionEvent();
    own.userId = kLocal;
    own.messageType = 2;
    own.fightId = kFightEventFightId;
    // The optional equals the event only if it holds a value and that value is equal, so this
    // checks both acceptance and that nothing was altered.
    EXPECT_EQ(FightEvent::checked(own, kPeers), own);
}

}  // namespace
