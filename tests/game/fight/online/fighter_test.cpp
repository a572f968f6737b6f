/*
 * Checks how a fighter picks its action by weighted draw, how its hit points react to damage and
 * healing, and when its defeat animation starts. Random draws come from a scripted source, so a
 * test names the draw and expects the action whose span holds it. Weapons removed by an ability
 * are tested through a real session on a second phone, because the removal is recorded there by
 * rooster id. The hit point and animation tests put the skeleton in the scene and let time run.
 */
#include "game/fight/online/fighter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/runtime/random.h"
#include "online_fight_test.h"

namespace {

using Galdora::FightAbility;
using Galdora::FightAction;
using Galdora::Fighter;
using Galdora::FightSession;

class FighterTest : public online_test::OnlineFightTest {
  protected:
    void SetUp() override {
        OnlineFightTest::SetUp();
        // The random facility takes over the source, and scripted stays behind as a plain pointer
        // for feeding draws. It must not be used once TearDown has put the source back.
        auto source = std::make_unique<engine::ScriptedRandomSource>();
        scripted = source.get();
        engine::Random::setSource(std::move(source));
    }
    void TearDown() override {
        engine::Random::setSource(nullptr);
        OnlineFightTest::TearDown();
    }

    // The actions drawn for each of the draws.
    std::vector<FightAction> decide(const Fighter& fighter, const std::vector<int>& draws) {
        std::vector<FightAction> chosen;
        for (int draw : draws) {
            // One draw is pushed right before each decision, so result i belongs to draws[i] and
            // no draw is left for the next one.
            scripted->push(draw);
            chosen.push_back(fighter.decideAction());
        }
        return chosen;
    }

