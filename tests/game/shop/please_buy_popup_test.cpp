// The not-enough-currency popup: the packages it offers, buying one with gems or real money,
// and when it hands control back to its opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/node_query.h"
#include "engine/ui/list_view.h"
#include "game/core/services/platform_bridge.h"
#include "game/shop/custom_shop_cell.h"
#include "game/shop/please_buy_popup.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/purchase_test.h"

namespace {

using Galdora::Currency;
using Galdora::PlatformBridge;
using Galdora::PleaseBuyPopup;
using Galdora::PleaseBuyPopupType;
using purchase_test::ShopPurchaseTest;
using screen_test::Reply;
using screen_test::Type;

// Opens the popup over the shop purchase fixture and records what reaches its done action. Tests
// choose a card with buy(), let scripted server replies arrive with deliver(), and run frames so
// the popup can react and close.
class PleaseBuyTest : public ShopPurchaseTest {
  protected:
    void TearDown() override {
        // Released before the base teardown, so the popup is not kept alive past the fixture it
        // was opened in.
        kept = nullptr;
        ShopPurchaseTest::TearDown();
    }
    // Opens the popup on the test screen; its done action counts its calls and keeps the sender.
    PleaseBuyPopup* open(PleaseBuyPopupType type, engine::Ref* sender = nullptr) {
        // The sender decides what the done action receives: the opener if one is given, the popup
        // itself if it is null. The action captures this fixture, so it must not run after the
        // test.
        PleaseBuyPopup* popup = PleaseBuyPopup::create(
            type,
            [this](engine::Ref* target, engine::ui::Widget::TouchEventType event) {
                doneSenders.push_back(target);
                EXPECT_EQ(event, engine::ui::Widget::TouchEventType::ENDED);
            },
            sender);
        if (popup) {
            kept = popup;
            root->pushPopup(popup);
            frames.runFrames(40);
        }
        return popup;
    }
    // Touches the card of the package.
    static void buy(PleaseBuyPopup* popup, int packageId) {
        for (Galdora::CustomShopCell* cell : popup->getCells()) {
            if (cell->getItemCard()->getTag() == packageId) {
                // Calls the popup's handler directly instead of sending a touch, so a card
                // scrolled out of view in the list can be bought too.
                popup->confirmCallback(cell->getItemCard());
                return;
            }
        }
        // Records a failure without stopping the test; otherwise a wrong package id would look
        // like a purchase that had no effect.
        ADD_FAILURE() << "no card for package " << packageId;
    }
    // Searches the scene instead of following a pointer, so it stays valid after the popup is
    // gone. It finds any popup of this class, so a test that opens several must remove the earlier
    // ones.
    bool isOpen() const { return !engine::NodeQuery::findAllOf<PleaseBuyPopup>(scene).empty(); }
    static std::vector<int> cardIds(const PleaseBuyPopup* popup) {
        std::vector<int> ids;
        for (const Galdora::CustomShopCell* cell : popup->getCells()) {
            ids.push_back(cell->getItemCard()->getTag());
        }
        return ids;
    }

    // Raw pointers, compared for identity and not followed. An empty list means that the done
    // action never ran.
    std::vector<engine::Ref*> doneSenders;
    // The popup opened last, alive after it closed.
    engine::RefPtr<PleaseBuyPopup> kept;
};

TEST(PleaseBuyFrameTest, RoomForAtMostFourCardsAndNeverBelow190) {
    // A card takes 100 and the frame adds 22: 3 * 100 + 22 = 322. One card would give 122, which
    // is raised to 190, and from five packages on the width stays at that of four, 422.
    const std::vector<std::pair<size_t, float>> widths = {{0, 190}, {1, 190}, {2, 222}, {3, 322},
                                                          {4, 422}, {5, 422}, {9, 422}};
    for (const auto& [packages, width] : widths) {
        EXPECT_FLOAT_EQ(PleaseBuyPopup::frameWidthFor(packages), width) << packages;
    }
}

TEST_F(PleaseBuyTest, GoldPackagesAreCardsInARowAndAHiddenOneKeepsItsRoom) {
    PleaseBuyPopup* popup = open(PleaseBuyPopupType::GoldMissing);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(cardIds(popup), (std::vector<int>{30006, 30007})) << "30008 is not visible";
    // 322 is the width for three packages although two cards are shown; counting the cards alone
    // would give 222.
    EXPECT_FLOAT_EQ(popup->getContentNode()->getContentSize().width, 322);
    EXPECT_TRUE(engine::NodeQuery::findAllOf<engine::ui::ListView>(popup).empty());
    EXPECT_TRUE(showsText(popup, "You need more gold"));
}

TEST_F(PleaseBuyTest, MoreThanFourGemPackagesScrollInAList) {
    PleaseBuyPopup* popup = open(PleaseBuyPopupType::GemsMissing);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getCells().size(), 6u);
    // Six packages keep the width of four, so the cards have to scroll; the row of gold cards
    // above needs no list.
    EXPECT_FLOAT_EQ(popup->getContentNode()->getContentSize().width, 422);
    const auto lists = engine::NodeQuery::findAllOf<engine::ui::ListView>(popup);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->getItems().size(), 6u);
}

