/*
 * Checks the one top bar that screens pass among themselves: how its gold, gem and chest amounts
 * follow the player's wallet, when its areas react to taps and what moving it to another screen
 * changes. Tests alter the user or the chests, then let the bar notice through a flag, its
 * one-second check or a direct call, and read the labels while frames run. SetUp fixes the wallet
 * at 100 gold and 50 gems before takeOver attaches the bar, so those are the amounts from which
 * the counts start.
 */
#include "engine/actions/action.h"
#include "game/roosters/widgets/rooster_info_overlay.h"
#include "game/world/map/world_map_test.h"
#include "game/world/world_services.h"

namespace {

using Galdora::TopBar;

// A screen that counts the back keys it answered.
class BackCountingScreen : public Galdora::LayerExtension {
  public:
    // The constructor is protected, so a screen can be made only here, where init runs as part of
    // the creation.
    static BackCountingScreen* create() {
        return engine::createRef(new BackCountingScreen(),
                                 [](BackCountingScreen* s) { return s->init(); });
    }
    void keyBack() override { ++backKeys; }
    int backKeys = 0;

  protected:
    BackCountingScreen() = default;
};

class TopBarTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        // The wallet is filled before the bar is attached; otherwise these amounts could
        // themselves appear as a gain.
        user()->gold = 100;
        user()->gems = 50;
        screen = BackCountingScreen::create();
        scene->addChild(screen);
    }

    // Forces the bar onto the screen with its shop shortcuts on. ASSERT cannot be used in a
    // function that returns a value, so a missing bar is reported here and the caller stops on the
    // null.
    TopBar* takeOver(Galdora::LayerExtension* parent) {
        TopBar* bar = TopBar::getInstance();
        EXPECT_NE(bar, nullptr);
        if (bar) {
            bar->changeParent(parent, /*showXpBar=*/true, /*force=*/true,
                              /*showShopShortcuts=*/true);
        }
        return bar;
    }
    static int flyingIcons(const TopBar* bar, int index) {
        int count = 0;
        for (const engine::Node* child : bar->getBarNode(index)->getChildren()) {
            count += child->getName() == TopBar::kFlyingIconName ? 1 : 0;
        }
        return count;
    }
    // The middle of the bar's touch area in screen coordinates. The area is a child of the bar's
    // node and is found by its tag.
    static engine::Vec2 touchPoint(const TopBar* bar, int index) {
        const engine::Node* area = bar->getBarNode(index)->getChildByTag(TopBar::kTouchTags[index]);
        return area->convertToWorldSpace(
            engine::Vec2(area->getContentSize().width / 2, area->getContentSize().height / 2));
    }
    // Each new text of the bar's amount while frames run for the seconds.
    std::vector<std::string> textsDuring(const TopBar* bar, int index, float seconds) {
        std::vector<std::string> texts;
        const int frameCount = static_cast<int>(seconds * 60);
        for (int i = 0; i < frameCount; ++i) {
            frames.tick();
            const std::string now = text(bar->getAmountLabel(index));
            // Repeats are folded, so the list holds the steps of a count and not how long each one
            // stood. The first entry is the text after the first frame.
            if (texts.empty() || texts.back() != now) {
                texts.push_back(now);
            }
        }
        return texts;
    }

    BackCountingScreen* screen = nullptr;
};

