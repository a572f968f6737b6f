// The shop screen: its lists from a catalogue, the category list and its buttons, the routing of
// a touched card, the jump to an item, back, and the one reload when the latest sale ends.
#include "game/shop/shops/shop_scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/services/attribution_service.h"
#include "game/shop/confirm_purchase_popup.h"
#include "game/shop/custom_shop_cell.h"
#include "game/shop/live_ops_visual_info.h"
#include "game/shop/shops/shops_test.h"

namespace {

using Galdora::CustomShopCell;
using Galdora::ShopCategory;
using Galdora::ShopScene;

// The catalogue of tests/fixtures/game/shop/shops: consumables 3001, 3002 (new) and 3003
// (hidden); packages 7001, 7003 (gems), 7002 (gold on sale until kNow + 100), 7042 (the piggy
// bank, on sale until kNow + 200), 7100 (the hidden one-time offer), 7040 (free, by advert),
// 7060 (feathers); a new weapon on sale and a new armour, which the shop never lists.
class ShopSceneTest : public shops_test::ShopsTest {
  protected:
    // The base SetUp() comes first, as it loads the request rows and starts keeping the error
    // toasts. The catalogue must be in place before a test opens the screen, because the screen's
    // lists are built from it.
    void SetUp() override {
        ShopsTest::SetUp();
        ASSERT_TRUE(shop()->initFromServer(shopFixture("shops/catalogue.json")));
        // The easter-egg game is only asked for: its opener records the call.
        Galdora::ScreenOpeners::get().easterEggScene.set([] {});
        Galdora::AttributionService::getInstance()->start();
        // Each event's name doubles as its token here, so tracked() can return readable names.
        for (const char* name : {"shop_consumables_page_view", "shop_resources_page_view"}) {
            Galdora::AnalyticsWrapper::eventTokenTable[name] = name;
        }
    }
    // Pushes the screen and runs its first two frames, then drops the opener calls made on the
    // way, so that a later takeOpenerCalls() gives just what a touch caused. Without arguments it
    // opens on the category list with no item to jump to. The result is null when no screen was
    // made, which is why the tests assert on it first.
    ShopScene* open(int itemId = -1, ShopCategory category = ShopCategory::CategoryList) {
        ShopScene* screen = push<ShopScene>(ShopScene::createScene(itemId, category));
        takeOpenerCalls();
        return screen;
    }
    // The one-time offer of package 7100, running or over.
    void offer(bool running) {
        // The expiry is an absolute time: kNow + 3600 leaves the offer an hour to run, while kNow
        // - 1 makes it end a second before the test's present.
        chests()->initSpecialOfferChest(parse(R"({"offer": {"id": 7100, "expiry": )" +
                                              std::to_string(kNow + (running ? 3600 : -1)) +
                                              R"(, "chest": )" + chestJson(90, 2, 0) + "}}"));
    }
    // The cells the table shows, row by row.
    static std::vector<CustomShopCell*> shownCells(const ShopScene* screen) {
        std::vector<CustomShopCell*> cells;
        // Just the rows that the table reports as visible are walked, from the first to the last,
        // so the result has the reading order of the screen.
        for (long row : screen->getTable()->getVisibleIndices()) {
            const engine::Node* cell = screen->getTable()->cellAtIndex(row);
            for (int column = 0; column < ShopScene::kCellsPerRow; ++column) {
                // The cells of a row are tagged with their column. A column may have no cell or a
                // hidden one, as in the last row of a list that does not fill it, and both are
                // skipped: five cards at four to a row give four cells and then one.
                auto* shown = dynamic_cast<CustomShopCell*>(cell->getChildByTag(column));
                if (shown && shown->isVisible()) {
                    cells.push_back(shown);
                }
            }
        }
        return cells;
    }
    // The item ids of the cards shown, or the categories of the buttons shown.
    static std::vector<int> shown(const ShopScene* screen) {
        std::vector<int> values;
        // A shown cell carries either a category button or an item card. The tag of whichever is
        // there gives the value, so one helper reads both kinds of page.
        for (const CustomShopCell* cell : shownCells(screen)) {
            values.push_back(cell->getCategoryButton() ? cell->getCategoryButton()->getTag()
                                                       : cell->getItemCard()->getTag());
        }
        return values;
    }
    // Finds the node to pass to buyCallback() as the touched sender, by category number or item
    // id. Look it up anew after each change of page, since it searches just the cells shown at
    // that moment.
    static engine::Node* button(const ShopScene* screen, int value) {
        for (CustomShopCell* cell : shownCells(screen)) {
            // The cast gives both branches of the conditional the common type Node*, which two
            // different pointer types would not settle by themselves.
            engine::Node* sender = cell->getCategoryButton()
                                       ? static_cast<engine::Node*>(cell->getCategoryButton())
                                       : cell->getItemCard();
            if (sender->getTag() == value) {
                return sender;
            }
        }
        // ADD_FAILURE marks the test as failed but lets it run on. The fatal macros cannot be used
        // here, because they return without a value and this function has to return a pointer.
        ADD_FAILURE() << "no card or button " << value;
        return nullptr;
    }
    static std::vector<std::string> tracked() {
        std::vector<std::string> names;
        for (const auto& event : Galdora::AttributionService::getInstance()->getEvents()) {
            names.push_back(event.token);
        }
        return names;
    }
};

TEST_F(ShopSceneTest, TheListsFollowTheCatalogueWithTheOfferOnlyWhileItRuns) {
    struct ListCase {
        const char* name;
        bool offerRunning;
        std::vector<int> specials;
    };
    const ListCase cases[] = {
        // The specials in reverse catalogue order: the offer, the piggy bank (on sale, listed
        // once), the gold on sale, the new consumable.
        {"offer running", true, {7100, 7042, 7002, 3002}},
        {"offer over", false, {7042, 7002, 3002}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The offer is set before the screen opens, so that the lists made for this screen already
        // take it into account.
        offer(c.offerRunning);
        ShopScene* screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getSpecialItems(), c.specials);
        EXPECT_EQ(screen->getConsumableItems(), (std::vector<int>{3001, 3002}));
        // The gold 7002 stays among the resources although it is also a special, whereas the piggy
        // bank 7042 and the one-time offer 7100 appear among the specials alone.
        EXPECT_EQ(screen->getResourceItems(), (std::vector<int>{7001, 7002, 7003, 7040, 7060}));
        engine::Director::getInstance()->popScene();
        // The frames let the director finish removing the popped scene before the next case pushes
        // its own.
        frames.runFrames(2);
    }
}

TEST_F(ShopSceneTest, TheCategoryListShowsSixButtonsThreeToARowAndACategoryItsCardsFourToARow) {
    ShopScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shown(screen), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // The table counts rows, not cells: six buttons at three to a row make two rows.
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), 2);
    EXPECT_FALSE(screen->getTable()->isBounceEnabled());

    screen->buyCallback(button(screen, 4));
    EXPECT_EQ(screen->getCategory(), ShopCategory::Resources);
    EXPECT_EQ(screen->getPerRow(), 4);
    EXPECT_EQ(shown(screen), (std::vector<int>{7001, 7002, 7003, 7040, 7060}));
    // Five cards at four to a row also need two rows, the second holding one card, so the row
    // count has to be rounded up.
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTable()), 2);
    EXPECT_TRUE(screen->getTable()->isBounceEnabled());
    // The exact comparison also proves that opening the category list added no tracked event of
    // its own before the resources page was entered.
    EXPECT_EQ(tracked(), (std::vector<std::string>{"shop_resources_page_view"}));
}

