// Real-money purchases through the background node: the game server's check, the store's
// purchase, the confirmation with its retries, the consumption and the goods.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/app/background_node_test.h"
#include "game/core/screens/error_cache.h"
#include "game/core/services/analytics_service.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/core/services/platform_bridge.h"

namespace {

using background_test::BackgroundTest;
using Galdora::AttributionEvent;
using Galdora::PlatformBridge;
using screen_test::Reply;
using screen_test::Type;

constexpr const char* kCheckPath = "/shop/package/check";
constexpr const char* kConfirmPath = "/shop/package/confirm";
constexpr const char* kConfirmed = R"({"msg":"OK","data":{"wallet":[525,1800,3,2,1]}})";

// The fixture catalogue, a store whose details the test hands over, and the purchase events
// tracked under their own names.
class PurchaseTest : public BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        ASSERT_TRUE(
            Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
        for (const char* name : {"buy_gem", "buy_gold", "buy_package", "purchase_gem2",
                                 "specialOffer_purchase", "piggy_bank_purchase"}) {
            Galdora::AnalyticsWrapper::eventTokenTable[name] = name;
        }
        Galdora::AttributionService::getInstance()->start();
        Galdora::AnalyticsService::getInstance()->initialize("key", "secret");
        script(Type::POST, kCheckPath,
               Reply::of(200, R"({"msg":"OK","data":{"sku":"gems_medium"}})"));
        script(Type::POST, kConfirmPath, Reply::of(200, kConfirmed));
    }
    static void storeDetails(const std::string& sku, int64_t micros = 4990000,
                             const std::string& currency = "USD") {
        PlatformBridge::skuInformationResponse(
            R"({"productId":")" + sku + R"(","price":"$4.99","price_amount_micros":)" +
            std::to_string(micros) + R"(,"price_currency_code":")" + currency + "\"}");
    }
    static std::vector<AttributionEvent> tracked() {
        return Galdora::AttributionService::getInstance()->getEvents();
    }
    bool progressShown() const { return node->getPurchaseProgressSprite()->isVisible(); }
    std::string pendingSku() const {
        const Galdora::ShopItemBase* item = node->getPendingPurchaseItem();
        return item ? item->getSku() : "";
    }
    // Bought from the store and confirmed: the consumption is what is left.
    void buyAndConfirm(const std::string& sku) {
        storeDetails(sku);
        PlatformBridge::purchaseCompleted(sku, "order-1", "token-1");
        deliver();
    }
};

TEST_F(PurchaseTest, AWholePurchaseFromCheckToGoods) {
    storeDetails("gems_medium");
    Galdora::PurchaseManager::getInstance()->startPurchase("gems_medium");
    deliver();
    EXPECT_EQ(sentTo(kCheckPath),
              std::vector<std::string>{R"({"ItemId":30002,"Market":128,"ClientVersion":7})"});
    EXPECT_EQ(hostCalls("beginPurchaseFlow"), std::vector<std::string>{"gems_medium"});

    PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
    EXPECT_TRUE(progressShown());
    deliver();
    EXPECT_EQ(sentTo(kConfirmPath),
              std::vector<std::string>{R"({"itemID":30002,"count":1,"market":128,)"
                                       R"("amount":4990000,"currency":"USD",)"
                                       R"("orderId":"order-1","token":"token-1"})"});
    EXPECT_EQ(hostCalls("startConsumptionFlow"), std::vector<std::string>{"gems_medium"});
    EXPECT_EQ(user()->gems, 525) << "the base reply handler applied the wallet";
    EXPECT_EQ(node->getPendingRequestCount(), 0u);
    EXPECT_FALSE(user()->purchaseDone);
    EXPECT_TRUE(progressShown());

    PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    EXPECT_TRUE(user()->purchaseDone);
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(node->getPendingPurchaseItem(), nullptr);
    EXPECT_EQ(tracked(), (std::vector<AttributionEvent>{
                             {"buy_gem", AttributionEvent::Revenue{4.99, "USD"}},
                             {"purchase_gem2", std::nullopt},
                         }));
    EXPECT_EQ(Galdora::AnalyticsService::getInstance()->getBusinessEvents(),
              (std::vector<Galdora::BusinessEvent>{{"USD", 499, "shop", "gems_medium", "shop"}}));

    frames.tick();
    EXPECT_EQ(toasts(), std::vector<std::string>{"info: Item bought"});
    frames.runSeconds(60);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
}

