// The move selector of the online fight on a running host session: which moves it offers as
// the session's turn counters change, and the taps it hands to the session.
#include "game/fight/online/fight_move_selector.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/fight/online/online_screens_test.h"

namespace {

using Galdora::FightMove;
using Galdora::FightMoveSelector;

// Defence after 3 attacking-team changes, switch after 4 (the configuration's defaults).
class FightMoveSelectorTest : public fight_test::OnlineFightTest {
  protected:
    void SetUp() override {
        OnlineFightTest::SetUp();
        overlay.layer = Galdora::LayerExtension::create();
        overlay.buildSelectors = true;
        scene->addChild(overlay.layer);
        auto made = session();
        made->setUI(&overlay);
        system = std::make_unique<Galdora::FightSystem>(
            std::make_unique<fight_test::RecordingFightLink>());
        system->initiateFight(std::move(made), fight_test::RecordingFightLink::kLocalUserId);
        fight = system->getFight();
        // The drawings animate in the running scene.
        for (int team = 0; team < 2; ++team) {
            for (Galdora::Fighter* fighter : fight->getFighters(team)) {
                scene->addChild(fighter->getSkeleton());
            }
        }
        ASSERT_TRUE(fight->startFight(true));
        // The start animations end and the host hands the first turn to itself.
        frames.runSeconds(3);
        ASSERT_TRUE(fight->getAllFightersReady());
    }
    void TearDown() override {
        system.reset();
        OnlineFightTest::TearDown();
    }

    // The turn goes to the team (local numbering) and the session prompts for a move.
    FightMoveSelector* turnTo(int team) {
        fight->switchAttackingTeam(team, -1, -1);
        frames.runSeconds(0.2f);
        return dynamic_cast<FightMoveSelector*>(fight->getMoveSelector());
    }
    // The local team's turn, after the opponent's: both counters grow by two.
    FightMoveSelector* nextLocalTurn() {
        turnTo(1);
        return turnTo(0);
    }
    static std::vector<bool> enabled(const FightMoveSelector* selector) {
        std::vector<bool> states;
        for (int move = 0; move < FightMoveSelector::kMoveCount; ++move) {
            states.push_back(selector->getButton(move)->isEnabled());
        }
        return states;
    }
    void tapMove(const FightMoveSelector* selector, FightMove move) {
        const engine::Node* button = selector->getButton(static_cast<int>(move));
        input.tap(button->convertToWorldSpaceAR(engine::Vec2::ZERO));
        frames.tick();
    }

    fight_test::RecordingOverlay overlay;
    std::unique_ptr<Galdora::FightSystem> system;
    Galdora::FightSession* fight = nullptr;
};

TEST_F(FightMoveSelectorTest, DefenceComesBackOnceTheAttackingTeamChangedOftenEnough) {
    FightMoveSelector* selector = turnTo(0);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(enabled(selector), (std::vector<bool>{true, true, true}))
        << "both counters start at 100";
    EXPECT_EQ(selector->getParent(), overlay.layer);

    tapMove(selector, FightMove::DefenseMode);
    EXPECT_EQ(fight->getTurnsSinceDefenseMode(), 0);
    EXPECT_EQ(fight->getMoveSelector(), nullptr) << "the move removed the selector";
    ASSERT_TRUE(fight->setDefenseMode(0));

    // Two changes, then four: the defence waits for three.
    selector = nextLocalTurn();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(fight->getTurnsSinceDefenseMode(), 2);
    EXPECT_EQ(enabled(selector), (std::vector<bool>{true, false, true}));
    const int64_t turnStart = fight->getTurnStartTime();
    tapMove(selector, FightMove::DefenseMode);
    EXPECT_EQ(fight->getTurnStartTime(), turnStart) << "a disabled button hands nothing over";
    EXPECT_EQ(fight->getMoveSelector(), selector);

    selector = nextLocalTurn();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(enabled(selector), (std::vector<bool>{true, true, true}));
}

TEST_F(FightMoveSelectorTest, SwitchWaitsForItsTurnsAndIsGreyedWhileTheOtherFighterIsDead) {
    FightMoveSelector* selector = turnTo(0);
    ASSERT_NE(selector, nullptr);
    tapMove(selector, FightMove::SwitchFighter);
    EXPECT_EQ(fight->getTurnsSinceFighterSwitch(), 0);
    ASSERT_TRUE(fight->switchAttackingFighter(0, 1));

    selector = nextLocalTurn();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(enabled(selector), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(selector->getButton(2)->isBright()) << "only waiting, not greyed";
    EXPECT_TRUE(selector->getIcon(2)->isVisible());

    // The first fighter, now on the bench, dies: nothing to switch to.
    fight->getFighter(0, 0)->setHitPoints(0);
    selector = nextLocalTurn();
    ASSERT_NE(selector, nullptr);
    EXPECT_GE(fight->getTurnsSinceFighterSwitch(), 4);
    EXPECT_EQ(enabled(selector), (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(selector->getButton(2)->isBright());
    EXPECT_FALSE(selector->getIcon(2)->isVisible());
}

}  // namespace