TEST_F(TopBarTest, AGoldGainClosesHalfTheGapEachTickAndEndsOnTheTotal) {
    giveRoosters();
    TopBar* bar = takeOver(screen);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(text(bar->getAmountLabel(TopBar::GoldBar)), "100");

    user()->gold = 1100;
    user()->resourceCollectRequested = true;
    // The gap is halved and rounded up: 1000 gives 500, 250 and 125, then 125 gives 63 (975 to
    // 1,038), and the rest goes 31, 16, 8, 4, 2, 1. Rounding down would turn the last gap of 1
    // into 0 and never reach the total.
    EXPECT_EQ(textsDuring(bar, TopBar::GoldBar, 1.0f),
              (std::vector<std::string>{"100", "600", "850", "975", "1,038", "1,069", "1,085",
                                        "1,093", "1,097", "1,099", "1,100"}));
    EXPECT_FALSE(user()->resourceCollectRequested);
    EXPECT_EQ(bar->getShownAmount(TopBar::GoldBar), 1100);
    EXPECT_FALSE(bar->isScheduled(TopBar::kGoldCounterKey));
    EXPECT_EQ(flyingIcons(bar, TopBar::GoldBar), 5);
    frames.runSeconds(3);
    EXPECT_EQ(flyingIcons(bar, TopBar::GoldBar), 0);
}

TEST_F(TopBarTest, RisesFlyIconsByTheirSizeAndCountUpOneByOne) {
    giveRoosters();
    TopBar* bar = takeOver(screen);
    ASSERT_NE(bar, nullptr);
    struct Case {
        int gain;
        int icons;
    };
    for (const Case& c : {Case{1, 1}, Case{3, 2}, Case{12, 5}}) {
        // The rounds build on one another: 50 gems become 51, 54 and 66, and the two added at the
        // end give 68.
        const int from = user()->gems;
        user()->gems += c.gain;
        bar->showResoueceCollecting();
        // Counted before a frame has run: the icons are there as soon as the call returns, and
        // their number grows more slowly than the gain.
        EXPECT_EQ(flyingIcons(bar, TopBar::GemBar), c.icons) << c.gain;
        std::vector<std::string> expected = {std::to_string(from)};
        for (int step = 1; step <= c.gain; ++step) {
            expected.push_back(std::to_string(from + step));
        }
        EXPECT_EQ(textsDuring(bar, TopBar::GemBar, 3), expected) << c.gain;
        EXPECT_EQ(flyingIcons(bar, TopBar::GemBar), 0) << c.gain;
    }

    // While a chest opens no icons fly, but the number still counts.
    bar->setHoldFlyingIcons(true);
    user()->gems += 2;
    bar->showResoueceCollecting();
    EXPECT_EQ(flyingIcons(bar, TopBar::GemBar), 0);
    frames.runSeconds(2);
    EXPECT_EQ(text(bar->getAmountLabel(TopBar::GemBar)), "68");
}

TEST_F(TopBarTest, ALargeGemGainCountsUpInAboutItsTimeWhateverItsSize) {
    giveRoosters();
    TopBar* bar = takeOver(screen);
    ASSERT_NE(bar, nullptr);
    const auto shown = [&] {
        std::string digits = text(bar->getAmountLabel(TopBar::GemBar));
        // The commas must go first: std::stoi stops at the first character that is no digit and
        // would read "5,650" as 5.
        std::erase(digits, ',');
        return std::stoi(digits);
    };
    for (int gain : {600, 5000}) {
        const int from = user()->gems;
        user()->gems += gain;
        bar->showResoueceCollecting();
        // The scheduler fires a timer once a frame at most: steps shorter than a frame are
        // taken together, so the count lasts about 0.8 s.
        frames.runSeconds(0.6f);
        // Two bounds at 0.6 s show that the count is under way, more than half done but not
        // finished. The same bounds hold for 600 and 5000 gems, so the step must grow with the
        // gain.
        EXPECT_GT(shown(), from + gain / 2) << gain;
        EXPECT_LT(shown(), from + gain) << "not before its time: " << gain;
        frames.runSeconds(0.4f);
        EXPECT_EQ(shown(), from + gain) << gain;
        EXPECT_FALSE(bar->isScheduled(TopBar::kGemCounterKey)) << gain;
    }
}

