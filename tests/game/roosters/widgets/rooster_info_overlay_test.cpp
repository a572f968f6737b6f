/*
 * Checks the overlay that shows the player's name, level and experience. The fixture fills the
 * user session and the level table, and the overlay reads them when it is created and again on
 * updateUI(). The tests cover the texts and the bar's percentage, the pictures the badge is built
 * from, and the timed fades and level animation, which advance by running frames.
 */
#include "game/roosters/widgets/rooster_info_overlay.h"

#include <gtest/gtest.h>

#include "game/roosters/rooster_screens_test.h"

namespace {

using Galdora::RoosterInfoOverlay;

class RoosterInfoOverlayTest : public roosters_test::RoosterScreensTest {
  protected:
    static constexpr int kMaxLevel = 30;

    void SetUp() override {
        RoosterScreensTest::SetUp();
        // The configuration makes 30 the highest level, the one at which the bar is full and its
        // numbers are hidden.
        loadConfig({{"sL1", kMaxLevel}});
        user()->name = "Rooster King";
        // Maps a level to the experience it needs. Level 5 is stored with 0 and level 40 is left
        // out, so the cases below reach a need of 0 both ways.
        user()->levelTable = {{5, 0}, {12, 1000}, {29, 2000}, {kMaxLevel, 2000}};
    }
    RoosterInfoOverlay* makeOverlay() {
        RoosterInfoOverlay* overlay = RoosterInfoOverlay::create();
        EXPECT_NE(overlay, nullptr);
        scene->addChild(overlay);
        return overlay;
    }
};

TEST_F(RoosterInfoOverlayTest, ShowsTheSessionAndFillsTheBarUpToTheHighestLevel) {
    struct Case {
        int level;
        int experience;
        bool numbersShown;
        const char* numbers;
        float percent;
    };
    // The percentage is experience / needed * 100, so 340 of 1000 gives 34. The case of 1999 of
    // 2000 expects 99.95, which whole-number division would lose.
    const Case cases[] = {
        {12, 340, true, " 340 / 1000 ", 34},
        {29, 1999, true, " 1999 / 2000 ", 99.95f},
        // The highest level: a full bar without numbers, whatever the experience.
        {kMaxLevel, 500, false, " 500 / 2000 ", 100},
        // A level the table does not know needs nothing: no division, an empty bar.
        {5, 70, true, " 70 / 0 ", 0},
        {40, 0, true, " 0 / 0 ", 0},
    };
    // One overlay serves all cases, so their order matters: after the highest level has hidden the
    // numbers, the next case proves that updateUI() shows them again.
    RoosterInfoOverlay* overlay = makeOverlay();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        user()->level = c.level;
        user()->experience = c.experience;
        overlay->updateUI();
        EXPECT_EQ(overlay->getLevelLabel()->getString(), " " + std::to_string(c.level) + " ");
        EXPECT_EQ(overlay->getNameLabel()->getString(), " Rooster King ");
        EXPECT_EQ(overlay->getXpLabel()->getString(), c.numbers);
        EXPECT_EQ(overlay->getXpLabel()->isVisible(), c.numbersShown);
        EXPECT_FLOAT_EQ(overlay->getXpBar()->getPercent(), c.percent);
    }
}

TEST_F(RoosterInfoOverlayTest, BuildsItsBadgeFromTheTopBarSheet) {
    // Set before the overlay is created, because this test does not call updateUI() and looks at
    // what creation alone produces.
    user()->level = kMaxLevel;
    RoosterInfoOverlay* overlay = makeOverlay();
    EXPECT_EQ(overlay->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_FLOAT_EQ(overlay->getXpBar()->getPercent(), 100) << "built at the highest level";
    // The fixture background is 64 x 64.
    EXPECT_EQ(overlay->getRoosterLogoBackSize(), engine::Size(64, 64));
    // The parts are looked up in a text dump of the node tree, so the check does not depend on how
    // they are nested.
    const std::string tree = dump(overlay);
    for (const char* part : {"frame=HUD_Profile_Ind_BG.png", "frame=HUD_Profile_Ind_Ring.png",
                             "frame=HUD_Profile_Ind_FX.png", "HUD_Profile_bar_fill.png",
                             "frame=HUD_Profile_bar_Cadr.png", "text= Level "}) {
        EXPECT_NE(tree.find(part), std::string::npos) << part << "\n" << tree;
    }
    // The level sits on the badge, the "Level" title 10 points below it.
    EXPECT_EQ(overlay->getLevelLabel()->getPosition(), engine::Vec2(32, 26.22f));
    EXPECT_EQ(overlay->getLevelLabel()->getParent()->getScale(), 0.87f);
}

TEST_F(RoosterInfoOverlayTest, FadesTheBarAndPopsTheLevel) {
    user()->level = 12;
    RoosterInfoOverlay* overlay = makeOverlay();
    ASSERT_TRUE(overlay->isXpBarVisible());
    overlay->setXpBarVisible(false);
    // The flag changes at once, before any frame has run, while the opacity needs the following
    // half second to reach 0.
    EXPECT_FALSE(overlay->isXpBarVisible());
    frames.runSeconds(0.5f);
    EXPECT_EQ(overlay->getXpBar()->getOpacity(), 0);
    EXPECT_EQ(overlay->getXpLabel()->getOpacity(), 0);
    overlay->setXpBarVisible(true);
    frames.runSeconds(0.5f);
    EXPECT_EQ(overlay->getXpBar()->getOpacity(), 255);

    overlay->showLevelUpAnimation();
    frames.runSeconds(0.3f);
    // At 0.3 seconds the label is close to its largest scale, hence the tolerance; 0.2 seconds
    // later it must be back at exactly its normal size.
    EXPECT_NEAR(overlay->getLevelLabel()->getScale(), 1.6f, 0.05f);
    frames.runSeconds(0.2f);
    EXPECT_FLOAT_EQ(overlay->getLevelLabel()->getScale(), 1);
}

}  // namespace