TEST_F(PurchaseTest, TheIranianEditionConfirmsTheWholeFinalPrice) {
    ServicesTest::loadOptions("en", "iran");
    ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
    PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
    deliver();
    EXPECT_EQ(
        sentTo(kConfirmPath),
        std::vector<std::string>{R"({"itemID":30002,"count":1,"market":128,"amount":4,)"
                                 R"("currency":"IRR","orderId":"order-1","token":"token-1"})"});
}

TEST_F(PurchaseTest, WithoutStoreDetailsTheConfirmationWaitsForTheFirstRetryAfterThem) {
    PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
    deliver();
    EXPECT_TRUE(sentTo(kConfirmPath).empty());
    EXPECT_TRUE(progressShown());

    frames.runSeconds(15);
    storeDetails("gems_medium");
    frames.runSeconds(4.8f);
    EXPECT_TRUE(sentTo(kConfirmPath).empty());
    frames.runSeconds(0.4f);
    deliver();
    ASSERT_EQ(sentTo(kConfirmPath).size(), 1u);
    EXPECT_NE(sentTo(kConfirmPath)[0].find(R"("amount":4990000)"), std::string::npos);
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u);
    frames.runSeconds(60);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
}

TEST_F(PurchaseTest, ARefusedConfirmationIsRetriedEveryIntervalUntilAccepted) {
    script(Type::POST, kConfirmPath, Reply::of(500, "{}"));
    buyAndConfirm("gems_medium");
    ASSERT_EQ(sentTo(kConfirmPath).size(), 1u);
    frames.runFrames(2);
    EXPECT_EQ(toasts().back(), "error: Purchase not confirmed yet");
    EXPECT_TRUE(progressShown());

    frames.runSeconds(19.8f);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
    script(Type::POST, kConfirmPath, Reply::of(200, kConfirmed));
    frames.runSeconds(0.4f);
    deliver();
    EXPECT_EQ(sentTo(kConfirmPath).size(), 2u);
    EXPECT_EQ(sentTo(kConfirmPath)[0], sentTo(kConfirmPath)[1]);
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u);
    frames.runSeconds(60);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 2u);

    // The refused request went to the error log without the store's secrets.
    const auto& records = Galdora::ErrorCache::getInstance()->getQueue();
    ASSERT_EQ(records.size(), 1u);
    const std::string& body = records.front().data.requestBody;
    EXPECT_EQ(body.find("token-1"), std::string::npos) << body;
    EXPECT_EQ(body.find("order-1"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("itemID":30002)"), std::string::npos) << body;
}

TEST_F(PurchaseTest, ALogOutReplyEndsTheRequestSoTheNextPurchaseIsConfirmed) {
    login();
    script(Type::POST, kConfirmPath, Reply::of(200, R"({"msg":"LOGOUT"})"));
    buyAndConfirm("gems_medium");
    ASSERT_EQ(sentTo(kConfirmPath).size(), 1u);
    EXPECT_EQ(node->getPendingRequestCount(), 0u) << "the log-out ended the request";

    login();
    script(Type::POST, kConfirmPath, Reply::of(200, kConfirmed));
    PlatformBridge::purchaseCompleted("gems_medium", "order-2", "token-2");
    deliver();
    ASSERT_EQ(sentTo(kConfirmPath).size(), 2u) << "the paid purchase is not refused";
    EXPECT_NE(sentTo(kConfirmPath)[1].find("order-2"), std::string::npos);
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u);
    EXPECT_EQ(node->getPendingRequestCount(), 0u);
}

// A second purchase while the first confirmation is still out waits: the first reply and the
// first consumption stay with the first purchase.
TEST_F(PurchaseTest, ASecondPurchaseReportedWhileTheFirstIsOutWaitsItsTurn) {
    script(Type::POST, kConfirmPath, Reply::held());
    buyAndConfirm("gems_medium");
    ASSERT_TRUE(node->hasPendingRequest("shop_package_confirm"));
    PlatformBridge::purchaseCompleted("gems_medium", "order-2", "token-2");
    frames.runFrames(2);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);

    http->answerHeld(0, Reply::of(500, "{}"));
    deliver();
    EXPECT_EQ(toasts().back(), "error: Purchase not confirmed yet");
    script(Type::POST, kConfirmPath, Reply::of(200, kConfirmed));
    frames.runSeconds(20.5f);
    deliver();
    ASSERT_EQ(sentTo(kConfirmPath).size(), 2u);
    EXPECT_NE(sentTo(kConfirmPath)[1].find("order-1"), std::string::npos) << "the first again";
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u);

    PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    deliver();
    ASSERT_EQ(sentTo(kConfirmPath).size(), 3u);
    EXPECT_NE(sentTo(kConfirmPath)[2].find("order-2"), std::string::npos);
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 2u);
}

