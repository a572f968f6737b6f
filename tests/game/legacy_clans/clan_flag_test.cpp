/*
 * Checks how a ClanFlag presents a clan: updatePresentation picks the frame by icon number, scales
 * the sprite to the wanted width and sets the level banner, and showXpBar adds a progress bar on
 * demand. The frame lookup decides the rest: without a frame for the icon the whole call has no
 * effect. The tests work on one flag, made anew for each test after the base fixture is set up.
 */
#include "game/legacy_clans/clan_flag.h"

#include <gtest/gtest.h>

#include "engine/base/ref_ptr.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/legacy_clans/legacy_clans_test.h"

namespace {

using Galdora::ClanFlag;

// Flags of the fixture "Clan" sheet are 44 points wide.
class ClanFlagTest : public legacy_clans_test::LegacyClansTest {
  protected:
    void SetUp() override {
        LegacyClansTest::SetUp();
        flag = ClanFlag::create();
        ASSERT_NE(flag, nullptr);
    }
    void TearDown() override {
        // Releases the flag before the base fixture is torn down.
        flag = nullptr;
        LegacyClansTest::TearDown();
    }

    engine::RefPtr<ClanFlag> flag;
};

TEST_F(ClanFlagTest, TheWidthSetsTheScaleAndTheBannerShowsTheLevel) {
    // An earlier scale must not enter the result: the flag ends at 22 / 44 = 0.5, not at a
    // multiple of 0.8.
    flag->setScale(0.8f);
    flag->updatePresentation(5, 7, 22);
    EXPECT_EQ(flag->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("cf (5).png"));
    EXPECT_FLOAT_EQ(flag->getScale(), 0.5f);
    ASSERT_TRUE(flag->getLevelBanner()->isVisible());
    // 23 points above the flag's centre, in the flag's own (scaled) space.
    const engine::Vec2 centre = flag->convertToWorldSpace(engine::Vec2(22, 22));
    const engine::Vec2 banner = flag->getLevelBanner()->convertToWorldSpaceAR(engine::Vec2::ZERO);
    EXPECT_FLOAT_EQ(banner.x - centre.x, 0);
    EXPECT_FLOAT_EQ(banner.y - centre.y, 23 * 0.5f);
    EXPECT_TRUE(flag->getLevelLabel()->isVisible());
    EXPECT_EQ(flag->getLevelLabel()->getString(), " 7 ");

    // No level: the banner without a number.
    flag->updatePresentation(5, ClanFlag::kNoLevel, 44);
    EXPECT_TRUE(flag->getLevelBanner()->isVisible());
    EXPECT_FALSE(flag->getLevelLabel()->isVisible());
    EXPECT_FLOAT_EQ(flag->getScale(), 1.0f);
}

TEST_F(ClanFlagTest, AnIconWithoutAFrameChangesNothing) {
    // The first call on a new flag: with no frame to show, the banner stays hidden and the scale
    // stays 1.
    flag->updatePresentation(99, 3, 22);
    EXPECT_EQ(flag->getSpriteFrame(), nullptr);
    EXPECT_FALSE(flag->getLevelBanner()->isVisible());
    EXPECT_FLOAT_EQ(flag->getScale(), 1.0f);

    flag->updatePresentation(2, 3, 22);
    engine::SpriteFrame* shown = flag->getSpriteFrame();
    // Had this call been applied in part, the width of 44 would give scale 1 and the label would
    // read 8.
    flag->updatePresentation(99, 8, 44);
    EXPECT_EQ(flag->getSpriteFrame(), shown);
    EXPECT_FLOAT_EQ(flag->getScale(), 0.5f);
    EXPECT_EQ(flag->getLevelLabel()->getString(), " 3 ");
}

TEST_F(ClanFlagTest, TheXpBarFillsFromTheLevelsStartToItsEnd) {
    EXPECT_EQ(flag->getXpBar(), nullptr);
    // (150 - 100) / (200 - 100) gives 50 percent.
    flag->showXpBar(150, 100, 200);
    ASSERT_NE(flag->getXpBar(), nullptr);
    EXPECT_FLOAT_EQ(flag->getXpBar()->getPercent(), 50.0f);

    // One bar, made once; a level whose start is its end is full.
    engine::ui::LoadingBar* bar = flag->getXpBar();
    // The span is 300 - 300 = 0, which would otherwise be a division by zero.
    flag->showXpBar(300, 300, 300);
    EXPECT_EQ(flag->getXpBar(), bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100.0f);
}

}  // namespace
