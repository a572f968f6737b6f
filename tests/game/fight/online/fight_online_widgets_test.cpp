// The widgets of the online fight: the shared background, the team status box with its weapon
// markers, and (below) the move selector.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/media/skeleton_animation.h"
#include "engine/ui/bars.h"
#include "game/fight/online/fight_background.h"
#include "game/fight/online/fight_real_time_hud.h"
#include "game/fight/online/fight_ui_rooster_info.h"
#include "game/fight/online/fighter.h"
#include "game/fight/online/online_screens_test.h"

namespace {

using Galdora::FightBackground;
using Galdora::Fighter;
using Galdora::FightRealTimeHUD;

// Adds one reader to the shared fixture: it looks at the nodes the HUD really drew, so a record
// that says "locked" without a marker on screen fails a row.
class FightOnlineWidgetsTest : public fight_test::OnlineFightTest {
  protected:
    // The weapon node's markers of a frame: their x places and tags, in the order added.
    static std::vector<std::pair<float, int>> markers(const FightRealTimeHUD* hud,
                                                      const std::string& frame) {
        std::vector<std::pair<float, int>> found;
        // Without a weapon node the list is empty, which a caller can't tell from a node that
        // carries no marker of that frame.
        if (hud->getWeaponNode() == nullptr) {
            return found;
        }
        for (engine::Node* child : hud->getWeaponNode()->getChildren()) {
            if (frameOf(child) == frame) {
                // Place and tag are compared together because they tell the markers apart: a lock
                // carries its negated x as the tag (-70 with 70), a removal marker carries -1.
                found.emplace_back(child->getPosition().x, child->getTag());
            }
        }
        return found;
    }
};

TEST_F(FightOnlineWidgetsTest, BackgroundNumberFallsBackToADrawOutsideTheConfiguredRange) {
    struct Row {
        int asked;
        int expected;
        const char* mainAnimation;
        bool farLayer;
    };
    // Seven backgrounds are configured; a draw answers 5 when one is made.
    const std::vector<Row> rows = {
        {0, 5, "Main Loop", true}, {-3, 5, "Main Loop", true}, {8, 5, "Main Loop", true},
        {1, 1, "Main Loop", true}, {3, 3, "Main Loop", false}, {6, 6, "end", false},
        {7, 7, "1", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.asked);
        // Queued for every row, also for those that must not use it; the queue is how the test
        // sees whether create() drew a number.
        random->push(5);
        FightBackground* background = FightBackground::create(row.asked);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getBackgroundNumber(), row.expected);
        // Asking for 8 takes the queued 5 and leaves 0 pending; asking for 3 leaves the 5 in the
        // queue, so 1 is pending.
        EXPECT_EQ(random->pending(), row.expected == row.asked ? 1u : 0u)
            << "a number in range draws nothing";
        // An unused draw is taken out here, otherwise the next row would start with two queued
        // numbers and its count would be wrong.
        while (random->pending() > 0) {
            random->uniformInt(0, 0);
        }
        ASSERT_NE(background->getMainSkeleton()->getCurrent(0), nullptr);
        EXPECT_EQ(background->getMainSkeleton()->getCurrent(0)->getAnimation().name,
                  row.mainAnimation);
        // The main skeleton is one child and the far layer, where a background has one, is the
        // second.
        EXPECT_EQ(background->getChildrenCount(), row.farLayer ? 2u : 1u);
    }
}

TEST_F(FightOnlineWidgetsTest, BackgroundWithoutItsSkeletonFails) {
    // Nine backgrounds configured, but the art of number 9 is missing.
    ASSERT_TRUE(fight_test::loadFightRulesConfig(R"({"fightMaxBackgrounds": 9})"));
    // With the limit raised to 9 the number is in range, so no draw replaces it and create() has
    // to answer null for the missing art.
    EXPECT_EQ(FightBackground::create(9), nullptr);
}