// A category button either opens another screen (the list stays) or shows its items.
TEST_F(ShopSceneTest, CategoryButtonsOpenTheirScreensOrShowTheirItems) {
    // A button that opens another screen leaves shownAfter at the category list, while one with
    // items of its own changes the category and calls no opener. Category 6 does both when its
    // switch is open, and still changes the category when it is closed. Category 4 has its own
    // test above.
    struct CategoryCase {
        int category;
        bool eggSwitch;
        std::vector<std::string> opened;
        ShopCategory shownAfter;
        std::vector<std::string> errorsShown;
    };
    const CategoryCase cases[] = {
        {1, false, {"shopItemsScene"}, ShopCategory::CategoryList, {}},
        {2, false, {"shopChestsScene"}, ShopCategory::CategoryList, {}},
        {3, false, {}, ShopCategory::Consumables, {}},
        {5, false, {}, ShopCategory::SpecialOffers, {}},
        {6, true, {"easterEggScene"}, ShopCategory::EasterEggs, {}},
        // Once, although the switch is read while it is closed.
        {6, false, {}, ShopCategory::EasterEggs, {"Not available yet"}},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.category) + (c.eggSwitch ? " open" : ""));
        // The whole configuration is set again for each case, so an open switch from one case
        // cannot leak into the next.
        setSwitches({{ShopScene::kEasterEggConfig, c.eggSwitch}});
        ShopScene* screen = open();
        ASSERT_NE(screen, nullptr);
        // Toasts kept while the screen was opening are dropped, so the comparison below covers the
        // touch alone.
        errors.clear();
        screen->buyCallback(button(screen, c.category));
        EXPECT_EQ(takeOpenerCalls(), c.opened);
        EXPECT_EQ(screen->getCategory(), c.shownAfter);
        EXPECT_EQ(errors, c.errorsShown);
        if (c.category == 6) {
            EXPECT_TRUE(shown(screen).empty()) << "nothing fills the easter-egg list";
        }
        engine::Director::getInstance()->popScene();
        frames.runFrames(2);
    }
}