    engine::ScriptedRandomSource* scripted = nullptr;
};

TEST_F(FighterTest, EachUsableActionOwnsASpanOfTheDrawByItsWeight) {
    // Punch 50 (the race's configured weight), sword 30, axe 20, bomb 25: slots 0-49, 50-79,
    // 80-99 and 100-124.
    const auto armed = fighter(1, "[100, 10, 5, 10]", "[0, 0, 0, 211, 212, 303]", 6000000001, 0);
    // The weights add up to 50 + 30 + 20 + 25 = 125, so 124 is the last valid draw. Both ends of
    // each span are tested, which would expose a boundary off by one.
    EXPECT_EQ(decide(*armed, {0, 49, 50, 79, 80, 99, 100, 124}),
              (std::vector<FightAction>{FightAction::Punch, FightAction::Punch,
                                        FightAction::FirstWeapon, FightAction::FirstWeapon,
                                        FightAction::SecondWeapon, FightAction::SecondWeapon,
                                        FightAction::Consumable, FightAction::Consumable}));
    // Nothing but the punch: always the punch.
    const auto bare = fighter(1, "[100, 10, 5, 10]", "[]", 6000000002, 0);
    EXPECT_EQ(decide(*bare, {0, 49}),
              (std::vector<FightAction>{FightAction::Punch, FightAction::Punch}));
}

TEST_F(FighterTest, AWeaponTheOpponentRemovedIsNeverDrawnForThatRooster) {
    // The client's first rooster (id above 32 bits) loses its axe to the host's ability; its
    // second rooster shares the low 32 bits of that id and keeps its axe.
    const int64_t disarmedId = roostersOfFight[2].id;
    roostersOfFight[2].equipment = "[0, 0, 0, 211, 212, 0]";
    // Adding 2^32 leaves the low 32 bits unchanged, so a comparison cut to 32 bits would take the
    // axe from both roosters.
    roostersOfFight[3].id = disarmedId + (int64_t{1} << 32);
    roostersOfFight[3].equipment = "[0, 0, 0, 211, 212, 0]";
    online_test::Phone& client = addPhone(kClientId);
    FightSession& fight = *client.fight();
    // The removal needs a running fight with this phone on the defending side, hence false here.
    fight.startFight(false);
    fight.runAbility(FightAbility::RemoveWeapon, 2.1f);
    ASSERT_EQ(fight.getLocalRemovedWeaponRoosterId(), disarmedId);

    // Punch 50 and sword 30 remain: 0-49 and 50-79.
    const Fighter& disarmed = *fight.getFighter(0, 0);
    EXPECT_EQ(decide(disarmed, {0, 50, 79}),
              (std::vector<FightAction>{FightAction::Punch, FightAction::FirstWeapon,
                                        FightAction::FirstWeapon}));
    // Draws 80 and 99 exist only for the rooster that kept its axe; the disarmed one's weights end
    // at 50 + 30 = 80.
    const Fighter& other = *fight.getFighter(0, 1);
    EXPECT_EQ(decide(other, {80, 99}),
              (std::vector<FightAction>{FightAction::SecondWeapon, FightAction::SecondWeapon}));
}

TEST_F(FighterTest, HitPointsStayBetweenZeroAndFull) {
    auto rooster = fighter(3, "[90, 8, 5, 10]", "[]", 6000000001, 0);
    scene->addChild(rooster->getSkeleton());
    runSeconds(0.1f);
    rooster->decreaseHitpointPercent(0.25f);  // 22.5 truncated
    // The share is taken of the full 90 points: 90 * 0.25 = 22.5 becomes 22, and 90 - 22 = 68.
    EXPECT_EQ(rooster->getHitPoints(), 68);
    rooster->increaseHitpoint(500);
    EXPECT_EQ(rooster->getHitPoints(), 90);
    rooster->increaseHitpointPercent(0.5f);
    EXPECT_EQ(rooster->getHitPoints(), 90);
    // Negative amounts and shares (a peer's) neither heal nor harm, and huge ones saturate.
    rooster->decreaseHitpoint(-75);
    rooster->decreaseHitpointPercent(-0.5f);
    EXPECT_EQ(rooster->getHitPoints(), 90);
    // 90 - 50 = 40, and the two negative calls after it leave the 40 as it is.
    rooster->decreaseHitpoint(50);
    rooster->increaseHitpoint(-10);
    rooster->increaseHitpointPercent(-1e30f);
    EXPECT_EQ(rooster->getHitPoints(), 40);
    // Converting a float beyond int's range is undefined in C++, so the amount has to be limited
    // before it becomes a number of points.
    rooster->increaseHitpointPercent(1e30f);
    EXPECT_EQ(rooster->getHitPoints(), 90);
    rooster->decreaseHitpoint(200);
    EXPECT_EQ(rooster->getHitPoints(), 0);
    EXPECT_FALSE(rooster->getFighterAlive());
    // No animation was running, so the defeat shows at once. The next test covers the delayed
    // case.
    EXPECT_TRUE(rooster->getLoseShown());
    EXPECT_TRUE(rooster->isAnimating());
    rooster->finalize();
}

TEST_F(FighterTest, ARoosterKilledDuringAnAnimationFallsWhenItEnds) {
    auto rooster = fighter(1, "[100, 10, 5, 10]", "[]", 6000000001, 0);
    scene->addChild(rooster->getSkeleton());
    rooster->startFight();
    ASSERT_TRUE(rooster->isAnimating());
    // Hit points reach 0 while "Start" is still playing. The defeat is put off until that
    // animation ends, so it does not cut into it.
    rooster->decreaseHitpoint(100);
    EXPECT_FALSE(rooster->getLoseShown());
    runSeconds(0.6f);  // "Start" lasts 0.5 s
    EXPECT_TRUE(rooster->getLoseShown());
    const auto* track = rooster->getSkeleton()->getSkeleton()->getCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getAnimationName(), Fighter::kLoseAnimation);
    runSeconds(1.1f);
    EXPECT_FALSE(rooster->isAnimating());
    rooster->finalize();
}

}  // namespace