TEST_F(TopBarTest, DropsJumpAndTheRefreshFlagRewritesAtOnce) {
    giveRoosters();
    TopBar* bar = takeOver(screen);
    ASSERT_NE(bar, nullptr);
    // Spending shows at the next one-second check, without icons.
    user()->gems = 20;
    // Slightly more than a second, so that the one-second check surely falls within it.
    frames.runSeconds(1.1f);
    EXPECT_EQ(text(bar->getAmountLabel(TopBar::GemBar)), "20");
    EXPECT_EQ(flyingIcons(bar, TopBar::GemBar), 0);

    // The refresh flag rewrites on the next frame and is cleared.
    user()->gold = 70;
    user()->walletChanged = true;
    frames.tick();
    EXPECT_EQ(text(bar->getAmountLabel(TopBar::GoldBar)), "70");
    EXPECT_FALSE(user()->walletChanged);
}

TEST_F(TopBarTest, CapsAndTheFullChestInventory) {
    giveRoosters();
    Galdora::WorldServices::install();
    // One above the cap in both cases: the label then shows the cap itself with a plus sign in
    // front.
    user()->gold = 10000000;
    user()->gems = 100000;
    for (int id = 1; id <= 7; ++id) {
        giveChest(id, 0);
    }
    TopBar* bar = takeOver(screen);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(text(bar->getAmountLabel(TopBar::GoldBar)), "+9,999,999");
    EXPECT_EQ(text(bar->getAmountLabel(TopBar::GemBar)), "+99,999");
    Galdora::gdLabel* chestLabel = bar->getAmountLabel(TopBar::ChestBar);
    EXPECT_EQ(text(chestLabel), "7/8");
    EXPECT_EQ(chestLabel->getActionByTag(TopBar::kChestFullActionTag), nullptr);

    // The eighth chest fills the inventory; a ninth is refused and the chest system warns.
    giveChest(8, 0);
    bar->updateUI();
    EXPECT_EQ(text(chestLabel), "8/8");
    // The refused chest sets off the warning at once. The inventory stays at eight.
    EXPECT_FALSE(chests()->addNewChest(parse(chestJson(9))));
    EXPECT_NE(chestLabel->getActionByTag(TopBar::kChestFullActionTag), nullptr);
    frames.runSeconds(2);
    EXPECT_EQ(chestLabel->getColor(), engine::Color3B::RED);

    // Opening one frees a slot: the warning stops as soon as the chest system says so.
    ASSERT_TRUE(chests()->removeChestById(8));
    // The action and its colour are reset by the removal itself, while the text is compared after
    // updateUI.
    EXPECT_EQ(chestLabel->getActionByTag(TopBar::kChestFullActionTag), nullptr);
    EXPECT_EQ(chestLabel->getColor(), engine::Color3B::WHITE);
    bar->updateUI();
    EXPECT_EQ(text(chestLabel), "7/8");

    // A capped rise does not count and a later drop is written.
    user()->gold = 20000000;
    bar->showResoueceCollecting();
    frames.runFrames(2);
    EXPECT_EQ(text(bar->getAmountLabel(TopBar::GoldBar)), "+9,999,999");
    // The player's real amount falls from 20,000,000 to 500, and the label follows within the
    // call, before a frame has run.
    user()->gold = 500;
    bar->showResoueceCollecting();
    EXPECT_EQ(text(bar->getAmountLabel(TopBar::GoldBar)), "500");
}

TEST_F(TopBarTest, TheBarsOpenTheShopAndTheChestsOnlyWhenThePlayerMay) {
    loadCatalogue();
    TopBar* bar = takeOver(screen);
    ASSERT_NE(bar, nullptr);
    // Taps gold, gems and chests in this order and returns a copy of the list, so a later call can
    // clear it without touching an earlier result.
    auto tapAll = [&] {
        opened.clear();
        for (int index : {TopBar::GoldBar, TopBar::GemBar, TopBar::ChestBar}) {
            input.tap(touchPoint(bar, index));
        }
        return opened;
    };
    EXPECT_TRUE(tapAll().empty());  // no rooster yet

    giveRoosters();
    // No gold package in the catalogue: the gold bar does nothing.
    EXPECT_EQ(tapAll(), (std::vector<std::string>{"shopScene -1 4", "chestScene"}));

    user()->setTutorialStep(3);
    EXPECT_TRUE(tapAll().empty());
    user()->setTutorialStep(0);

    bar->toggleRoosterOverlay(false);
    EXPECT_TRUE(tapAll().empty());
    bar->toggleRoosterOverlay(true);

    // On the chest screen the chest bar must not open that screen again; the gem bar still leads
    // to the shop.
    bar->setIsInChestScene(true);
    EXPECT_EQ(tapAll(), (std::vector<std::string>{"shopScene -1 4"}));
}

