/*
 * Drives the fight system from both ends of the wire: tests feed it message texts through a
 * phone's link, advance time with runSeconds, then look at the queues, the fight state and what
 * the link recorded as sent. An incoming event is first filtered into the inbound queue, then
 * applied and answered with an echo when time runs, so checks on filtering need no time step while
 * checks on effects do. A phone's own events wait in the outbound queue and are resent until their
 * echo is heard. Time passes only through runSeconds, which makes send counts exact.
 */
#include "game/fight/online/fight_system.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "online_fight_test.h"

namespace {

using Galdora::FightEvent;
using Galdora::FightState;
using Galdora::SocketEventType;
using online_test::Phone;

class FightSystemTest : public online_test::OnlineFightTest {
  protected:
    // Does not fit in 32 bits, like the other ids in use here, so ids have to travel as int64_t
    // all the way.
    static constexpr int64_t kStrangerId = 5000000099;

    // An event message: payload type, id, sender and echo flags, with extra payload members.
    static std::string event(int type, int id, int64_t userId, bool echoC, bool echoH,
                             const std::string& extra = "", int64_t fightId = kOnlineFightId) {
        // The payload is spliced together as text, so a test can also send values that the event
        // type itself might not hold. Since extra lands right after the last flag, it must be
        // empty or start with a comma. The echo flag that confirms an event is the one of the side
        // that created it: echoH for the host's events, echoC for the client's.
        return message(R"({"payloadType": )" + std::to_string(type) + R"(, "eventId": )" +
                           std::to_string(id) + R"(, "userId": )" + std::to_string(userId) +
                           R"(, "echoC": )" + (echoC ? "true" : "false") + R"(, "echoH": )" +
                           (echoH ? "true" : "false") + extra + "}",
                       fightId);
    }

    // The events the phone sent, read back.
    static std::vector<FightEvent> sentEvents(const Phone& phone) {
        std::vector<FightEvent> events;
        for (const auto& [name, text] : phone.link->sent) {
            EXPECT_EQ(name, Galdora::FightSystem::kSendEvent);
            FightEvent read;
            // These checks do not stop the test, so a message that fails to parse is still added
            // and counted in the list.
            EXPECT_TRUE(read.init(text)) << text;
            EXPECT_EQ(read.fightId, kOnlineFightId);
            events.push_back(read);
        }
        return events;
    }
    static std::vector<int> sentIds(const Phone& phone) {
        std::vector<int> ids;
        for (const FightEvent& sent : sentEvents(phone)) {
            ids.push_back(sent.eventId);
        }
        return ids;
    }