TEST_F(ShopSceneTest, ATouchedCardOpensThePopupThatSellsIt) {
    // Each route takes two touches, the category button and then the card. A case ends either in a
    // recorded opener call or in the confirm popup, never in both. In the expected text, "object"
    // is the recorded argument that follows the opener's name.
    struct RouteCase {
        const char* name;
        int category;
        int itemId;
        bool piggyBreaking;
        bool offerRunning;
        std::vector<std::string> opened;
        bool confirmPopup;
    };
    const RouteCase cases[] = {
        {"piggy bank breaking", 5, 7042, true, true, {"piggyBankOfferPopup object"}, false},
        {"piggy bank whole", 5, 7042, false, true, {}, true},
        {"free by advert", 4, 7040, false, true, {"adDownloadPopup object"}, false},
        {"one-time offer running", 5, 7100, false, true, {"oneTimeOffer object"}, false},
        {"gold on sale", 5, 7002, false, true, {}, true},
        {"consumable", 3, 3001, false, true, {}, true},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The third value is what the two piggy bank cases differ in: a time 600 seconds ahead
        // means it is breaking, and 0 means it is whole. The same card 7042 then goes to its own
        // popup in the first case and to the normal purchase popup in the second.
        ASSERT_TRUE(piggyBank()->initFromServer(
            parse(R"({"piggyBank": [1, 10, )" + std::to_string(c.piggyBreaking ? kNow + 600 : 0) +
                  "]}")));
        offer(c.offerRunning);
        ShopScene* screen = open(-1, ShopCategory::CategoryList);
        ASSERT_NE(screen, nullptr);
        screen->buyCallback(button(screen, c.category));
        screen->buyCallback(button(screen, c.itemId));
        frames.runFrames(2);
        EXPECT_EQ(takeOpenerCalls(), c.opened);
        const auto popups = all<Galdora::ConfirmPurchasePopup>(screen);
        // The assertion is fatal because popups[0] is read next, which must not happen on an empty
        // list.
        ASSERT_EQ(popups.size(), c.confirmPopup ? 1u : 0u);
        if (c.confirmPopup) {
            EXPECT_EQ(popups[0]->getItem()->getId(), c.itemId);
            EXPECT_EQ(popups[0]->getMode(), Galdora::ConfirmPurchasePopup::AllCurrencies);
        }
        engine::Director::getInstance()->popScene();
        frames.runFrames(2);
    }
}

TEST_F(ShopSceneTest, TheOneTimeOfferAfterItsEndOpensNothing) {
    offer(true);
    ShopScene* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->buyCallback(button(screen, 5));
    // The card is fetched while the offer still runs. No frame passes between the clock's jump and
    // the touch, so the screen has no update in which to take the card away, and the touch itself
    // has to notice the end. The jump of 3601 seconds lands one second past the expiry at kNow +
    // 3600.
    engine::Node* card = button(screen, 7100);
    // The offer ends while the card is shown.
    engine::Clock::advanceSeconds(3601);
    screen->buyCallback(card);
    frames.runFrames(2);
    EXPECT_TRUE(takeOpenerCalls().empty());
    // Neither route may be taken: the offer's own popup would have shown up among the opener
    // calls, and the general purchase popup would have been found in the screen.
    EXPECT_TRUE(all<Galdora::ConfirmPurchasePopup>(screen).empty());
}