TEST_F(PleaseBuyTest, NoPackageOfTheKindNoPopup) {
    EXPECT_EQ(PleaseBuyPopup::create(static_cast<PleaseBuyPopupType>(2), nullptr), nullptr);
    // The catalogue without its gold packages.
    rapidjson::Document catalogue = fixture("shop/purchases/catalogue.json");
    rapidjson::Value& packages = catalogue["data"]["packages"];
    // Erase returns the position after the removed element, so the iterator moves on only when
    // nothing was erased. The end is read again on each pass because erasing shrinks the array.
    for (auto it = packages.Begin(); it != packages.End();) {
        it = (*it)["t"][1].GetInt() == PleaseBuyPopup::kGoldPackageSubType ? packages.Erase(it)
                                                                           : it + 1;
    }
    ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(catalogue));
    EXPECT_EQ(PleaseBuyPopup::create(PleaseBuyPopupType::GoldMissing, nullptr), nullptr);
}

TEST_F(PleaseBuyTest, AGoldPackageBoughtWithGemsHandsBackToTheOpener) {
    // The reply carries the wallet after the purchase, 40 gems and 1100 gold; the gold checked
    // below comes from it.
    script(Type::POST, kBuyPath, Reply::of(200, walletReply(40, 1100)));
    engine::RefPtr<engine::Node> opener = engine::Node::create();
    PleaseBuyPopup* popup = open(PleaseBuyPopupType::GoldMissing, opener.get());
    ASSERT_NE(popup, nullptr);
    buy(popup, 30006);
    deliver();
    EXPECT_EQ(sentTo(kBuyPath), std::vector<std::string>{R"({"itemID":30006,"currency":2})"});
    EXPECT_EQ(popup->getChosenCurrency(), Currency::Gem);
    EXPECT_EQ(user()->gold, 1100);
    // Checked before any closing frames run: the opener gets control back when the reply arrives,
    // while the popup closes over the frames that follow.
    EXPECT_EQ(doneSenders, std::vector<engine::Ref*>{opener.get()});
    EXPECT_TRUE(trackedNames().empty()) << "the shortfall popup reports no gold package event";
    frames.runFrames(60);
    EXPECT_FALSE(isOpen());
}

TEST_F(PleaseBuyTest, AFailedPurchaseKeepsThePopupAndCallsNobody) {
    // Covers a server that answers with an error and a request that gets no answer. In both cases
    // the wallet must stay at its starting 50 gems and 100 gold.
    for (const Reply& failure :
         {Reply::of(500, R"({"msg":"NETWORK_INTERNAL"})"), Reply::failure("timed out")}) {
        script(Type::POST, kBuyPath, failure);
        PleaseBuyPopup* popup = open(PleaseBuyPopupType::GoldMissing);
        ASSERT_NE(popup, nullptr);
        buy(popup, 30007);
        deliver();
        frames.runFrames(60);
        EXPECT_TRUE(isOpen());
        EXPECT_TRUE(doneSenders.empty());
        EXPECT_EQ(user()->gems, 50);
        EXPECT_EQ(user()->gold, 100);
        EXPECT_FALSE(user()->purchaseDone);
        // Takes the popup off before the next round; if it stayed, isOpen() could find this one
        // instead of the one opened next.
        popup->pop();
        frames.tick();
    }
}

TEST_F(PleaseBuyTest, ClosingCallsNoDoneAction) {
    PleaseBuyPopup* popup = open(PleaseBuyPopupType::GemsMissing);
    ASSERT_NE(popup, nullptr);
    popup->popThis();
    frames.runFrames(60);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(doneSenders.empty());
}