    // The client's phone, started and waiting for the host's first hand-over (state 2).
    Phone& startedClient() {
        Phone& client = addPhone(kClientId);
        client.fight()->requestFightStart();
        // The client's own start event coming back with echoC set is its confirmation. Without it
        // the client would keep resending the start and never reach the hand-over.
        client.link->hear(event(FightEvent::FightStart, -1, kClientId, true, false));
        // The roosters' "Start" plays first.
        runSeconds(0.7f);
        EXPECT_EQ(client.fight()->getState(), FightState::SwitchSent);
        // Drops what was sent while starting, so that a test using this helper sees only its own
        // traffic.
        client.link->sent.clear();
        return client;
    }
};

TEST_F(FightSystemTest, EventsAreNumberedPerPhoneAndSentOneAtATimeUntilEchoed) {
    Phone& host = addPhone(kHostId);
    Phone& client = addPhone(kClientId);
    host.fight()->requestFightStart();
    // Queued behind the unconfirmed start event, so that there is a second event that must wait
    // its turn.
    host.system.queueOutboundEvent(FightEvent{.payloadType = FightEvent::DefenseMode});
    client.fight()->requestFightStart();
    EXPECT_EQ(host.system.getOutbound().front().eventId, 1);
    EXPECT_EQ(host.system.getOutbound().back().eventId, 2);
    EXPECT_EQ(host.system.getOutbound().front().userId, kHostId);
    // The host counts up from 1 and the client starts at -1, so events of the two sides cannot
    // share an id even where both land in one list of handled ids.
    EXPECT_EQ(client.system.getOutbound().front().eventId, -1);
    EXPECT_EQ(client.system.getOutbound().front().userId, kClientId);

    // The head goes out every 0.4 s; the second waits for the first's echo.
    runSeconds(1.25f);
    // The first send comes after a full interval, not at once: 0.4, 0.8 and 1.2 s fit into 1.25 s,
    // which makes three. Id 2 must not appear yet.
    EXPECT_EQ(sentIds(host), (std::vector<int>{1, 1, 1}));
    host.link->hear(event(FightEvent::FightStart, 1, kHostId, false, true));
    runSeconds(0.1f);
    EXPECT_EQ(host.fight()->getState(), FightState::TurnOver);
    EXPECT_EQ(host.system.getHandledEventIds(), std::vector<int>{1});
    // Clears the three sends of id 1, so the next check shows that only the second event is going
    // out now.
    host.link->sent.clear();
    runSeconds(0.4f);
    EXPECT_EQ(sentIds(host), std::vector<int>{2});
}

TEST_F(FightSystemTest, OnlyEventsOfThisFightFromItsPlayersAreTaken) {
    Phone& client = addPhone(kClientId);
    struct Row {
        const char* what;
        SocketEventType type;
        std::string text;
    };
    // Each row is refused for the reason it names. The last one carries a well-formed event and
    // fails only because it arrives under a different socket event type.
    const std::vector<Row> dropped = {
        {"not JSON", SocketEventType::FightMessage, "{\"FightId\": "},
        {"the match message", SocketEventType::FightMessage,
         R"({"Type": 1, "FightId": 7700000000001, "Host": 5000000042})"},
        {"no sender", SocketEventType::FightMessage,
         message(R"({"payloadType": 1, "eventId": 1, "echoC": false, "echoH": false})")},
        {"no echo flag", SocketEventType::FightMessage,
         message(R"({"payloadType": 1, "eventId": 1, "userId": 5000000042, "echoC": false})")},
        {"another fight", SocketEventType::FightMessage,
         event(1, 1, kHostId, false, false, "", kOnlineFightId + 1)},
        {"no fight id", SocketEventType::FightMessage,
         R"({"Type": 2, "PayLoad": {"payloadType": 1, "eventId": 1, "userId": 5000000042,
            "echoC": false, "echoH": false}})"},
        {"a third player", SocketEventType::FightMessage, event(1, 1, kStrangerId, false, false)},
        {"an action out of range", SocketEventType::FightMessage,
         event(2, 1, kHostId, false, false, R"(, "paramInt": 9, "paramInt2": 2)")},
        {"a begin check", SocketEventType::FightStart, event(1, 1, kHostId, false, false)},
    };
    for (const Row& row : dropped) {
        SCOPED_TRACE(row.what);
        client.link->hear(row.text, row.type);
        EXPECT_TRUE(client.system.getInbound().empty());
    }
    // The same id 1 that the refused rows used is accepted here, so a dropped message does not use
    // up its id. It also shows that the rows were not refused for some reason common to all
    // messages.
    client.link->hear(event(1, 1, kHostId, false, false));
    EXPECT_EQ(client.system.getInbound().size(), 1u);
    client.system.setStopped(true);
    // Uses a fresh id, so it is the stop that keeps it out and not the check for repeated events.
    client.link->hear(event(1, 2, kHostId, false, false));
    EXPECT_EQ(client.system.getInbound().size(), 1u);
}