TEST_F(ShopSceneTest, BackLeavesACategoryForTheListAndThenClosesTheScreen) {
    ShopScene* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->buyCallback(button(screen, 3));
    ASSERT_EQ(screen->getCategory(), ShopCategory::Consumables);

    // The first back must undo everything the category changed: the three-to-a-row layout, the
    // buttons and the disabled bounce. The same screen object stays in the running scene.
    screen->keyBack();
    frames.runFrames(2);
    EXPECT_EQ(screen->getCategory(), ShopCategory::CategoryList);
    EXPECT_EQ(screen->getPerRow(), 3);
    EXPECT_EQ(shown(screen), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(screen->getTable()->isBounceEnabled());
    EXPECT_EQ(first<ShopScene>(), screen);

    // From the category list, back has no page left to return to and closes the scene, so no
    // ShopScene is found afterwards.
    screen->keyBack();
    frames.runFrames(2);
    EXPECT_EQ(first<ShopScene>(), nullptr);
}

// The category of the item, and on the next frame the scroll to a resource.
TEST_F(ShopSceneTest, OpeningOnAnItemShowsItsCategoryAndScrollsToAResource) {
    // A known item decides the category, overriding the one passed in. Of these cases just the
    // resource starts a scroll.
    struct JumpCase {
        int itemId;
        ShopCategory category;
        bool scrolls;
    };
    const JumpCase cases[] = {
        {7003, ShopCategory::Resources, true},
        {3001, ShopCategory::SpecialOffers, false},
        {201, ShopCategory::Cards, false},
        // No item of that id: the category asked for.
        {0, ShopCategory::CategoryList, false},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.itemId);
        ShopScene* screen = open(c.itemId, ShopCategory::CategoryList);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getCategory(), c.category);
        // The scroll starts a frame after opening, which the two frames run by push() cover. The
        // check asks whether the table is still moving, so running many more frames first could
        // let the scroll finish and break it.
        EXPECT_EQ(screen->getTable()->isAutoScrolling(), c.scrolls);
        engine::Director::getInstance()->popScene();
        frames.runFrames(2);
    }
}

TEST_F(ShopSceneTest, TheJumpOffsetCountsTheRowsBelowTheItem) {
    struct OffsetCase {
        int count;
        int index;
        float offset;
    };
    // Rows of 4, 120 high.
    const OffsetCase cases[] = {
        {5, 0, 25},   {5, 4, 145},   {12, 0, -215}, {12, 5, 25},
        {12, 1, -95}, {12, 11, 145}, {4, 3, 145},
    };
    // The expected offsets all fit 145 - 120 * ((count - index) / 4) with whole-number division,
    // so the count starts at the item itself. For 12 items, index 0 gives 12 / 4 = 3 and 145 - 360
    // = -215, index 1 gives 11 / 4 = 2 and -95, index 5 gives 7 / 4 = 1 and 25, and index 11 gives
    // 0 and 145.
    for (const OffsetCase& c : cases) {
        EXPECT_FLOAT_EQ(ShopScene::getJumpOffset(c.count, c.index, 4, 120), c.offset)
            << c.count << " " << c.index;
    }
}

TEST_F(ShopSceneTest, OnlyTheEndOfTheLatestSaleReloadsTheTableAndOnlyOnce) {
    ShopScene* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->getSaleRunning());
    // Of the two sales listed in the shop, the gold's ends at kNow + 100 and the piggy bank's at
    // kNow + 200; the screen keeps the later one.
    EXPECT_EQ(screen->getSaleEnd(), kNow + 200);
    // Opening the screen may load the table too, so later counts are compared with this starting
    // value and not with zero.
    const int reloads = screen->getReloadCount();

    // The gold's sale ends first: no reload.
    runSeconds(150);
    EXPECT_EQ(screen->getReloadCount(), reloads);
    // The clock now stands at kNow + 210, past the latest end. That reload also clears the running
    // flag, which keeps the next 30 seconds from causing another.
    runSeconds(60);
    EXPECT_EQ(screen->getReloadCount(), reloads + 1);
    EXPECT_FALSE(screen->getSaleRunning());
    runSeconds(30);
    EXPECT_EQ(screen->getReloadCount(), reloads + 1);
}