TEST_F(PurchaseTest, OnlyTheConsumptionOfThePendingProductHandsOutGoods) {
    PlatformBridge::consumptionCompleted("gems_medium", "order-0");
    EXPECT_FALSE(user()->purchaseDone) << "nothing is pending";

    buyAndConfirm("gems_medium");
    PlatformBridge::consumptionCompleted("gold_sack", "order-0");
    frames.tick();
    EXPECT_FALSE(user()->purchaseDone);
    EXPECT_EQ(pendingSku(), "gems_medium");
    EXPECT_TRUE(progressShown());
    EXPECT_TRUE(tracked().empty());
    EXPECT_TRUE(toasts().empty());

    PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    EXPECT_TRUE(user()->purchaseDone);
    EXPECT_EQ(pendingSku(), "");
}

TEST_F(PurchaseTest, ProductsNoCatalogueItemSellsStartNothing) {
    node->prepayCheck("unknown_pack");
    PlatformBridge::purchaseCompleted("unknown_pack", "order-1", "token-1");
    deliver();
    frames.runSeconds(30);
    EXPECT_TRUE(http->sent().empty());
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(node->getPendingPurchaseItem(), nullptr);
}

TEST_F(PurchaseTest, APendingPurchaseOutlivesTheCatalogueItWasFoundIn) {
    PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
    // A logout empties the catalogue while the confirmation waits for its retry.
    Galdora::ShopSystem::getInstance()->purge();
    frames.runSeconds(25);
    EXPECT_TRUE(sentTo(kConfirmPath).empty());
    EXPECT_EQ(node->getPendingPurchaseItem(), nullptr);

    ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
    EXPECT_EQ(pendingSku(), "gems_medium");
}

TEST_F(PurchaseTest, TheStoreSellsOnlyWhatTheCheckAccepted) {
    struct Case {
        const char* what;
        Reply reply;
        bool sells;
    };
    const Case cases[] = {
        {"accepted", Reply::of(200, R"({"msg":"OK","data":{"sku":"gems_medium"}})"), true},
        {"no product in the reply", Reply::of(200, R"({"msg":"OK","data":{"sku":7}})"), false},
        {"refused", Reply::of(200, R"({"msg":"ITEM_NOT_AVAILABLE"})"), false},
        {"server error", Reply::of(500, "{}"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->clearCalls();
        script(Type::POST, kCheckPath, c.reply);
        node->prepayCheck("gems_medium");
        deliver();
        EXPECT_EQ(hostCalls("beginPurchaseFlow").size(), c.sells ? 1u : 0u);
        EXPECT_EQ(node->getPendingRequestCount(), 0u);
    }
}

TEST_F(PurchaseTest, TheServerIntervalLeavesAnIdleTimerIdleAndTimesLaterRetries) {
    rapidjson::Document baseInfo = fixture("base_info_config.json");
    baseInfo["config"].AddMember("QuerryInventoryDelay", 45, baseInfo.GetAllocator());
    Galdora::GameOptions::getInstance()->initServerConfig(baseInfo);
    EXPECT_EQ(node->getConfirmRetryInterval(), 45.0f);
    frames.runSeconds(120);
    EXPECT_TRUE(http->sent().empty());

    PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
    storeDetails("gems_medium");
    frames.runSeconds(44.8f);
    EXPECT_TRUE(sentTo(kConfirmPath).empty());
    frames.runSeconds(0.4f);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
}

TEST_F(PurchaseTest, EachKindOfPackageTracksItsOwnPurchaseEvent) {
    struct Case {
        const char* sku;
        std::vector<AttributionEvent> events;
    };
    const Case cases[] = {
        {"gems_medium",
         {{"buy_gem", AttributionEvent::Revenue{4.99, "USD"}}, {"purchase_gem2", std::nullopt}}},
        {"gold_sack", {{"buy_gold", AttributionEvent::Revenue{4.99, "USD"}}}},
        {"mixed_sack", {{"buy_package", AttributionEvent::Revenue{4.99, "USD"}}}},
        {"offer_chest", {{"specialOffer_purchase", std::nullopt}}},
        {"piggy_bank", {{"piggy_bank_purchase", std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sku);
        Galdora::AttributionService::destroyInstance();
        Galdora::AttributionService::getInstance()->start();
        buyAndConfirm(c.sku);
        PlatformBridge::consumptionCompleted(c.sku, "order-1");
        EXPECT_EQ(tracked(), c.events);
    }
}

}  // namespace