TEST_F(FightSystemTest, PeerNumbersBeyondWhatTheFightAllowsAreDropped) {
    Phone& client = startedClient();
    // The host's roosters have 120 and 90 HP at most; a heal and a damage are 20 % each.
    const auto handOver = [](int id, const char* first, const char* second) {
        // paramInt2 and paramInt3 are the HP of the sender's first and second rooster. They are
        // passed as text to allow numbers far out of range.
        return event(FightEvent::SwitchTeams, id, kHostId, false, false,
                     std::string(R"(, "paramInt": 0, "paramInt2": )") + first +
                         R"(, "paramInt3": )" + second);
    };
    const auto switchIn = [](int id, const char* share, int ability) {
        // paramFloat is the strength of the ability as a share of full HP, and paramInt3 selects
        // the ability: 1 heals, 2 damages.
        return event(FightEvent::SwitchFighter, id, kHostId, false, false,
                     std::string(R"(, "paramFloat": )") + share +
                         R"(, "paramInt": 0, "paramInt2": 1, "paramInt3": )" +
                         std::to_string(ability));
    };
    // Every row has its own id, so none can be dropped as a repeat. The limits are tight: 121 is
    // one above the first rooster's 120, and a heal of 0.25 exceeds the allowed 0.2.
    const std::vector<std::pair<const char*, std::string>> dropped = {
        {"HP below zero", handOver(3, "-50", "40")},
        {"HP beyond the rooster's", handOver(4, "33", "2000000000")},
        {"HP one above the rooster's", handOver(5, "121", "40")},
        {"a share of 1e30", switchIn(6, "1e30", 1)},
        {"a negative damage share", switchIn(7, "-0.5", 2)},
        {"a heal above its strength", switchIn(8, "0.25", 1)},
        {"an unknown ability", switchIn(9, "0", 9)},
    };
    for (const auto& [what, text] : dropped) {
        SCOPED_TRACE(what);
        client.link->hear(text);
        EXPECT_TRUE(client.system.getInbound().empty());
    }
    // Values exactly on the limits pass: 120 HP and a share of 0.2. In the second slot -1 is
    // accepted as well, although -50 in the first was refused, so not every negative number is out
    // of range.
    client.link->hear(handOver(10, "120", "-1"));
    client.link->hear(switchIn(11, "0.2", 1));
    EXPECT_EQ(client.system.getInbound().size(), 2u);

    // A flood is held to a bounded queue.
    for (int id = 100; id < 300; ++id) {
        // Sends 200 valid events with distinct ids on top of the two already waiting. No time runs
        // in between, so nothing is taken off the queue and only the cap can hold it down.
        client.link->hear(handOver(id, "10", "10"));
    }
    EXPECT_EQ(client.system.getInbound().size(), Galdora::FightSystem::kMaxInbound);
}

TEST_F(FightSystemTest, TheHostTakesTheFirstOtherPlayerOfTheFightAsItsOpponent) {
    Phone& host = addPhone(kHostId);
    // Neither the host's own id nor a message of another fight may fix the opponent. The id stays
    // 0 until a valid event of this fight arrives from someone else.
    host.link->hear(event(1, 1, kHostId, false, false, "", kOnlineFightId + 1));
    host.link->hear(event(1, -1, kClientId, false, false, "", kOnlineFightId + 1));
    EXPECT_EQ(host.system.getOpponentUserId(), 0);
    host.link->hear(event(1, -1, kClientId, false, false));
    EXPECT_EQ(host.system.getOpponentUserId(), kClientId);
    // Once the opponent is known, another sender is refused, so the queue still holds just the
    // client's event.
    host.link->hear(event(1, -1, kStrangerId, false, false));
    EXPECT_EQ(host.system.getInbound().size(), 1u);
}

TEST_F(FightSystemTest, APeerEventHeardTwiceIsAppliedOnceAndEchoedTwice) {
    Phone& client = startedClient();
    // The host keeps the turn and reports its roosters' HP.
    const std::string handOver = event(FightEvent::SwitchTeams, 3, kHostId, false, false,
                                       R"(, "paramInt": 0, "paramInt2": 33, "paramInt3": 44)");
    client.link->hear(handOver);
    runSeconds(0.1f);
    EXPECT_EQ(client.fight()->getFighter(1, 0)->getHitPoints(), 33);
    EXPECT_EQ(client.fight()->getFighter(1, 1)->getHitPoints(), 44);
    // A marker value: if the repeated event were applied again, HP would fall back to 33.
    client.fight()->getFighter(1, 0)->setHitPoints(50);
    client.link->hear(handOver);
    runSeconds(0.1f);
    EXPECT_EQ(client.fight()->getFighter(1, 0)->getHitPoints(), 50);
    const std::vector<FightEvent> echoes = sentEvents(client);
    // The repeat is echoed too, because a sender goes on resending until it hears an echo; if the
    // first echo got lost, silence would block its queue.
    ASSERT_EQ(echoes.size(), 2u);
    for (const FightEvent& echo : echoes) {
        // An echo keeps the id and user id of the original sender, not those of the phone that
        // echoes, which is how the sender matches it to its waiting event.
        EXPECT_EQ(echo.eventId, 3);
        EXPECT_EQ(echo.userId, kHostId);
        EXPECT_TRUE(echo.echoH);
        EXPECT_FALSE(echo.echoC);
    }
}

