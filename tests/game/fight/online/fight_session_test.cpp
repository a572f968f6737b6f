/*
 * Drives fight sessions on simulated phones, a host and a client, and checks their states, queued
 * events, overlay calls and commits. A turn runs from the hand-over through the choice of a move
 * and the challenge to the action. A session queues an event for what it decides, and the tests
 * then call the handler for that event as if it had come back. Frames have to run between some
 * steps, since parts of the flow advance with time. Handlers take team numbers as the host counts
 * them, while getters answer with the local team as 0.
 */
#include "game/fight/online/fight_session.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/random.h"
#include "game/fight/online/fight_action_data.h"
#include "online_fight_test.h"

namespace {

using Galdora::FightAbility;
using Galdora::FightAction;
using Galdora::FightActionType;
using Galdora::FightEvent;
using Galdora::FightMove;
using Galdora::FightSession;
using Galdora::FightState;
using online_test::Phone;

// Gives the tests a host in a chosen state and a view of what a phone has queued.
class FightSessionTest : public online_test::OnlineFightTest {
  protected:
    void SetUp() override {
        OnlineFightTest::SetUp();
        // The built-in time-outs by state and a grace period of 6 s.
        ASSERT_TRUE(fight_test::loadFightRulesConfig(
            R"({"onlineFightTimeOut": 0, "onlineFightDCCommitTime": 6})"));
    }

    // The host's phone driven by hand into a state with the host attacking; no frame runs
    // after the state is reached.
    Phone& hostIn(FightState state) {
        // The steps below build on each other and each state returns as soon as it is reached, so
        // their order is the order of a real turn and can't be changed.
        Phone& host = addPhone(kHostId);
        FightSession* fight = host.fight();
        if (state == FightState::Created) {
            return host;
        }
        fight->startFight(true);
        if (state == FightState::TurnOver) {
            return host;
        }
        runSeconds(0.6f);  // "Start" plays, then the hand-over goes out
        if (state == FightState::SwitchSent) {
            return host;
        }
        fight->switchAttackingTeam(0, -1, -1);
        if (state == FightState::ChooseMove) {
            return host;
        }
        // The hand-over leaves the session in ChooseMove. The next frames prompt the local player,
        // and that leads to MoveUnderWay.
        runSeconds(0.1f);
        if (state == FightState::MoveUnderWay) {
            return host;
        }
        fight->doMove(static_cast<int>(FightMove::Attack));
        if (state == FightState::Challenge) {
            return host;
        }
        if (state == FightState::Attacking) {
            // The execute is what lands the attack; the session accepts it from the local attacker
            // only while its challenge is open.
            fight->doAction(FightAction::Punch, 1, 1, FightActionType::Execute, false);
            return host;
        }
        // Finished is what remains. The session is in Challenge here, and a hand-over that finds
        // all of team 1 down ends the fight with a win for the host.
        for (Galdora::Fighter* each : fight->getFighters(1)) {
            each->setHitPoints(0);
        }
        fight->switchAttackingTeam(0, -1, -1);
        return host;
    }

