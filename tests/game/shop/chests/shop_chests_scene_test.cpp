/*
 * Runs the chest shop against scripted list replies and checks its rows, its sale prices, its
 * refreshes and the purchase request. The tests script the list before opening the shop, because
 * the shop asks for it on entering and fills its rows from the answer. Time-limited offers are
 * tested by letting the fixed clock run past their end, and purchases by tapping through the
 * confirm popup. The sent requests, compared in order, show both that a call was made and that no
 * extra one was.
 */
#include "game/shop/chests/shop_chests_scene.h"

#include <gtest/gtest.h>

#include "engine/ui/layout.h"
#include "game/shop/chests/chest_screens_test.h"
#include "game/shop/purchase_button.h"

namespace {

using Galdora::ChestOpenConfirmPopup;
using Galdora::ChestVisual;
using Galdora::LiveOpsType;
using Galdora::ShopChestsScene;

constexpr int64_t kShopChestsSceneNow = 1500000;  // the fixed clock of the setting
// The query is part of the match: a list request with another level would find no scripted reply
// and stay held.
const char* const kListPath = "/shop/chest?level=10";

// Builds the shop's server answers and opens the shop on the shared chest setting.
class ShopChestsSceneTest : public chest_test::ChestScreensTest {
  protected:
    // A chest for sale at 300 gems, 20 percent off until five seconds from now.
    static std::string saleChest(int id) {
        // The four numbers are the price, the percentage off, and the start and end of the offer.
        // While it runs the price is 300 less 20 percent, which is 240; from the sixth second on
        // it is 300 again.
        return chestJson(id, 8, 0,
                         R"("priceInGemInfo": [300, 20, )" +
                             std::to_string(kShopChestsSceneNow - 100) + ", " +
                             std::to_string(kShopChestsSceneNow + 5) + "]");
    }
    static std::string listReply(const std::vector<std::string>& chestObjects) {
        std::string list;
        for (const auto& chest : chestObjects) {
            // The separator goes before each chest but the first, so an empty list still gives
            // valid JSON with an empty data array.
            list += (list.empty() ? "" : ", ") + chest;
        }
        return R"({"msg": "OK", "data": [)" + list + "]}";
    }
    void answerList(const std::vector<std::string>& chestObjects) {
        answer(engine::HttpRequest::Type::GET, kListPath, listReply(chestObjects));
    }
    ShopChestsScene* openShop() {
        engine::Scene* shopScene = ShopChestsScene::createScene();
        EXPECT_NE(shopScene, nullptr);
        if (!shopScene) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(shopScene);
        // These frames let the scene enter, the list request go out and its scripted answer fill
        // the rows. Without a scripted answer the shop comes back with its request still pending.
        frames.runFrames(3);
        return dynamic_cast<ShopChestsScene*>(shopScene->getChildren().front());
    }
    static std::vector<int> rowSizes(const ShopChestsScene* shop) {
        std::vector<int> sizes;
        for (const engine::ui::Widget* row : shop->getList()->getItems()) {
            // Counts the chests in each row, so {3, 1} stands for one full row and one with a
            // single chest.
            sizes.push_back(static_cast<int>(all<ChestVisual>(row).size()));
        }
        return sizes;
    }
};

TEST_F(ShopChestsSceneTest, ChestsThatReadAreShownThreeToARow) {
    // The third object carries only a type and a level and is dropped. The four others close up,
    // so the gap in the answer leaves no gap in a row.
    answerList({saleChest(1), saleChest(2), R"({"type": 8, "level": 2})", saleChest(3),
                saleChest(4)});
    ShopChestsScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{kListPath}));
    ASSERT_EQ(shop->getChests().size(), 4u);
    EXPECT_EQ(rowSizes(shop), (std::vector<int>{3, 1}));
    const auto& visuals = shop->getVisuals();
    const float width = visuals[0]->getContentSize().width;
    // Positions are relative to the row: chests stand one visual width plus 10 apart, and the
    // fourth starts again at the first one's place because it opens a new row.
    EXPECT_EQ(visuals[0]->getPosition(), engine::Vec2(90, 125));
    EXPECT_EQ(visuals[1]->getPosition(), engine::Vec2(90 + width + 10, 125));
    EXPECT_EQ(visuals[3]->getPosition(), engine::Vec2(90, 125));
    EXPECT_TRUE(visuals[0]->getIsForShop());
}

TEST_F(ShopChestsSceneTest, WhenTheSaleEndsTheListIsAskedForAgainAndRefilledOnce) {
    // The live sale is given the same end as the chests' own offer, so both run out together
    // during the test.
    ASSERT_TRUE(liveOps()->setLiveOpsData(LiveOpsType::ChestSale, 20, kShopChestsSceneNow - 100,
                                          kShopChestsSceneNow + 5));
    answerList({saleChest(1), saleChest(2)});
    ShopChestsScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(rowSizes(shop), (std::vector<int>{2}));

    // The list is asked for once more and refilled from the new answer.
    answerList({saleChest(1)});
    // Seven seconds go two past the end of the sale. The exact list of two requests then shows
    // that the refresh happens once and is not repeated on each later tick.
    runSeconds(7);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{kListPath, kListPath}));
    EXPECT_EQ(shop->getChests().size(), 1u);
    EXPECT_EQ(rowSizes(shop), (std::vector<int>{1}));
}