TEST_F(FightSystemTest, AnOwnEventReflectedWithoutTheEchoFlagIsNotApplied) {
    Phone& host = addPhone(kHostId);
    host.fight()->requestFightStart();
    // Same id and sender as the waiting start event, but with both flags false it confirms
    // nothing. The event must stay in the outbound queue and the fight must not advance.
    host.link->hear(event(FightEvent::FightStart, 1, kHostId, false, false));
    runSeconds(0.1f);
    EXPECT_TRUE(host.system.getInbound().empty());
    EXPECT_EQ(host.fight()->getState(), FightState::Created);
    ASSERT_EQ(host.system.getOutbound().size(), 1u);
    host.link->sent.clear();
    runSeconds(0.8f);
    // Sends fall at 0.4 and 0.8 s, both within the 0.9 s run so far, so the reflected message did
    // not stop the resending.
    EXPECT_EQ(sentIds(host), (std::vector<int>{1, 1}));
}

TEST_F(FightSystemTest, TheSendersOwnHandOverKeepsItsViewOfTheOpponentsHp) {
    Phone& host = addPhone(kHostId);
    host.fight()->requestFightStart();
    host.link->hear(event(FightEvent::FightStart, 1, kHostId, false, true));
    runSeconds(0.7f);
    ASSERT_EQ(host.fight()->getState(), FightState::SwitchSent);
    // Taken as a copy, because the echo below removes the event from the queue.
    const FightEvent handOver = host.system.getOutbound().front();
    EXPECT_EQ(handOver.payloadType, FightEvent::SwitchTeams);
    EXPECT_EQ(handOver.paramInt2, 120);
    EXPECT_EQ(handOver.paramInt3, 90);
    // On the host's phone team 1 is the opponent's. The echo carries the host's own 120 and 90, so
    // reading it like a peer's report would overwrite this 70 with 120.
    host.fight()->getFighter(1, 0)->setHitPoints(70);
    host.link->hear(event(FightEvent::SwitchTeams, handOver.eventId, kHostId, false, true,
                          R"(, "paramInt": 0, "paramInt2": 120, "paramInt3": 90)"));
    runSeconds(0.1f);
    EXPECT_EQ(host.fight()->getState(), FightState::ChooseMove);
    EXPECT_EQ(host.fight()->getFighter(1, 0)->getHitPoints(), 70);
    EXPECT_TRUE(host.system.getOutbound().empty());
}

TEST_F(FightSystemTest, ARefusedSwitchComesAgainAndItsAbilityLandsOnce) {
    Phone& client = startedClient();
    Galdora::Fighter* hostRooster = client.fight()->getFighter(1, 1);
    hostRooster->setHitPoints(50);
    // The host switches in its race-3 rooster, which heals its team by 20 % of full HP.
    const std::string switchIn =
        event(FightEvent::SwitchFighter, 4, kHostId, false, false,
              R"(, "paramFloat": 0.2, "paramInt": 0, "paramInt2": 1, "paramInt3": 1)");
    // Arrives before the hand-over that would allow it, while the client is still in SwitchSent.
    client.link->hear(switchIn);
    runSeconds(0.1f);
    EXPECT_EQ(hostRooster->getHitPoints(), 50);
    // No echo goes out and id 4 is not recorded as handled. Both matter: an echo would stop the
    // host from resending, and a recorded id would make the later copy count as a repeat.
    EXPECT_TRUE(client.link->sent.empty());
    EXPECT_EQ(client.system.getHandledEventIds(), std::vector<int>{-1});

    // Reports 50 HP for the second rooster, the value already set, so the heal can be measured
    // from a known start.
    client.link->hear(event(FightEvent::SwitchTeams, 3, kHostId, false, false,
                            R"(, "paramInt": 0, "paramInt2": 120, "paramInt3": 50)"));
    runSeconds(0.1f);
    ASSERT_EQ(client.fight()->getState(), FightState::ChooseMove);
    // Heard twice before any time runs, so the repeat arrives while the first copy has not been
    // applied yet.
    client.link->hear(switchIn);
    client.link->hear(switchIn);
    runSeconds(0.3f);
    // 20 % of the rooster's full 90 HP is 18, and 50 + 18 = 68. Applied twice it would show 86.
    EXPECT_EQ(hostRooster->getHitPoints(), 68);
    EXPECT_EQ(client.fight()->getActiveFighterIndex().at(1), 1);
    EXPECT_EQ(client.fight()->getAttacker(), hostRooster);
}