// A gem package paid with real money: the popup waits for the store to finish its product.
class PleaseBuyRealMoneyTest : public PleaseBuyTest {
  protected:
    void SetUp() override {
        PleaseBuyTest::SetUp();
        // The check comes before the store's purchase flow, the confirmation after the store has
        // sold the product. The confirmation brings the wallet to 100 gems, up from 50, which is
        // how a test tells that it went through.
        script(Type::POST, kCheckPath, Reply::of(200, R"({"msg":"OK","data":{"sku":"gems_1"}})"));
        script(Type::POST, kConfirmPath, Reply::of(200, walletReply(100, 100)));
        for (const char* sku : {"gems_1", "gems_2", "gems_3", "gems_4", "gems_5"}) {
            storeDetails(sku);
        }
    }
    // The store sells and consumes the product; the server confirms it in between.
    void storeFinishes(const std::string& sku, const std::string& order) {
        // The order matters: delivering the confirmation between the two store reports is what
        // makes the purchase count. A consumption without it completes nothing, as the stale flag
        // test shows.
        PlatformBridge::purchaseCompleted(sku, order, "token-" + order);
        deliver();
        PlatformBridge::consumptionCompleted(sku, order);
    }
};

TEST_F(PleaseBuyRealMoneyTest, CompletesWhenItsOwnProductIsConsumed) {
    PleaseBuyPopup* popup = open(PleaseBuyPopupType::GemsMissing);
    ASSERT_NE(popup, nullptr);
    buy(popup, 30001);
    deliver();
    EXPECT_EQ(popup->getChosenCurrency(), Currency::RealMoney);
    EXPECT_EQ(hostCalls("beginPurchaseFlow"), std::vector<std::string>{"gems_1"});
    frames.runFrames(10);
    EXPECT_TRUE(doneSenders.empty()) << "nothing is bought yet";

    storeFinishes("gems_1", "1");
    // A single frame is enough for the popup to see the finished product and call the done action,
    // and the purchase-done flag is down again afterwards.
    frames.tick();
    EXPECT_EQ(user()->gems, 100);
    EXPECT_EQ(doneSenders, std::vector<engine::Ref*>{popup});
    EXPECT_FALSE(user()->purchaseDone);
    frames.tick();
    EXPECT_FALSE(isOpen()) << "removed at once";
}

TEST_F(PleaseBuyRealMoneyTest, AStaleFlagFromAGoldPackageCompletesNothing) {
    // A gold package bought with gems a moment ago left the store-purchase-done flag set.
    Galdora::PurchaseManager::getInstance()->shopItemPurchased(item(30006), 1);
    // Guards the premise: if the flag were not set here, the checks that nothing completes would
    // prove nothing.
    ASSERT_TRUE(user()->purchaseDone);
    PleaseBuyPopup* popup = open(PleaseBuyPopupType::GemsMissing);
    ASSERT_NE(popup, nullptr);
    buy(popup, 30002);
    frames.runFrames(30);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(doneSenders.empty());

    // A gold package bought elsewhere sets the flag again, and the store reports a consumption
    // of this very product that nobody confirmed: still nothing bought here.
    Galdora::PurchaseManager::getInstance()->shopItemPurchased(item(30007), 1);
    // Both signals are present, the flag and the right product, yet the confirmation is missing,
    // so the popup has to go on waiting.
    PlatformBridge::consumptionCompleted("gems_2", "old");
    frames.runFrames(5);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(doneSenders.empty());

    // Another gem package finished elsewhere (an older purchase the store delivers again).
    storeFinishes("gems_3", "9");
    frames.runFrames(5);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(doneSenders.empty());

    storeFinishes("gems_2", "10");
    frames.runFrames(2);
    // Exactly one call: none of the earlier signals was stored up and answered late.
    EXPECT_EQ(doneSenders.size(), 1u);
    EXPECT_FALSE(isOpen());
}

TEST_F(PleaseBuyRealMoneyTest, AStoreThatNeverFinishesLeavesThePopupWaiting) {
    // Takes the place of the successful confirmation scripted in SetUp, so the store reports a
    // sale that the server does not confirm.
    script(Type::POST, kConfirmPath, Reply::of(500, R"({"msg":"NETWORK_INTERNAL"})"));
    PleaseBuyPopup* popup = open(PleaseBuyPopupType::GemsMissing);
    ASSERT_NE(popup, nullptr);
    buy(popup, 30001);
    deliver();
    PlatformBridge::purchaseCompleted("gems_1", "1", "token-1");
    deliver();
    frames.runFrames(30);
    // Consumption is not requested until the server has confirmed. The popup therefore never sees
    // its product finished, stays open and leaves the gems at 50.
    EXPECT_TRUE(hostCalls("startConsumptionFlow").empty()) << "an unconfirmed product stays";
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(doneSenders.empty());
    EXPECT_EQ(user()->gems, 50);
}

}  // namespace