TEST_F(ShopChestsSceneTest, EnteringAgainRefillsTheListWithoutShowingAChestTwice) {
    answerList({saleChest(1), saleChest(2)});
    ShopChestsScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    auto* director = engine::Director::getInstance();
    // Another scene on top makes the shop leave the stage while it stays alive, so popping it
    // enters the same shop object a second time.
    director->pushScene(engine::Scene::create());
    frames.runFrames(2);
    // The first scripted answer has been used by now; the second entry needs one of its own to
    // refill from.
    answerList({saleChest(1), saleChest(2)});
    director->popScene();
    frames.runFrames(3);
    EXPECT_EQ(http->sent().size(), 2u);
    // The same two chests come back, so a refill that added to the old rows would show four.
    EXPECT_EQ(rowSizes(shop), (std::vector<int>{2}));
    EXPECT_EQ(shop->getChests().size(), 2u);
}

TEST_F(ShopChestsSceneTest, ASaleShowsTheCutPriceAndBadgeUntilItEnds) {
    ASSERT_TRUE(liveOps()->setLiveOpsData(LiveOpsType::ChestSale, 20, kShopChestsSceneNow - 100,
                                          kShopChestsSceneNow + 5));
    // The badge's sheet, which the chest shop loads.
    Galdora::GameHelpers::addLocalizedSpriteFrames("ShopScene");
    Galdora::Chest chest;
    ASSERT_TRUE(chest.init(parse(saleChest(7)), 0));
    // The visual is built directly on a plain layer here, without the shop around it, so the
    // change of price below is the visual's own doing and not a list refresh.
    auto* base = Galdora::LayerExtension::create();
    scene->addChild(base);
    ChestVisual* visual = ChestVisual::create(base, &chest);
    ASSERT_NE(visual, nullptr);
    base->addChild(visual);
    frames.runFrames(1);
    ASSERT_TRUE(visual->getOnSale());
    EXPECT_EQ(text(visual->getPricePair()->getMainLabel()), "240");
    EXPECT_EQ(text(visual->getPricePair()->getOffLabel()), "300");
    EXPECT_TRUE(visual->getSaleBadge()->isVisible());
    const auto badgeLabels = all<Galdora::gdLabel>(visual->getSaleBadge());
    ASSERT_EQ(badgeLabels.size(), 1u);
    EXPECT_EQ(text(badgeLabels[0]), "%20");

    // One second past the end is enough for the same visual to go back to the full price: the
    // struck-off price label is gone, while the badge stays in place and is only hidden.
    runSeconds(6);
    EXPECT_FALSE(visual->getOnSale());
    EXPECT_EQ(text(visual->getPricePair()->getMainLabel()), "300");
    EXPECT_EQ(visual->getPricePair()->getOffLabel(), nullptr);
    EXPECT_FALSE(visual->getSaleBadge()->isVisible());
}

TEST_F(ShopChestsSceneTest, AChestShownForTheSalePriceCanBeBoughtWithJustThat) {
    ASSERT_TRUE(liveOps()->setLiveOpsData(LiveOpsType::ChestSale, 20, kShopChestsSceneNow - 100,
                                          kShopChestsSceneNow + 500));
    // 250 gems lie between the sale price of 240 and the full price of 300, so the purchase goes
    // through only if the wallet is measured against the sale price.
    user()->gems = 250;
    answerList({saleChest(5)});
    ShopChestsScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->getVisuals().size(), 1u);
    tap(shop->getVisuals()[0]->getButton());
    frames.runFrames(30);
    ChestOpenConfirmPopup* popup = first<ChestOpenConfirmPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getShownPrice(), 240);
    tap(popup->getActionButton());
    // The request names only the chest; the price shown is not sent along.
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{kListPath,
                                                        R"(/shop/buychest {"chestId":5})"}));
}

// The tutorial's shop road: step 23 on the first chest, 24 on the popup's button, and the
// purchase goes out only when step 25 ends.
TEST_F(ShopChestsSceneTest, TheTutorialBuysTheChestWhenItsLastStepEnds) {
    // The step has to be set before the shop opens, since the shop moves on to step 23 as it shows
    // its chests.
    user()->tutorialStep = 22;
    answerList({saleChest(5)});
    ShopChestsScene* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].step, 23);
    EXPECT_EQ(steps[0].node.get(), shop->getVisuals().front());

    tap(shop->getVisuals().front()->getButton());
    frames.runFrames(30);
    ChestOpenConfirmPopup* popup = first<ChestOpenConfirmPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1].step, 24);
    EXPECT_EQ(steps[1].node.get(), popup->getActionButton());

    tap(popup->getActionButton());
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2].step, 25);
    // Pressing the button has started step 25 but sent nothing yet: the list request is still the
    // only one.
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{kListPath}));
    // The recording opener never ends a step, so the test does it here, and the purchase held back
    // by the popup is sent.
    steps[2].onClose(25);
    EXPECT_EQ(sentRequests(), (std::vector<std::string>{kListPath,
                                                        R"(/shop/buychest {"chestId":5})"}));
}

}  // namespace