TEST_F(FightSystemTest, FinalizingEndsTheFightAndItsTraffic) {
    Phone& host = addPhone(kHostId);
    host.fight()->requestFightStart();
    // With the host's start waiting to go out and the client's waiting to be applied, both queues
    // have something to lose when the fight is finalized.
    host.link->hear(event(1, -1, kClientId, false, false));
    host.system.finalizeFight();
    EXPECT_EQ(host.fight(), nullptr);
    EXPECT_FALSE(host.link->isListening());
    EXPECT_TRUE(host.system.getInbound().empty());
    EXPECT_TRUE(host.system.getOutbound().empty());
    EXPECT_EQ(host.system.getEventCounter(), 0);
    host.link->sent.clear();
    // Long enough for two resend intervals, so a start event left in the queue would show up.
    runSeconds(1);
    EXPECT_TRUE(host.link->sent.empty());
}

TEST_F(FightSystemTest, TheBeginReplyBuildsBothTeamsWithTheirWholeIds) {
    const auto record = [](Galdora::Race race, int64_t id) {
        return R"({"roosterRace": )" + std::to_string(race) + R"(, "id": )" + std::to_string(id) +
               R"(, "name": "R", "levelInfo": [9, 0], "stats": [100, 10, 5, 10],
                   "equipment": [0, 0, 0, 211, 0, 0]})";
    };
    // The ids need more than 32 bits, so one cut short on the way would not match below.
    const rapidjson::Document data =
        parse(R"({"fightId": 7700000000001, "firstRooster": )" + record(2, 9000000000001) +
              R"(, "secondRooster": )" + record(3, 9000000000002) +
              R"(, "opponentFirstRooster": )" + record(1, 9000000000003) +
              R"(, "opponentSecondRooster": )" + record(4, 9000000000004) + "}");
    // The system owns the link through the unique_ptr. This plain pointer is only for looking at
    // it and is valid no longer than the system keeps the link.
    online_test::TestLink* link = new online_test::TestLink(kClientId);
    Galdora::FightSystem system{std::unique_ptr<Galdora::FightLink>(link)};
    ASSERT_TRUE(system.initiateFromBeginReply(data, kOnlineFightId, kHostId));
    Galdora::FightSession* fight = system.getFight();
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->getFightId(), kOnlineFightId);
    EXPECT_FALSE(fight->getIsHost());
    EXPECT_EQ(system.getOpponentUserId(), kHostId);
    EXPECT_EQ(system.getFirstRoosterRace(), 2);
    EXPECT_EQ(system.getSecondRoosterRace(), 3);
    const std::vector<std::pair<int, int64_t>> expected = {
        {0, 9000000000001}, {0, 9000000000002}, {1, 9000000000003}, {1, 9000000000004}};
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto [team, id] = expected[i];
        // The expected ids are listed team by team, so i % 2 is the place within the team: the
        // last entry, i = 3, is team 1, place 1.
        const Galdora::Fighter* each = fight->getFighter(team, static_cast<int>(i % 2));
        ASSERT_NE(each, nullptr);
        EXPECT_EQ(each->getRoosterData()->getId(), id);
        EXPECT_EQ(each->getIsLocal(), team == 0);
    }
    EXPECT_TRUE(link->isListening());

    // Without the opponent's roosters there is no fight, and the running one stays.
    const rapidjson::Document half = parse(R"({"firstRooster": )" + record(2, 1) + "}");
    EXPECT_FALSE(system.initiateFromBeginReply(half, kOnlineFightId + 1, kHostId));
    // The same pointer as before shows that the failed attempt neither ended nor replaced the
    // running fight.
    EXPECT_EQ(system.getFight(), fight);
    system.finalizeFight();
}

}  // namespace