TEST_F(TopBarTest, TheBackButtonActsAsTheBackKeyOfItsScreen) {
    TopBar* bar = takeOver(screen);
    ASSERT_NE(bar, nullptr);
    engine::ui::Button* back = bar->getBackButton();
    ASSERT_NE(back, nullptr);
    input.tap(back->convertToWorldSpaceAR(engine::Vec2()));
    EXPECT_EQ(screen->backKeys, 1);
    // The clone does the same.
    engine::ui::Button* clone = bar->getBackButtonClone();
    ASSERT_NE(clone, nullptr);
    // The original is hidden so that the second count can come from the clone alone.
    back->setVisible(false);
    input.tap(clone->convertToWorldSpaceAR(engine::Vec2()));
    EXPECT_EQ(screen->backKeys, 2);
}

TEST_F(TopBarTest, TakingOverAScreenMovesTheOneBar) {
    TopBar* bar = takeOver(screen);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(screen->getChildByName(TopBar::kChildName), bar);
    EXPECT_EQ(bar->getLayerKind(), Galdora::LayerExtension::Overlay);
    EXPECT_TRUE(bar->isScheduled(TopBar::kOneSecondKey));

    auto* second = BackCountingScreen::create();
    scene->addChild(second);
    bar->changeParent(second, /*showXpBar=*/false, /*force=*/false, /*showShopShortcuts=*/false);
    EXPECT_EQ(bar->getParent(), second);
    EXPECT_EQ(screen->getChildByName(TopBar::kChildName), nullptr);
    EXPECT_EQ(bar->getParentLayerExtension(), second);
    EXPECT_FALSE(bar->getBarNode(TopBar::GoldBar)
                     ->getChildByTag(TopBar::kTouchTags[TopBar::GoldBar])
                     ->isVisible());

    // The screen already holds the bar: only the shortcuts and the back button change.
    bar->getBackButton()->setVisible(false);
    // The amount is changed to show what the unforced call skips: the label keeps the 100 written
    // earlier, although the player now has 999.
    user()->gold = 999;
    bar->changeParent(second, /*showXpBar=*/false, /*force=*/false, /*showShopShortcuts=*/true);
    EXPECT_TRUE(bar->getBackButton()->isVisible());
    EXPECT_EQ(text(bar->getAmountLabel(TopBar::GoldBar)), "100");

    // Purging also detaches the bar from its screen. From here on the checks go through the screen
    // and the class, no longer through the old pointer.
    TopBar::purge();
    EXPECT_EQ(second->getChildByName(TopBar::kChildName), nullptr);
    EXPECT_FALSE(TopBar::hasInstance());
}

TEST_F(TopBarTest, TheBoosterCountsDown) {
    giveRoosters();
    TopBar* bar = takeOver(screen);
    ASSERT_NE(bar, nullptr);
    frames.runSeconds(1.1f);
    EXPECT_FALSE(bar->getBoosterSign()->isVisible());
    // 3725 seconds are 3600 + 2 x 60 + 5. The hours have no leading zero here, unlike on the map's
    // live events label.
    user()->xpBoosterEnd = user()->getNowTime() + 3725;
    frames.runSeconds(1.1f);
    EXPECT_TRUE(bar->getBoosterSign()->isVisible());
    EXPECT_EQ(text(bar->getBoosterLabel()), "1:02:05");
}

}  // namespace