    // The events the phone queued, oldest first.
    static std::vector<FightEvent> queued(const Phone& phone) {
        // Returns a copy, so a test can hold the events while the session goes on queuing.
        return {phone.system.getOutbound().begin(), phone.system.getOutbound().end()};
    }
};

TEST_F(FightSessionTest, EachHandlerTakesItsEventOnlyInItsStates) {
    using Handler = std::function<bool(FightSession&)>;
    // One handler with the states in which it must answer true. Created as the state after means
    // "accepted, but the state stays", which works because no handler leads back to Created.
    struct Row {
        const char* handler;
        Handler call;
        std::set<FightState> accepted;
        FightState after;  // when accepted and it changes the state
    };
    const std::vector<Row> rows = {
        {"startFight",
         [](FightSession& f) { return f.startFight(true); },
         {FightState::Created},
         FightState::TurnOver},
        {"setDefenseMode",
         [](FightSession& f) { return f.setDefenseMode(0); },
         {FightState::ChooseMove, FightState::MoveUnderWay},
         FightState::TurnOver},
        {"switchAttackingFighter",
         [](FightSession& f) { return f.switchAttackingFighter(0, 1); },
         {FightState::ChooseMove, FightState::MoveUnderWay},
         FightState::TurnOver},
        {"startDefenseAction (own)",
         [](FightSession& f) { return f.startDefenseAction(0, FightAction::Punch); },
         {FightState::ChooseMove, FightState::MoveUnderWay, FightState::Challenge},
         FightState::Created},
        {"doAction execute (local attacker)",
         [](FightSession& f) {
             return f.doAction(FightAction::Punch, 1, 1, FightActionType::Execute, false);
         },
         {FightState::Challenge},
         FightState::Attacking},
    };
    for (const Row& row : rows) {
        // Each handler is tried in all eight states, so a refusal is checked as strictly as an
        // acceptance.
        for (int value = 0; value <= 7; ++value) {
            const auto state = static_cast<FightState>(value);
            SCOPED_TRACE(testing::Message() << row.handler << " in state " << value);
            // A handler that was accepted has changed its session, so every pair starts with a new
            // phone.
            phones.clear();
            FightSession& fight = *hostIn(state).fight();
            // Checks hostIn itself; if it missed the state, the answer of the handler would prove
            // nothing.
            ASSERT_EQ(fight.getState(), state);
            const bool accepted = row.accepted.contains(state);
            EXPECT_EQ(row.call(fight), accepted);
            const bool changes = accepted && row.after != FightState::Created;
            // A refused event must leave the state untouched: doAction in ChooseMove answers false
            // and the session is still in ChooseMove.
            EXPECT_EQ(fight.getState(), changes ? row.after : state);
        }
    }
}

TEST_F(FightSessionTest, TheClientMirrorsTeamNumbersBothWays) {
    Phone& client = addPhone(kClientId);
    FightSession& fight = *client.fight();
    ASSERT_TRUE(fight.startFight(false));
    // The host begins, and the client sees the host's team as 1 because its own is always 0.
    EXPECT_EQ(fight.getAttackingTeam(), 1);
    EXPECT_FALSE(fight.getLocalTeamAttacks());
    // A remote attacker's execute is taken while the client waits for its move.
    fight.switchAttackingTeam(0, -1, -1);
    ASSERT_EQ(fight.getState(), FightState::ChooseMove);
    // For a local attacker the same execute is refused in this state. A remote attacker's
    // challenge runs on the other phone, so the client never enters Challenge for it.
    EXPECT_TRUE(fight.doAction(FightAction::Punch, 1, 1, FightActionType::Execute, false));
    // Lets the attack play out before the next hand-over.
    runSeconds(2);
    // The host hands the turn to the client: team 1 in the host's numbering.
    fight.switchAttackingTeam(1, -1, -1);
    EXPECT_EQ(fight.getAttackingTeam(), 0);
    EXPECT_TRUE(fight.getLocalTeamAttacks());
    runSeconds(0.1f);
    ASSERT_EQ(fight.getState(), FightState::MoveUnderWay);
    // The move is made by local team 0 and must leave the phone as 1, the number the host uses for
    // the client.
    fight.doMove(static_cast<int>(FightMove::DefenseMode));
    const FightEvent defence = queued(client).back();
    EXPECT_EQ(defence.payloadType, FightEvent::DefenseMode);
    EXPECT_EQ(defence.paramInt, 1);
    // Its own defence mode comes back in host numbering and is its own.
    EXPECT_TRUE(fight.setDefenseMode(1));
    EXPECT_FALSE(fight.getOpponentDefenseMode());
}

TEST_F(FightSessionTest, TheWeaponRemovalStrengthFollowsTheOpposingWeapons) {
    struct Row {
        const char* equipment;
        std::set<float> values;
    };
    const std::vector<Row> rows = {
        {"[0, 0, 0, 0, 0, 0]", {0.0f}},
        {"[0, 0, 0, 211, 0, 0]", {1.1f}},
        {"[0, 0, 0, 0, 212, 0]", {2.1f}},
        {"[0, 0, 0, 211, 212, 0]", {1.1f, 2.1f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.equipment);
        phones.clear();
        // Entry 2 is the first rooster of the client, which the host faces. It is changed before
        // hostIn creates the phone that builds its fighters from it.
        roostersOfFight[2].equipment = row.equipment;
        FightSession& fight = *hostIn(FightState::TurnOver).fight();
        std::set<float> seen;
        for (int draw = 0; draw < 16; ++draw) {
            // With two weapons the value is drawn, so 16 draws are gathered in a set: both values
            // have to turn up and nothing else may. With one weapon or none, every draw has to
            // give the same value.
            seen.insert(fight.getAbilityValue(FightAbility::RemoveWeapon));
        }
        EXPECT_EQ(seen, row.values);
    }
    // Once the opponent lost a weapon there is nothing more to remove.
    FightSession& fight = *phones.back()->fight();
    // The whole part of the strength names the weapon, so 1.1 removes the first. The second one is
    // still there, and yet the next strength is 0.
    fight.runAbility(FightAbility::RemoveWeapon, 1.1f);
    EXPECT_EQ(fight.getAbilityValue(FightAbility::RemoveWeapon), 0.0f);
    EXPECT_FLOAT_EQ(fight.getAbilityValue(FightAbility::Heal), 0.2f);
    EXPECT_FLOAT_EQ(fight.getAbilityValue(FightAbility::Damage), 0.2f);
    EXPECT_EQ(fight.getAbilityValue(FightAbility::LockWeapons), 0.0f);
}

TEST_F(FightSessionTest, AbilitiesByRace) {
    const std::vector<std::pair<Galdora::Race, FightAbility>> rows = {
        {1, FightAbility::Damage},      {2, FightAbility::RemoveWeapon}, {3, FightAbility::Heal},
        {4, FightAbility::LockWeapons}, {0, FightAbility::Heal},         {7, FightAbility::Heal}};
    for (const auto& [race, ability] : rows) {
        // Races 1 to 4 have an entry of their own; 0 and 7 lie outside and get Heal.
        EXPECT_EQ(FightSession::abilityOfRace(race), ability) << race;
    }
}

TEST_F(FightSessionTest, HealAndDamageAbilitiesChangeTheirTeamsOnce) {
    FightSession& fight = *hostIn(FightState::ChooseMove).fight();
    Galdora::Fighter* hurt = fight.getFighter(0, 1);
    hurt->setHitPoints(10);
    fight.runAbility(FightAbility::Heal, 0.2f);
    // The gain is 18, while 0.2 of the 10 left would be 2. The heal is a share of the full hit
    // points: 0.2 x 90.
    EXPECT_EQ(hurt->getHitPoints(), 28);
    EXPECT_EQ(fight.getFighter(0, 0)->getHitPoints(), 120);  // never above full HP
    fight.runAbility(FightAbility::Damage, 0.25f);
    // 0.25 x 110 is 27.5, and the fraction is dropped before the loss is taken off.
    EXPECT_EQ(fight.getFighter(1, 0)->getHitPoints(), 83);  // 110 - 27
    EXPECT_EQ(fight.getFighter(1, 1)->getHitPoints(), 75);
    // One entry each: the overlay is told once per team and not once per rooster.
    EXPECT_EQ(phones.back()->overlay.heals, std::vector<int>{0});
    EXPECT_EQ(phones.back()->overlay.poisons, std::vector<int>{1});
}

TEST_F(FightSessionTest, ARemovedWeaponIsRecordedByWholeRoosterIdOnBothPhones) {
    Phone& host = *&hostIn(FightState::ChooseMove);
    FightSession& hostFight = *host.fight();
    const int64_t clientRooster = roostersOfFight[2].id;
    // 2.1 names weapon 2, which the overlay marks in slot 4 of team 1.
    hostFight.runAbility(FightAbility::RemoveWeapon, 2.1f);
    EXPECT_EQ(hostFight.getOpponentRemovedWeaponRoosterId(), clientRooster);
    EXPECT_EQ(hostFight.getOpponentRemovedWeaponAction(), 2);
    EXPECT_EQ(host.overlay.removeMarks, (std::vector<std::pair<int, int>>{{1, 4}}));
    // A later removal of nothing keeps the record.
    hostFight.runAbility(FightAbility::RemoveWeapon, 0);
    EXPECT_EQ(hostFight.getOpponentRemovedWeaponAction(), 2);
    // The empty removal still reaches the overlay, with slot 6, which stands for no weapon.
    EXPECT_EQ(host.overlay.removeMarks.back(), std::make_pair(1, 6));

    // On the client the same ability takes the weapon from its own rooster, which never draws
    // it again.
    Phone& client = addPhone(kClientId);
    FightSession& clientFight = *client.fight();
    clientFight.startFight(false);
    clientFight.switchAttackingTeam(0, -1, -1);
    // The call is the same as on the host, but here the attacker is the remote team, so the loss
    // falls on local team 0 and goes into the local record.
    clientFight.runAbility(FightAbility::RemoveWeapon, 2.1f);
    EXPECT_EQ(clientFight.getLocalRemovedWeaponRoosterId(), clientRooster);
    EXPECT_EQ(clientFight.getLocalRemovedWeaponAction(), 2);
    const Galdora::Fighter* disarmed = clientFight.getFighter(0, 0);
    EXPECT_EQ(clientFight.getRemovedWeaponOf(disarmed), 2);
    // 7 means that nothing was removed, so the teammate of the disarmed rooster keeps its weapons.
    EXPECT_EQ(clientFight.getRemovedWeaponOf(clientFight.getFighter(0, 1)), 7);
    // A single draw could be a punch by chance; forty in a row show that the removed weapon is out
    // of the draw.
    for (int draw = 0; draw < 40; ++draw) {
        EXPECT_EQ(disarmed->decideAction(), FightAction::Punch);
    }
}

TEST_F(FightSessionTest, TheWeaponLockHoldsTheOtherPhonesAttackerToThePunch) {
    Phone& host = hostIn(FightState::ChooseMove);
    host.fight()->runAbility(FightAbility::LockWeapons, 0);
    // The host used the lock itself, so nothing is held against its own team; the mark belongs on
    // team 1.
    EXPECT_EQ(host.fight()->getAbilityAgainstLocal(), FightAbility::None);
    EXPECT_TRUE(host.overlay.lockMarks.at(1));

    Phone& client = addPhone(kClientId);
    FightSession& fight = *client.fight();
    fight.startFight(false);
    fight.switchAttackingTeam(0, -1, -1);
    fight.runAbility(FightAbility::LockWeapons, 0);
    EXPECT_EQ(fight.getAbilityAgainstLocal(), FightAbility::LockWeapons);
    EXPECT_TRUE(client.overlay.lockMarks.at(0));
    // The client's turn: its rooster with a weapon may only punch, and the challenge knows why.
    runSeconds(1);
    fight.switchAttackingTeam(1, -1, -1);
    runSeconds(0.2f);
    ASSERT_EQ(fight.getState(), FightState::MoveUnderWay);
    fight.doMove(static_cast<int>(FightMove::Attack));
    // Checked first because back() on an empty list is undefined.
    ASSERT_FALSE(client.overlay.challenges.empty());
    EXPECT_EQ(client.overlay.challenges.back(),
              (online_test::FakeOverlay::Challenge{FightAction::Punch, false,
                                                   FightAbility::LockWeapons, 7}));
}

TEST_F(FightSessionTest, StateTimeoutsComeFromTheServerTableElseTheDefaults) {
    // SetUp configures 0 in place of a list, so these are the built-in seconds. The last two
    // values are so long that they never matter in a fight.
    const std::vector<float> defaults = {20, 30, 20, 30, 30, 30, 30, 30, 99999, 99999};
    for (int state = 0; state < 10; ++state) {
        EXPECT_EQ(FightSession::getStateTimeout(static_cast<FightState>(state)),
                  defaults[static_cast<size_t>(state)])
            << state;
    }
    ASSERT_TRUE(fight_test::loadFightRulesConfig(R"({"onlineFightTimeOut": [5, 6]})"));

    EXPECT_EQ(FightSession::getStateTimeout(FightState::Created), 5);
    EXPECT_EQ(FightSession::getStateTimeout(FightState::TurnOver), 6);
    // The list has two entries, for states 0 and 1. SwitchSent lies past its end and keeps its
    // default of 20.
    EXPECT_EQ(FightSession::getStateTimeout(FightState::SwitchSent), 20);
}

// Cuts the connection or lets the opponent fall silent, and follows the countdown up to the
// commit.
class FightDisconnectionTest : public FightSessionTest {
  protected:
    // The client waits in state 3 for the host's move.
    Phone& waitingClient() {
        Phone& client = addPhone(kClientId);
        client.fight()->startFight(false);
        runSeconds(0.6f);
        client.fight()->switchAttackingTeam(0, -1, -1);
        // On the phone whose turn it is, these frames would lead to MoveUnderWay. The client is
        // not prompted for the host's move and stays in ChooseMove.
        runSeconds(0.1f);
        EXPECT_EQ(client.fight()->getState(), FightState::ChooseMove);
        return client;
    }
};

TEST_F(FightDisconnectionTest, TheCountdownStopsWhenTheSocketComesBack) {
    Phone& client = waitingClient();
    client.link->registered = false;
    // The session looks at the link while frames run, so the loss is noticed here and not at the
    // assignment.
    runSeconds(0.1f);
    EXPECT_TRUE(client.fight()->getTimeoutRunning());
    EXPECT_TRUE(client.overlay.disconnectedShown);
    // About 5.1 of the 6 s of grace are used up when the socket returns.
    runSeconds(5);
    client.link->registered = true;
    runSeconds(0.1f);
    EXPECT_FALSE(client.fight()->getTimeoutRunning());
    EXPECT_FALSE(client.overlay.disconnectedShown);
    // Ten more seconds would have ended a countdown that was only paused. The whole wait stays
    // below the 30 s of this state, so the time-out for silence can't interfere.
    runSeconds(10);
    EXPECT_TRUE(client.commits.empty());
    EXPECT_EQ(client.fight()->getState(), FightState::ChooseMove);
}

TEST_F(FightDisconnectionTest, AfterTheGracePeriodTheLocalPlayerWins) {
    Phone& client = waitingClient();
    client.link->registered = false;
    // 5.8 s is just inside the grace period of 6 s; the 0.4 s that follow take it to 6.2 s.
    runSeconds(5.8f);
    EXPECT_TRUE(client.commits.empty());
    runSeconds(0.4f);
    EXPECT_EQ(client.commits, std::vector<bool>{true});
    EXPECT_TRUE(client.fight()->getLocalWon());
    // The committed fight is over: the "Win" plays, then the ending opens; nothing else
    // happens when the socket comes back.
    EXPECT_EQ(client.fight()->getState(), FightState::Finished);
    runSeconds(1.2f);
    EXPECT_EQ(client.endings, 1);
    client.link->registered = true;
    client.link->hear(message(R"({"payloadType": 3, "paramInt": 1, "userId": 5000000042,
        "eventId": 9, "echoC": false, "echoH": false})"));
    // Longer than the 30 s a silent state is allowed, so neither the late event nor a new time-out
    // may commit a second time.
    runSeconds(40);
    EXPECT_EQ(client.commits, std::vector<bool>{true});
    EXPECT_EQ(client.fight()->getState(), FightState::Finished);
}

TEST_F(FightDisconnectionTest, ASilentOpponentTimesOutToo) {
    Phone& client = waitingClient();
    // With the 0.1 s already spent in the state this makes 29.6 s, just short of its 30 s. The
    // socket stays registered throughout, so silence alone starts the countdown.
    runSeconds(29.5f);
    EXPECT_FALSE(client.fight()->getTimeoutRunning());
    runSeconds(1);
    EXPECT_TRUE(client.fight()->getTimeoutRunning());
    EXPECT_TRUE(client.overlay.disconnectedShown);
    // The grace period begins only when the time-out is reached, so the win comes about 36 s after
    // the host last acted.
    runSeconds(6.2f);
    EXPECT_EQ(client.commits, std::vector<bool>{true});
}

TEST_F(FightDisconnectionTest, AFinishedFightNeverTimesOut) {
    Phone& host = hostIn(FightState::Finished);
    ASSERT_EQ(host.commits, std::vector<bool>{true});
    host.link->registered = false;
    // States 0 to 7 have defaults of 20 or 30 s, and the grace period adds 6. A minute would be
    // enough for a second commit if a finished fight were still timed.
    runSeconds(60);
    EXPECT_FALSE(host.fight()->getTimeoutRunning());
    EXPECT_EQ(host.commits, std::vector<bool>{true});
    EXPECT_EQ(host.endings, 1);
}

TEST_F(FightSessionTest, TheRopeEndsAnIdleTurn) {
    Phone& host = hostIn(FightState::MoveUnderWay);
    FightSession& fight = *host.fight();
    ASSERT_NE(fight.getMoveSelector(), nullptr);
    runSeconds(5);
    EXPECT_FALSE(host.overlay.ropeVisible);
    // The rope comes up once the player has been idle for about 6 s: not yet after 5, but after
    // 6.1.
    runSeconds(1.1f);
    ASSERT_TRUE(host.overlay.ropeVisible);
    // The test plays the overlay's part, which calls back when the rope has run out.
    host.overlay.ropeCallback();
    EXPECT_EQ(fight.getState(), FightState::TurnOver);
    EXPECT_EQ(fight.getMoveSelector(), nullptr);
    EXPECT_FALSE(host.overlay.ropeVisible);
    // Without a turn start there is no idle time to measure, so the rope can't come up again
    // before the next turn begins.
    EXPECT_EQ(fight.getTurnStartTime(), FightSession::kNoTurnStart);
    runSeconds(0.1f);
    // The callback itself ends the turn; the hand-over to team 1 is queued by the frames that
    // follow.
    const FightEvent handOver = queued(host).back();
    EXPECT_EQ(handOver.payloadType, FightEvent::SwitchTeams);
    EXPECT_EQ(handOver.paramInt, 1);
}

TEST_F(FightSessionTest, KeptTurnsCountAsACombo) {
    Phone& host = hostIn(FightState::ChooseMove);
    FightSession& fight = *host.fight();
    EXPECT_EQ(fight.getComboCount(), 0);
    EXPECT_EQ(host.turnNotices, std::vector<bool>{true});
    // The counters start at 100, so both moves are open from the first turn. The first hand-over
    // counts as a change of team, though not as a combo.
    EXPECT_EQ(fight.getTurnsSinceDefenseMode(), 101);
    fight.switchAttackingTeam(0, -1, -1);
    fight.switchAttackingTeam(0, -1, -1);
    EXPECT_EQ(fight.getComboCount(), 2);
    // Two kept turns leave the counter at 101: it counts changes of the attacking team and not
    // turns. Otherwise a combo would shorten the wait for a move.
    EXPECT_EQ(fight.getTurnsSinceFighterSwitch(), 101);
    fight.switchAttackingTeam(1, -1, -1);
    EXPECT_EQ(fight.getComboCount(), 0);
    EXPECT_EQ(fight.getTurnsSinceFighterSwitch(), 102);
    EXPECT_EQ(host.overlay.combos, (std::vector<int>{0, 1, 2, 0}));
    // A notice goes out when the turn changes sides; the two kept turns in between add none.
    EXPECT_EQ(host.turnNotices, (std::vector<bool>{true, false}));
}

TEST_F(FightSessionTest, ATeamFightsOnWithItsOtherRoosterUntilBothAreDown) {
    Phone& host = hostIn(FightState::ChooseMove);
    FightSession& fight = *host.fight();
    // A rooster at 0 is not replaced at once. The replacement happens at the next hand-over, where
    // -1 leaves the choice of the fighters to the session.
    fight.getFighter(1, 0)->setHitPoints(0);
    EXPECT_TRUE(fight.getFightMoveAvailable(FightMove::SwitchFighter));
    fight.switchAttackingTeam(0, -1, -1);
    EXPECT_EQ(fight.getActiveFighterIndex().at(1), 1);
    EXPECT_EQ(fight.getDefender(), fight.getFighter(1, 1));
    EXPECT_EQ(fight.getState(), FightState::ChooseMove);
    // The host's own second rooster down: no switch.
    fight.getFighter(0, 1)->setHitPoints(0);
    EXPECT_FALSE(fight.getFightMoveAvailable(FightMove::SwitchFighter));
    fight.getFighter(1, 1)->setHitPoints(0);
    // The turn would go to team 1, but a team with both roosters down can't attack, so the fight
    // ends in place of the hand-over.
    fight.switchAttackingTeam(1, -1, -1);
    EXPECT_EQ(fight.getState(), FightState::Finished);
    EXPECT_EQ(host.commits, std::vector<bool>{true});
}

// The fight is over before the commit runs: a commit that runs frames (and so hears the next
// hand-over) commits once.
TEST_F(FightSessionTest, ACommitThatHearsTheNextHandOverCommitsOnce) {
    Phone& host = hostIn(FightState::ChooseMove);
    FightSession& fight = *host.fight();
    std::vector<FightState> statesSeen;
    // Replaces the phone's own callback with one that calls back into the session, as frames run
    // by a commit could.
    fight.setCommitCallback([&](bool won) {
        host.commits.push_back(won);
        statesSeen.push_back(fight.getState());
        // The inner call is made for the first commit alone. A session that committed again would
        // then show up as a second entry and not as endless recursion.
        if (host.commits.size() == 1) {
            fight.switchAttackingTeam(1, -1, -1);
        }
        return true;
    });
    for (Galdora::Fighter* each : fight.getFighters(1)) {
        each->setHitPoints(0);
    }
    fight.switchAttackingTeam(1, -1, -1);
    EXPECT_EQ(host.commits, std::vector<bool>{true});
    // Recorded inside the callback: the state has to be Finished before the commit starts, as this
    // is what makes the session refuse the inner hand-over.
    EXPECT_EQ(statesSeen, std::vector<FightState>{FightState::Finished});
    EXPECT_EQ(fight.getState(), FightState::Finished);
}

TEST_F(FightSessionTest, AllFourDownIsALocalWin) {
    Phone& client = addPhone(kClientId);
    FightSession& fight = *client.fight();
    fight.startFight(false);
    for (int team = 0; team < 2; ++team) {
        for (Galdora::Fighter* each : fight.getFighters(team)) {
            each->setHitPoints(0);
        }
    }
    // With both teams down there is no survivor to decide by, and the session counts it as a win
    // for its own player. The client is used here, so the result can't come from being the host.
    fight.switchAttackingTeam(0, 0, 0);
    EXPECT_EQ(client.commits, std::vector<bool>{true});
    EXPECT_TRUE(fight.getLocalWon());
}

}  // namespace

namespace {

// The host attacks into the client's defence mode; the client's defence grade comes back
// before the host's own attack challenge ends.
class FightDefenceExchangeTest : public FightSessionTest {
  protected:
    // Brings the host into an open attack challenge against a defending client and returns the
    // drawn action. The grades passed in later have to name this same action.
    FightAction attackIntoDefence(Phone& host) {
        FightSession& fight = *host.fight();
        EXPECT_TRUE(fight.setDefenseMode(1));
        EXPECT_TRUE(fight.getOpponentDefenseMode());
        runSeconds(0.1f);
        // Defence mode used up the client's turn, so the next one goes to the host again.
        fight.switchAttackingTeam(0, -1, -1);
        runSeconds(0.1f);
        EXPECT_EQ(fight.getState(), FightState::MoveUnderWay);
        fight.doMove(static_cast<int>(FightMove::Attack));
        const auto challenge = host.overlay.takeChallenge();
        EXPECT_TRUE(challenge.has_value());
        // Starting the attack also queues the start of the defence, which tells the client which
        // action to defend against.
        const FightEvent start = queued(host).back();
        EXPECT_EQ(start.payloadType, FightEvent::StartDefenseAction);
        // The fallback only gives the function something to return; the check above has already
        // failed the test.
        return challenge ? challenge->action : FightAction::Punch;
    }
    static std::vector<FightEvent> executes(const Phone& phone) {
        std::vector<FightEvent> found;
        for (const FightEvent& each : queued(phone)) {
            // An action event can also carry a single side's grade. Execute marks the one that
            // holds both and lands the hit.
            if (each.payloadType == FightEvent::Action &&
                each.paramInt2 == static_cast<int>(FightActionType::Execute)) {
                found.push_back(each);
            }
        }
        return found;
    }
};

TEST_F(FightDefenceExchangeTest, AnEarlyWeakDefenceWaitsForTheAttackAndKeepsItsGrade) {
    Phone& host = hostIn(FightState::ChooseMove);
    const FightAction action = attackIntoDefence(host);
    FightSession& fight = *host.fight();
    // The last argument says whether the defence was perfect. This one was not, so it ends the
    // opponent's defence mode at once.
    ASSERT_TRUE(fight.doAction(action, 1, 0.8f, FightActionType::Defense, false));
    EXPECT_FALSE(fight.getOpponentDefenseMode());
    EXPECT_TRUE(executes(host).empty()) << "the attack is not graded yet";
    fight.emitAction(action, 1.1f, 1.0f, FightActionType::Attack, true);
    const std::vector<FightEvent> sent = executes(host);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FLOAT_EQ(sent[0].paramFloat, 1.1f);
    // The caller passed 1.0 for the defence, yet 0.8 goes out: the grade that came early was kept
    // and takes its place. Since it is already known, the attack is sent as an execute straight
    // away.
    EXPECT_FLOAT_EQ(sent[0].paramFloat2, 0.8f);
}

TEST_F(FightDefenceExchangeTest, AnEarlyStrongDefenceExecutesWhenTheAttacksOwnEventReturns) {
    Phone& host = hostIn(FightState::ChooseMove);
    const FightAction action = attackIntoDefence(host);
    FightSession& fight = *host.fight();
    ASSERT_TRUE(fight.doAction(action, 1, 1.1f, FightActionType::Defense, true));
    // A perfect defence leaves the mode on, and so the attack below takes the longer way, through
    // an event of its own.
    EXPECT_TRUE(fight.getOpponentDefenseMode());
    fight.emitAction(action, 0.9f, 1.0f, FightActionType::Attack, false);
    // The attack's grade goes out first as a plain Attack event. Executing here as well would land
    // the hit twice.
    EXPECT_TRUE(executes(host).empty());
    const FightEvent graded = queued(host).back();
    EXPECT_EQ(graded.paramInt2, static_cast<int>(FightActionType::Attack));
    // The attack's own event comes back: both grades are known.
    ASSERT_TRUE(fight.doAction(action, 0.9f, 1.0f, FightActionType::Attack, false));
    const std::vector<FightEvent> sent = executes(host);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FLOAT_EQ(sent[0].paramFloat, 0.9f);
    // Again the kept defence grade is sent, 1.1, and not the 1.0 that came with the attack's
    // event.
    EXPECT_FLOAT_EQ(sent[0].paramFloat2, 1.1f);
    EXPECT_TRUE(fight.getDefender()->getDodgeNext());
}

}  // namespace

namespace {

TEST_F(FightSessionTest, AnAttackWithoutAnAnimationStillLandsAsOneHit) {
    // The bomb has no attack animation of its own.
    roostersOfFight[0].equipment = "[0, 0, 0, 211, 0, 303]";
    Phone& host = hostIn(FightState::Challenge);
    FightSession& fight = *host.fight();
    // Taken before the action, because the hit lands inside the call and no frame runs before the
    // next check.
    const int before = fight.getDefender()->getHitPoints();
    ASSERT_TRUE(fight.doAction(FightAction::Consumable, 1, 1, FightActionType::Execute, false));
    EXPECT_LT(fight.getDefender()->getHitPoints(), before);
    // One entry: the damage is not split into several hits, as there is no animation to time them
    // by.
    EXPECT_EQ(host.overlay.damages.size(), 1u);
    EXPECT_EQ(fight.getState(), FightState::Attacking);
    // Nothing to wait for: the turn is handed over.
    runSeconds(0.3f);
    // With no animation whose end could close the turn, the session has to move on by itself;
    // otherwise it would stay in Attacking until the time-out.
    EXPECT_EQ(fight.getState(), FightState::SwitchSent);
    EXPECT_EQ(queued(host).back().payloadType, FightEvent::SwitchTeams);
}

}  // namespace