TEST_F(ShopSceneTest, WithNoSaleAtOpeningTheTableIsNeverReloadedForASale) {
    // Set before opening, this time lies past both sale ends, so the screen starts with no sale to
    // wait for.
    engine::Clock::setFixedSeconds(kNow + 1000);
    ShopScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->getSaleRunning());
    const int reloads = screen->getReloadCount();
    runSeconds(5);
    EXPECT_EQ(screen->getReloadCount(), reloads);
}

TEST_F(ShopSceneTest, WithTheShopSwitchClosedNoScreenIsMade) {
    setSwitches({{ShopScene::kAccessConfig, false}});
    errors.clear();
    // createScene() is called directly because open() goes through push(), which counts a null
    // scene as a failure.
    EXPECT_EQ(ShopScene::createScene(0, ShopCategory::CategoryList), nullptr);
    EXPECT_EQ(errors, (std::vector<std::string>{"Not available yet"}));
}

TEST_F(ShopSceneTest, TheShopOpenerPushesTheScreenAtItsCategory) {
    // The second argument is the category as a plain number, the same 3 that tags the consumables
    // button. The opener pushes the scene itself, so the test just runs the frames that push()
    // would have run.
    Galdora::ScreenOpeners::get().shopScene(-1, 3);
    frames.runFrames(2);
    ShopScene* screen = first<ShopScene>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getCategory(), ShopCategory::Consumables);
    EXPECT_EQ(shown(screen), (std::vector<int>{3001, 3002}));
}

// The resources offer's badge shows on the resources and the special offers, and only while
// that live event runs.
TEST_F(ShopSceneTest, TheResourcesOfferBadgeShowsOnResourcesAndSpecialOffers) {
    // The event's window began 10 seconds ago and lasts another 100, so it runs for the whole
    // test.
    liveOps()->init(parse(R"({"data": {"liveOpsList": [{"type": 5, "value": 30, "date": [)" +
                          std::to_string(kNow - 10) + ", " + std::to_string(kNow + 100) + "]}]}}"));
    ShopScene* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLiveOpBadge(), nullptr);
    screen->buyCallback(button(screen, 4));
    Galdora::LiveOpsVisualInfo* badge = screen->getLiveOpBadge();
    ASSERT_NE(badge, nullptr);
    screen->keyBack();
    screen->buyCallback(button(screen, 5));
    EXPECT_NE(screen->getLiveOpBadge(), nullptr);
    screen->keyBack();
    EXPECT_EQ(screen->getLiveOpBadge(), nullptr);
    // Clearing the pointer is not enough: the badge node must also be gone from the screen, or
    // badges would pile up with every visit to a category.
    EXPECT_TRUE(all<Galdora::LiveOpsVisualInfo>(screen).empty());
}

TEST_F(ShopSceneTest, DuringTheTutorialTheChestsButtonIsHandedToItsStep) {
    std::vector<int> started;
    // The reference keeps the handed node alive until the checks below, whatever the screen does
    // with it in the meantime.
    engine::RefPtr<engine::Node> lifted;
    Galdora::ScreenOpeners::get().tutorialStep.set(
        [&](Galdora::LayerExtension*, int step, engine::Node* node) {
            started.push_back(step);
            lifted = node;
        });
    user()->tutorialStep = 21;
    ShopScene* screen = open();
    ASSERT_NE(screen, nullptr);
    // The step must be started exactly once, although the screen has already run two frames by
    // now.
    EXPECT_EQ(started, (std::vector<int>{ShopScene::kTutorialStep}));
    // What the step receives is the whole cell, not just the button in it; tag 2 is the category
    // that opens the chests screen.
    auto* cell = dynamic_cast<CustomShopCell*>(lifted.get());
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->getCategoryButton(), nullptr);
    EXPECT_EQ(cell->getCategoryButton()->getTag(), 2);
    EXPECT_EQ(cell->getPosition(), engine::Vec2(37.13f, 135.83f));
    EXPECT_FLOAT_EQ(cell->getScale(), 1.04f);
}

}  // namespace