TEST_F(FightOnlineWidgetsTest, LockMarkersCoverEveryOccupiedPlaceOfTheItemMask) {
    struct Row {
        const char* equipment;
        int mask;
        std::vector<std::pair<float, int>> locks;
    };
    // 211 and 212 are weapons, 301 a potion.
    const std::vector<Row> rows = {
        {"[0, 0, 0, 0, 0, 0]", 0, {}},
        {"[0, 0, 0, 211, 0, 0]", 2, {{-35, 35}}},
        {"[0, 0, 0, 0, 212, 0]", 4, {{-70, 70}}},
        {"[0, 0, 0, 211, 212, 0]", 6, {{-35, 35}, {-70, 70}}},
        {"[0, 0, 0, 0, 0, 301]", 8, {{-105, 105}}},
        {"[0, 0, 0, 211, 0, 301]", 10, {{-35, 35}, {-105, 105}}},
        {"[0, 0, 0, 0, 212, 301]", 12, {{-70, 70}, {-105, 105}}},
        {"[0, 0, 0, 211, 212, 301]", 14, {{-35, 35}, {-70, 70}, {-105, 105}}},
    };
    // The equipment index sets both the mask bit and the place: index 3 gives 2 and -35, index 4
    // gives 4 and -70, index 5 gives 8 and -105. So a weapon at 3 and the potion at 5 make 2 + 8 =
    // 10, with locks at -35 and -105.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.equipment);
        auto first = fighter(1, row.equipment, 3000000001);
        auto second = fighter(2, "[]", 3000000002);
        FightRealTimeHUD* hud = FightRealTimeHUD::create(first.get(), second.get());
        ASSERT_NE(hud, nullptr);
        scene->addChild(hud);
        EXPECT_EQ(hud->getItemMask(), row.mask);
        hud->setWeaponLockAbility(1, true);
        EXPECT_EQ(markers(hud, FightRealTimeHUD::kLockFrame), row.locks);
        EXPECT_EQ(hud->getRecords()[0].weaponLocked, row.mask != 0)
            << "an empty weapon part locks nothing";

        // Unlocking takes every marker away and clears the flag; the icons stay.
        const size_t icons = hud->getWeaponNode()->getChildrenCount() - row.locks.size();
        // The count taken before is all children less the locks. Finding the same number
        // afterwards shows that unlocking removed the locks and left the icons alone.
        hud->setWeaponLockAbility(1, false);
        EXPECT_TRUE(markers(hud, FightRealTimeHUD::kLockFrame).empty());
        EXPECT_EQ(hud->getWeaponNode()->getChildrenCount(), icons);
        EXPECT_FALSE(hud->getRecords()[0].weaponLocked);
    }
}

TEST_F(FightOnlineWidgetsTest, RemovedWeaponReplacesItsLockAndIsDrawnAgainForItsRooster) {
    auto first = fighter(1, "[0, 0, 0, 211, 212, 301]", 3000000001);
    auto second = fighter(2, "[0, 0, 0, 211, 0, 0]", 3000000002);
    FightRealTimeHUD* hud = FightRealTimeHUD::create(first.get(), second.get());
    ASSERT_NE(hud, nullptr);
    hud->setWeaponLockAbility(1, true);

    // A strength below 1 gives slot 6: nothing changes.
    hud->setWeaponRemoveAbility(1, 6);
    // 0 stands for "no weapon removed", so the later removal must be what sets the slot.
    EXPECT_EQ(hud->getRecords()[0].removedSlot, 0);
    EXPECT_TRUE(markers(hud, FightRealTimeHUD::kRemoveFrame).empty());

    // Slot 4 is the place at -70. Its lock goes and the removal marker stands there instead, which
    // leaves two of the three locks.
    hud->setWeaponRemoveAbility(1, 4);
    EXPECT_EQ(hud->getRecords()[0].removedSlot, 4);
    EXPECT_EQ(markers(hud, FightRealTimeHUD::kRemoveFrame),
              (std::vector<std::pair<float, int>>{{-70, -1}}));
    EXPECT_EQ(markers(hud, FightRealTimeHUD::kLockFrame),
              (std::vector<std::pair<float, int>>{{-35, 35}, {-105, 105}}));

    // The other rooster's weapons carry no markers of the first; the first's come back.
    hud->changeActiveRooster(false, second.get());
    // The mask now follows the second rooster, whose one weapon at index 3 gives 2; the first
    // rooster's was 14.
    EXPECT_EQ(hud->getItemMask(), 2);
    EXPECT_TRUE(markers(hud, FightRealTimeHUD::kRemoveFrame).empty());
    EXPECT_TRUE(markers(hud, FightRealTimeHUD::kLockFrame).empty());
    hud->changeActiveRooster(true, first.get());
    EXPECT_EQ(markers(hud, FightRealTimeHUD::kRemoveFrame),
              (std::vector<std::pair<float, int>>{{-70, -1}}));
    // The redraw does not skip the removed slot: -70 now holds the removal marker and a lock, so
    // there are three locks again and not the two from before the change.
    EXPECT_EQ(markers(hud, FightRealTimeHUD::kLockFrame).size(), 3u)
        << "the lock is drawn again on every occupied place";
}

