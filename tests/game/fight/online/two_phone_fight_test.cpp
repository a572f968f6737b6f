// Two phones fight one online fight through an in-process socket server that loses,
// duplicates, reflects and reorders messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "online_fight_test.h"

namespace {

using Galdora::FightAction;
using Galdora::FightActionType;
using Galdora::FightMove;
using Galdora::FightSession;
using Galdora::FightState;
using online_test::Phone;

// A player who answers every prompt at once: moves from a fixed rotation (defence and switch
// only when the selector would enable them) and challenge grades from a fixed list.
class Player {
  public:
    Player(std::vector<FightMove> rotation, std::vector<float> grades)
        : _rotation(std::move(rotation)), _grades(std::move(grades)) {}

    // Returns true when it made a move.
    bool play(Phone& phone) {
        FightSession* fight = phone.fight();
        if (const auto challenge = phone.overlay.takeChallenge()) {
            const float grade = _grades[_nextGrade++ % _grades.size()];
            const bool perfect = grade >= 1.1f;
            const bool special = challenge->action != FightAction::Punch;
            if (!challenge->defenceSide) {
                if (special && perfect) {
                    fight->setPassTurn(false);
                }
                fight->emitAction(challenge->action, grade, 1.0f, FightActionType::Attack, perfect);
            } else {
                if (special && !perfect) {
                    fight->setPassTurn(false);
                }
                fight->emitAction(challenge->action, 1.0f, grade, FightActionType::Defense,
                                  perfect);
            }
        }
        if (fight->getMoveSelector() == nullptr || fight->getState() != FightState::MoveUnderWay) {
            return false;
        }
        FightMove move = _rotation[_nextMove++ % _rotation.size()];
        if (move == FightMove::DefenseMode && fight->getTurnsSinceDefenseMode() < 3) {
            move = FightMove::Attack;
        }
        if (move == FightMove::SwitchFighter &&
            (fight->getTurnsSinceFighterSwitch() < 4 ||
             !fight->getFightMoveAvailable(FightMove::SwitchFighter))) {
            move = FightMove::Attack;
        }
        moves.push_back(move);
        fight->doMove(static_cast<int>(move));
        return true;
    }

    std::vector<FightMove> moves;

  private:
    std::vector<FightMove> _rotation;
    std::vector<float> _grades;
    size_t _nextGrade = 0;
    size_t _nextMove = 0;
};

// The event ids the phone applied that the given sender queued, in the order applied.
std::vector<int> appliedFrom(const Phone& phone, bool host) {
    std::vector<int> ids;
    for (int id : phone.system.getHandledEventIds()) {
        if ((id > 0) == host) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<int> oneTo(int count, int sign) {
    std::vector<int> ids;
    for (int i = 1; i <= count; ++i) {
        ids.push_back(i * sign);
    }
    return ids;
}

class TwoPhoneFightTest : public online_test::OnlineFightTest {
  protected:
    // Every move and grade kind comes up: kept turns after perfect attacks, defence modes
    // answered by defence challenges, switches with each race's ability.
    static Player makeHostPlayer() {
        return Player({FightMove::Attack, FightMove::DefenseMode, FightMove::Attack,
                       FightMove::SwitchFighter, FightMove::Attack},
                      {1.1f, 0.6f, 1.1f, 0.9f});
    }
    static Player makeClientPlayer() {
        return Player({FightMove::Attack, FightMove::Attack, FightMove::SwitchFighter,
                       FightMove::DefenseMode},
                      {0.8f, 1.1f, 1.0f, 0.5f, 1.1f});
    }

    // Plays the fight to its end over a relay with the faults; false when it did not end.
    bool fight(online_test::Relay::Faults faults, uint32_t seed) {
        host = &addPhone(kHostId);
        client = &addPhone(kClientId);
        relay = std::make_unique<online_test::Relay>(*host->link, *client->link, faults, seed);
        host->fight()->requestFightStart();
        client->fight()->requestFightStart();
        return runUntil(
            [&] {
                for (auto [phone, player] :
                     {std::pair{host, &hostPlayer}, std::pair{client, &clientPlayer}}) {
                    if (player->play(*phone) && firstMover == nullptr) {
                        firstMover = phone;
                    }
                }
                return host->fight()->getState() == FightState::Finished &&
                       client->fight()->getState() == FightState::Finished &&
                       host->system.getOutbound().empty() && client->system.getOutbound().empty() &&
                       host->endings == 1 && client->endings == 1;
            },
            60000);
    }

    void expectSameFightOnBothPhones() const {
        // Each phone's team 0 is the other's team 1.
        for (int team = 0; team < 2; ++team) {
            for (int index = 0; index < 2; ++index) {
                SCOPED_TRACE(testing::Message() << "team " << team << " fighter " << index);
                EXPECT_EQ(host->fight()->getFighter(team, index)->getHitPoints(),
                          client->fight()->getFighter(1 - team, index)->getHitPoints());
            }
        }
        EXPECT_NE(host->fight()->getLocalWon(), client->fight()->getLocalWon());
        EXPECT_EQ(host->commits, std::vector<bool>{host->fight()->getLocalWon()});
        EXPECT_EQ(client->commits, std::vector<bool>{client->fight()->getLocalWon()});
        // Every event of each sender was applied once on both phones, in its queue order.
        const int hostEvents = host->system.getEventCounter();
        const int clientEvents = client->system.getEventCounter();
        for (const Phone* phone : {host, client}) {
            EXPECT_EQ(appliedFrom(*phone, true), oneTo(hostEvents, 1));
            EXPECT_EQ(appliedFrom(*phone, false), oneTo(clientEvents, -1));
        }
        EXPECT_GT(hostPlayer.moves.size() + clientPlayer.moves.size(), 4u);
        // The fight went through every kind of exchange on both phones.
        for (const Phone* phone : {host, client}) {
            const auto& challenges = phone->overlay.challenges;
            EXPECT_TRUE(std::any_of(challenges.begin(), challenges.end(),
                                    [](const auto& c) { return c.defenceSide; }));
            EXPECT_FALSE(phone->overlay.heals.empty());
            EXPECT_FALSE(phone->overlay.poisons.empty());
            EXPECT_FALSE(phone->overlay.removeMarks.empty());
            EXPECT_NE(std::find(phone->overlay.combos.begin(), phone->overlay.combos.end(), 1),
                      phone->overlay.combos.end());
        }
    }

    Phone* host = nullptr;
    Phone* client = nullptr;
    const Phone* firstMover = nullptr;
    Player hostPlayer = makeHostPlayer();
    Player clientPlayer = makeClientPlayer();
};

TEST_F(TwoPhoneFightTest, APerfectRelayEndsTheSameOnBothPhones) {
    ASSERT_TRUE(fight({}, 1));
    EXPECT_EQ(firstMover, host);
    expectSameFightOnBothPhones();
}

TEST_F(TwoPhoneFightTest, ALossyDuplicatingReorderingRelayEndsTheSameOnBothPhones) {
    for (uint32_t seed : {7u, 8u, 9u}) {
        SCOPED_TRACE(seed);
        phones.clear();
        firstMover = nullptr;
        hostPlayer = makeHostPlayer();
        clientPlayer = makeClientPlayer();
        ASSERT_TRUE(
            fight({.loss = 0.3, .duplicate = 0.2, .reflect = 0.1, .maxDelayFrames = 6}, seed));
        EXPECT_EQ(firstMover, host);
        EXPECT_GT(relay->lost(), 0);
        expectSameFightOnBothPhones();
    }
}

}  // namespace