TEST_F(FightOnlineWidgetsTest, BarsAndIconsFollowTheHitPointsAndTheActiveRooster) {
    auto first = fighter(1, "[]", 3000000001);
    auto second = fighter(3, "[]", 3000000002);
    FightRealTimeHUD* hud = FightRealTimeHUD::create(first.get(), second.get());
    ASSERT_NE(hud, nullptr);
    scene->addChild(hud);
    using Bar = FightRealTimeHUD::HUDProgressType;
    EXPECT_EQ(frameOf(hud->getLargeRaceIcon()), "SHOP_Race_1.png");
    EXPECT_EQ(frameOf(hud->getSmallRaceIcon()), "SHOP_Race_3.png");

    // Changing the hit points of the fighter is not enough here; the HUD is told through
    // updateHpBarPercentages, which gets both roosters.
    first->setHitPoints(40);
    hud->updateHpBarPercentages(first.get(), second.get());
    // The bars are read after 0.3 s of frames, so the checks hold for a bar that has settled.
    frames.runSeconds(0.3f);
    EXPECT_EQ(hud->getRecords()[0].hitPoints, 40);
    EXPECT_FLOAT_EQ(hud->getBar(Bar::Large)->getPercentage(), 40);
    EXPECT_FLOAT_EQ(hud->getBar(Bar::Small)->getPercentage(), 100);

    // The second rooster comes in: it is drawn large, the hurt first one small.
    hud->changeActiveRooster(false, second.get());
    frames.runSeconds(0.3f);
    EXPECT_EQ(frameOf(hud->getLargeRaceIcon()), "SHOP_Race_3.png");
    EXPECT_EQ(frameOf(hud->getSmallRaceIcon()), "SHOP_Race_1.png");
    // Large and small name the place on screen, not a rooster: after the change the unhurt second
    // one fills the large bar with 100 and the first one's 40 moves to the small bar.
    EXPECT_FLOAT_EQ(hud->getBar(Bar::Large)->getPercentage(), 100);
    EXPECT_FLOAT_EQ(hud->getBar(Bar::Small)->getPercentage(), 40);
}

TEST_F(FightOnlineWidgetsTest, FighterStripShowsTheLostShareFadingAndItsItemsBySlot) {
    auto shown = fighter(1, "[0, 0, 0, 0, 212, 301]", 3000000001);
    Galdora::FightUIRoosterInfo* info = Galdora::FightUIRoosterInfo::create(shown.get(), true);
    ASSERT_NE(info, nullptr);
    scene->addChild(info);
    EXPECT_TRUE(info->getContainer()->isFlippedX());
    // No first weapon: the axe and the potion keep the places of slots 4 and 5.
    std::vector<float> places;
    for (engine::Node* item : info->getItemRow()->getChildren()) {
        places.push_back(item->getPosition().x);
    }
    EXPECT_EQ(places, (std::vector<float>{0, 30}));
    frames.runSeconds(1);
    EXPECT_FLOAT_EQ(info->getHpBar()->getPercent(), 100);

    // No update call follows: the strip reads its fighter by itself, and one frame is enough for
    // the bar to go to 60.
    shown->setHitPoints(60);
    frames.tick();
    EXPECT_FLOAT_EQ(info->getHpBar()->getPercent(), 60);
    // The damage bar stays at the old 100 while the bar of the hit points is already at 60; the 40
    // between them is the loss the player sees.
    EXPECT_FLOAT_EQ(info->getDamageBar()->getPercent(), 100) << "the share just lost";
    // One frame of the fade may already have run, so the check asks for nearly opaque and not for
    // the full value.
    EXPECT_GT(info->getDamageBar()->getOpacity(), 200) << "shown, then fading";
    frames.runSeconds(0.5f);
    EXPECT_EQ(info->getDamageBar()->getOpacity(), 0);

    info->setSelected(false);
    EXPECT_EQ(info->getContainer()->getOpacity(), Galdora::FightUIRoosterInfo::kUnselectedOpacity);
    // Deselecting hides the damage bar by visibility as well, since its opacity of 0 after the
    // fade would not show that the strip switched it off.
    EXPECT_FALSE(info->getDamageBar()->isVisible());
    info->setSelected(true);
    EXPECT_EQ(info->getHpBar()->getOpacity(), Galdora::FightUIRoosterInfo::kSelectedOpacity);
    EXPECT_TRUE(info->getDamageBar()->isVisible());
}

}  // namespace
