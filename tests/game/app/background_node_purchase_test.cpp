// Real-money purchases through the background node: the game server's check, the store's
// purchase, the confirmation with its retries, the consumption and the goods.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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
using RequestType = screen_test::Type;

constexpr const char* kCheckPath = "/shop/package/check";
constexpr const char* kConfirmPath = "/shop/package/confirm";
// The wallet's first number is the gem count, 525, which the whole-purchase test reads back from
// the user.
constexpr const char* kConfirmed = R"({"msg":"OK","data":{"wallet":[525,1800,3,2,1]}})";

// The fixture catalogue, a store whose details the test hands over, and the purchase events
// tracked under their own names.
class PurchaseTest : public BackgroundTest {
  protected:
    // A logged-in user, a loaded catalogue and a server that accepts both requests: a confirmation
    // needs the first two, and a test that wants trouble scripts another reply or takes one of
    // them away.
    void SetUp() override {
        BackgroundTest::SetUp();
        login();
        ASSERT_TRUE(
            Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
        for (const char* name : {"buy_gem", "buy_gold", "buy_package", "purchase_gem2",
                                 "specialOffer_purchase", "piggy_bank_purchase"}) {
            Galdora::AnalyticsWrapper::eventTokenTable[name] = name;
        }
        Galdora::AttributionService::getInstance()->start();
        Galdora::AnalyticsService::getInstance()->initialize("key", "secret");
        script(RequestType::POST, kCheckPath,
               Reply::of(200, R"({"msg":"OK","data":{"sku":"gems_medium"}})"));
        script(RequestType::POST, kConfirmPath, Reply::of(200, kConfirmed));
    }
    // A micro is a millionth of the currency unit, so the default 4990000 is 4.99. The text is
    // joined without escaping; sku and currency must hold no quotes or backslashes.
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
    static Galdora::PurchaseJournal* journal() { return Galdora::PurchaseJournal::getInstance(); }
    // A kill and a new start on the same settings: a new node reads the stored journal.
    void restartNode() {
        // The director's and the fixture's references go first and a frame passes, so the old node
        // is out of the way. The journal object and the reports held by the bridge are then
        // dropped, as a new process would not have them; what was stored is left for the new node
        // to read.
        director()->setNotificationNode(nullptr);
        node = nullptr;
        frames.tick();
        Galdora::PurchaseJournal::destroyInstance();
        Galdora::PlatformBridge::resetPurchaseReports();
        node = Galdora::BackgroundNode::create();
        ASSERT_NE(node, nullptr);
        director()->setNotificationNode(node);
    }
    // Empty both when nothing is pending and when the pending product has no item in the current
    // catalogue.
    std::string pendingSku() const {
        const Galdora::ShopItemBase* item = node->getPendingPurchaseItem();
        return item ? item->getSku() : "";
    }
    // Bought from the store and confirmed: the consumption is what is left.
    void buyAndConfirm(const std::string& sku) {
        // The details come first: the confirmation carries their amount and currency and would
        // otherwise wait for them.
        storeDetails(sku);
        PlatformBridge::purchaseCompleted(sku, "order-1", "token-1");
        deliver();
    }
};

TEST_F(PurchaseTest, AWholePurchaseFromCheckToGoods) {
    storeDetails("gems_medium");
    // The purchase takes four steps, each started by the one before: the check's reply starts the
    // store's flow, the store's report sends the confirmation, its reply asks for the consumption,
    // and the consumption report hands out the goods.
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
    // The confirmation alone does not finish the purchase; the goods wait for the consumption
    // report, and the progress sign stays on until then.
    EXPECT_FALSE(user()->purchaseDone);
    EXPECT_TRUE(progressShown());

    PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    EXPECT_TRUE(user()->purchaseDone);
    EXPECT_FALSE(progressShown());
    EXPECT_EQ(node->getPendingPurchaseItem(), nullptr);
    // The store's 4990000 micros become 4.99 for the attribution event and 499 minor units for the
    // business event. Gems give two attribution events, and only the first carries the revenue, so
    // a sum over both counts it once.
    EXPECT_EQ(tracked(), (std::vector<AttributionEvent>{
                             {"buy_gem", AttributionEvent::Revenue{4.99, "USD"}},
                             {"purchase_gem2", std::nullopt},
                         }));
    EXPECT_EQ(Galdora::AnalyticsService::getInstance()->getBusinessEvents(),
              (std::vector<Galdora::BusinessEvent>{{"USD", 499, "shop", "gems_medium", "shop"}}));

    EXPECT_TRUE(journal()->empty());

    frames.tick();
    EXPECT_EQ(toasts(), std::vector<std::string>{"info: Item bought"});
    frames.runSeconds(60);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u);
}

TEST_F(PurchaseTest, TheIranianEditionConfirmsTheWholeFinalPrice) {
    // The catalogue is loaded again after the edition changes, so its items are built under the
    // new options. No store details are handed over: in this edition the amount and the currency
    // do not come from them, and the confirmation goes out at once.
    ServicesTest::loadOptions("en", "iran");
    ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
    PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
    deliver();
    EXPECT_EQ(
        sentTo(kConfirmPath),
        std::vector<std::string>{R"({"itemID":30002,"count":1,"market":128,"amount":4,)"
                                 R"("currency":"IRR","orderId":"order-1","token":"token-1"})"});
}

TEST_F(PurchaseTest, AConfirmationGoesOutAsSoonAsTheStoreDetailsCome) {
    PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
    deliver();
    EXPECT_TRUE(sentTo(kConfirmPath).empty());
    EXPECT_TRUE(progressShown());

    // No details means no request, rather than one with an empty amount; the purchase just waits.
    frames.runSeconds(15);
    EXPECT_TRUE(sentTo(kConfirmPath).empty());
    storeDetails("gems_medium");
    frames.tick();
    deliver();
    ASSERT_EQ(sentTo(kConfirmPath).size(), 1u);
    EXPECT_NE(sentTo(kConfirmPath)[0].find(R"("amount":4990000)"), std::string::npos);
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u);
    frames.runSeconds(30);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
}

TEST_F(PurchaseTest, AFailedConfirmationIsRetriedWithAGrowingWaitUntilAccepted) {
    // A scripted reply stays in force until another one replaces it, so each attempt gets the 500
    // until the script changes below.
    script(RequestType::POST, kConfirmPath, Reply::of(500, "{}"));
    buyAndConfirm("gems_medium");
    ASSERT_EQ(sentTo(kConfirmPath).size(), 1u);
    frames.runFrames(2);
    EXPECT_EQ(toasts().back(), "error: Purchase not confirmed yet");
    EXPECT_TRUE(progressShown());

    // The first wait is 20 seconds from the failed reply: at 19.8 seconds, plus the two frames
    // above, nothing may go out, and 0.4 seconds later the retry must have.
    frames.runSeconds(19.8f);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
    frames.runSeconds(0.4f);
    deliver();
    ASSERT_EQ(sentTo(kConfirmPath).size(), 2u) << "the first retry after the interval";
    // The wait has doubled to 40 seconds: no request at 39.6, one by 40.2. The accepting reply is
    // scripted in between, in time for the third request.
    frames.runSeconds(39.6f);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 2u) << "the second after twice the interval";
    script(RequestType::POST, kConfirmPath, Reply::of(200, kConfirmed));
    frames.runSeconds(0.6f);
    deliver();
    EXPECT_EQ(sentTo(kConfirmPath).size(), 3u);
    // A retry repeats the same body, order and token included, so the server sees one and the same
    // purchase.
    EXPECT_EQ(sentTo(kConfirmPath)[0], sentTo(kConfirmPath)[2]);
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u);
    frames.runSeconds(30);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 3u);

    // The refused request went to the error log without the store's secrets.
    const auto& records = Galdora::ErrorCache::getInstance()->getQueue();
    ASSERT_FALSE(records.empty());
    const std::string& body = records.front().data.requestBody;
    EXPECT_EQ(body.find("token-1"), std::string::npos) << body;
    EXPECT_EQ(body.find("order-1"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("itemID":30002)"), std::string::npos) << body;
}

TEST_F(PurchaseTest, TheWaitBetweenAttemptsIsBounded) {
    script(RequestType::POST, kConfirmPath, Reply::of(500, "{}"));
    buyAndConfirm("gems_medium");
    // 20, 40, 80, 160, then 300 s at most.
    for (const float wait : {20.2f, 40.2f, 80.2f, 160.2f}) {
        // Each step runs 0.2 seconds past its wait, and deliver() hands over the failed reply that
        // starts the next one. Four retries after the first attempt make five requests.
        frames.runSeconds(wait);
        deliver();
    }
    ASSERT_EQ(sentTo(kConfirmPath).size(), 5u);
    // Doubling 160 would give 320, so a request between 295 and 305 seconds shows the cap of 300.
    frames.runSeconds(295);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 5u);
    frames.runSeconds(10);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 6u);
    // About 5 seconds of the new wait have already run, so 285 more bring it to 290, and 20 more
    // pass 300.
    frames.runSeconds(285);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 6u) << "and stays there";
    frames.runSeconds(20);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 7u);
}

// The server read the confirmation and said no: shown, kept for the next start, not retried in
// this run, and no goods for it whatever the store reports.
TEST_F(PurchaseTest, ARefusalIsShownAndKeptForTheNextStart) {
    // The status is 200, so the message itself makes this a refusal. A 500 says nothing about the
    // purchase and is retried instead.
    script(RequestType::POST, kConfirmPath, Reply::of(200, R"({"msg":"INVALID_PURCHASE"})"));
    buyAndConfirm("gems_medium");
    frames.runFrames(3);
    EXPECT_EQ(toasts().back(), "error: Purchase not confirmed yet");
    // 600 seconds is twice the longest retry wait, so a planned retry would have shown.
    frames.runSeconds(600);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
    EXPECT_FALSE(progressShown());
    PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    EXPECT_FALSE(user()->purchaseDone);
    ASSERT_EQ(journal()->entries().size(), 1u);
    EXPECT_EQ(journal()->entries()[0].orderId, "order-1");

    // The next start: the store hands the purchase back and it is confirmed again.
    restartNode();
    // The catalogue and its store details live in the shop system, which the restart helper leaves
    // alone, so the confirmation can go out without handing them over again.
    script(RequestType::POST, kConfirmPath, Reply::of(200, kConfirmed));
    PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
    deliver();
    EXPECT_EQ(sentTo(kConfirmPath).size(), 2u);
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u);
}

TEST_F(PurchaseTest, OnlyTheConsumptionOfThePendingProductHandsOutGoods) {
    PlatformBridge::consumptionCompleted("gems_medium", "order-0");
    EXPECT_FALSE(user()->purchaseDone) << "nothing is pending";

    buyAndConfirm("gems_medium");
    // Product and order both belong to another purchase; the pending one must stay as it was, with
    // no event and no toast.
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

// The store's consumption report comes after a log-out emptied the catalogue: the goods wait
// in the journal for the catalogue, across a restart too, and come once.
TEST_F(PurchaseTest, GoodsConsumedWithoutTheCatalogueComeWithIt) {
    buyAndConfirm("gems_medium");
    ASSERT_EQ(hostCalls("startConsumptionFlow").size(), 1u);
    Galdora::ShopSystem::getInstance()->purge();
    PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    EXPECT_FALSE(user()->purchaseDone);
    EXPECT_TRUE(tracked().empty());
    // The item is gone but the journal keeps the order, now as consumed: the store must not be
    // asked again, and only the goods are still owed.
    ASSERT_EQ(journal()->entries().size(), 1u);
    EXPECT_EQ(journal()->entries()[0].state, Galdora::PurchaseJournal::State::Consumed);

    restartNode();
    // Two minutes cover both the first retry wait and the 60 second consumption time-out, so
    // neither request may be repeated for a consumed order.
    frames.runSeconds(120);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u) << "confirmed already";
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u) << "consumed already";
    ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
    frames.tick();
    EXPECT_TRUE(user()->purchaseDone);
    EXPECT_EQ(tracked().size(), 2u) << "buy_gem and purchase_gem2, once";
    EXPECT_TRUE(journal()->empty());
    PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    frames.runSeconds(120);
    EXPECT_EQ(tracked().size(), 2u);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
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

    // The item is found again by its product once a new catalogue holds it; no pointer into the
    // old catalogue may be kept, since purge empties it.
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
        script(RequestType::POST, kCheckPath, c.reply);
        node->prepayCheck("gems_medium");
        deliver();
        EXPECT_EQ(hostCalls("beginPurchaseFlow").size(), c.sells ? 1u : 0u);
        EXPECT_EQ(node->getPendingRequestCount(), 0u);
    }
}

TEST_F(PurchaseTest, TheServerIntervalTimesTheRetries) {
    rapidjson::Document baseInfo = fixture("base_info_config.json");
    // The key has to be spelt exactly like this to be found; the value 45 replaces the default of
    // 20 seconds.
    baseInfo["config"].AddMember("QuerryInventoryDelay", 45, baseInfo.GetAllocator());
    Galdora::GameOptions::getInstance()->initServerConfig(baseInfo);
    EXPECT_EQ(node->getConfirmRetryInterval(), 45.0f);
    // With nothing bought, two minutes send no request: the interval times retries and is no
    // regular poll.
    frames.runSeconds(120);
    EXPECT_TRUE(http->sent().empty());

    script(RequestType::POST, kConfirmPath, Reply::of(500, "{}"));
    buyAndConfirm("gems_medium");
    ASSERT_EQ(sentTo(kConfirmPath).size(), 1u);
    frames.runSeconds(44.8f);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
    frames.runSeconds(0.4f);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 2u);
}

TEST_F(PurchaseTest, EachKindOfPackageTracksItsOwnPurchaseEvent) {
    struct Case {
        const char* sku;
        std::vector<AttributionEvent> events;
    };
    // Gems, gold and mixed packages report their revenue; the special offer and the piggy bank
    // track an event without one.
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
        // A new attribution service starts with an empty event list, so each product is compared
        // with its own events alone. The order id can repeat because the goods of the previous
        // case ended its journal entry.
        Galdora::AttributionService::destroyInstance();
        Galdora::AttributionService::getInstance()->start();
        buyAndConfirm(c.sku);
        PlatformBridge::consumptionCompleted(c.sku, "order-1");
        EXPECT_EQ(tracked(), c.events);
    }
}

// The ways a paid purchase used to be lost, each played against a scripted store and server:
// whatever happens on the way, the goods are handed out once and the store asked to consume
// the order only after the server's confirmation.
class PurchaseLossTest;
// The road is a pointer to a member of the test class, which in turn takes this struct as its
// parameter, so the class is declared ahead of both.
struct LossCase {
    const char* name;
    // Plays the road of "gems_medium", order-1, up to the store's consumption report.
    void (PurchaseLossTest::*road)();
};

// A road brings the purchase from trouble to the consumption report. Where an attempt is spent
// without success, confirmationsBefore is set to 1, and storeConsumes() then checks that just one
// more went out. The roads are public because the case table outside the class takes their
// addresses.
class PurchaseLossTest : public PurchaseTest, public ::testing::WithParamInterface<LossCase> {
  public:
    void logOutThenLogin() {
        logOutBy("LOGOUT");
        // Catalogue and store details are untouched here, so the login alone must bring the
        // confirmation back.
        login();
        deliver();
        storeConsumes();
    }
    void expiredTokenThenCatalogueThenDetails() {
        logOutBy("INVALID_ACCESS_TOKEN");
        // Session, catalogue and store details are all gone now and come back one at a time in
        // that order. No further request may go out until the last is there.
        Galdora::ShopSystem::getInstance()->purge();
        login();
        frames.runSeconds(30);
        EXPECT_EQ(sentTo(kConfirmPath).size(), 1u) << "no catalogue yet";
        ASSERT_TRUE(
            Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
        deliver();
        EXPECT_EQ(sentTo(kConfirmPath).size(), 1u) << "no store details yet";
        storeDetails("gems_medium");
        deliver(3);
        storeConsumes();
    }
    void catalogueAndDetailsBeforeTheLogin() {
        logOutBy("LOGOUT");
        // Here everything but the session is back, and 30 seconds, longer than the first retry
        // wait, must still send nothing.
        ASSERT_TRUE(
            Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
        storeDetails("gems_medium");
        frames.runSeconds(30);
        EXPECT_EQ(sentTo(kConfirmPath).size(), 1u) << "no session yet";
        login();
        deliver(3);
        storeConsumes();
    }
    void reportedBeforeTheCatalogue() {
        Galdora::ShopSystem::getInstance()->purge();
        // The report finds no item to match, yet it must be journalled, or the purchase would be
        // lost.
        PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
        frames.runSeconds(60);
        EXPECT_TRUE(sentTo(kConfirmPath).empty());
        ASSERT_TRUE(
            Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
        storeDetails("gems_medium");
        deliver(3);
        storeConsumes();
    }
    void retryDueWhileTheCatalogueIsEmpty() {
        confirmationsBefore = 1;
        confirmedBy(Reply::of(500, "{}"));
        PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
        deliver();
        // The retry falls due 20 seconds after the failure, while no item can be found. It must
        // wait rather than give up; the server would accept by then, so the request count still at
        // 1 shows that nothing was sent.
        Galdora::ShopSystem::getInstance()->purge();
        confirmedBy(Reply::of(200, kConfirmed));
        frames.runSeconds(100);
        EXPECT_EQ(sentTo(kConfirmPath).size(), 1u);
        ASSERT_TRUE(
            Galdora::ShopSystem::getInstance()->initFromServer(fixtureIn("catalogue.json")));
        storeDetails("gems_medium");
        deliver(3);
        storeConsumes();
    }
    void consumptionReportThatNeverComes() {
        storeDetails("gold_sack");
        PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
        deliver();
        ASSERT_EQ(consumptionsAsked(), 1u);
        // A later purchase is confirmed and consumed while the first report is out.
        PlatformBridge::purchaseCompleted("gold_sack", "order-2", "token-2");
        deliver();
        ASSERT_EQ(sentTo(kConfirmPath).size(), 2u);
        EXPECT_EQ(hostCalls("startConsumptionFlow"),
                  (std::vector<std::string>{"gems_medium", "gold_sack"}));
        PlatformBridge::consumptionCompleted("gold_sack", "order-2");
        EXPECT_EQ(journal()->entries().size(), 1u);
        // After the time-out the store is asked again, and this time it reports.
        frames.runSeconds(59);
        // The time-out lies between 59 and 61 seconds, and nothing is asked before it.
        EXPECT_EQ(consumptionsAsked(), 1u);
        frames.runSeconds(2);
        EXPECT_EQ(consumptionsAsked(), 2u);
        // storeConsumes() is not used here, since two orders were confirmed and its count allows
        // for one.
        PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    }
    void consumptionReportBeforeTheServerConfirmed() {
        confirmationsBefore = 1;
        confirmedBy(Reply::of(500, "{}"));
        PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
        deliver();
        // A report with the order id and one without it are both too early: without the server's
        // confirmation neither may hand out goods or end the entry.
        PlatformBridge::consumptionCompleted("gems_medium", "order-1");
        PlatformBridge::consumptionCompleted("gems_medium", "");
        EXPECT_EQ(goodsHandedOut(), 0);
        EXPECT_EQ(journal()->entries().size(), 1u);
        confirmedBy(Reply::of(200, kConfirmed));
        // 20.5 seconds lets the first retry wait of 20 run out, and this time the server accepts.
        frames.runSeconds(20.5f);
        deliver();
        storeConsumes();
    }
    void consumptionReportWhileTheConfirmationIsOut() {
        // The held reply keeps the confirmation on its way until answerHeld() gives the answer, so
        // the consumption report arrives in the middle.
        confirmedBy(Reply::held());
        PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
        deliver();
        PlatformBridge::consumptionCompleted("gems_medium", "order-1");
        EXPECT_EQ(goodsHandedOut(), 0);
        EXPECT_EQ(consumptionsAsked(), 0u);
        http->answerHeld(0, Reply::of(200, kConfirmed));
        deliver();
        storeConsumes();
    }
    void reportedBeforeTheNodeExists() {
        director()->setNotificationNode(nullptr);
        node = nullptr;
        frames.tick();
        // No node is there to take the report, so it has to be kept until one is created.
        PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
        node = Galdora::BackgroundNode::create();
        ASSERT_NE(node, nullptr);
        director()->setNotificationNode(node);
        deliver();
        storeConsumes();
    }
    void killedBetweenTheConfirmationAndTheConsumption() {
        PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
        deliver();
        // The journal knows the order as confirmed, so the new node goes on from there: it asks
        // for the consumption again but sends no second confirmation.
        restartNode();
        // The store hands the unconsumed purchase back as the host starts.
        PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
        deliver();
        EXPECT_EQ(sentTo(kConfirmPath).size(), 1u) << "not confirmed again";
        EXPECT_EQ(consumptionsAsked(), 2u) << "asked again by the new start";
        storeConsumesAfterAsking();
    }

    // Only buy_gem is counted, which the base fixture has tracked under its own name. It comes
    // once for each payout of gems_medium, so the gold_sack order of one road does not add to it.
    int goodsHandedOut() const {
        int count = 0;
        for (const AttributionEvent& event : tracked()) {
            count += event.token == "buy_gem" ? 1 : 0;
        }
        return count;
    }
    size_t consumptionsAsked() const {
        const std::vector<std::string> calls = hostCalls("startConsumptionFlow");
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), "gems_medium"));
    }

  protected:
    void confirmedBy(const Reply& reply) { script(RequestType::POST, kConfirmPath, reply); }
    // The store consumes what it was asked to, after the one confirmation.
    void storeConsumes() {
        // With confirmationsBefore at 1, for a log-out or a failed attempt, exactly two requests
        // must be out; at 0, exactly one.
        ASSERT_EQ(sentTo(kConfirmPath).size(), confirmationsBefore + 1);
        storeConsumesAfterAsking();
    }
    void storeConsumesAfterAsking() {
        ASSERT_GE(consumptionsAsked(), 1u);
        PlatformBridge::consumptionCompleted("gems_medium", "order-1");
        deliver();
    }
    // The confirmation meets a log-out; nothing goes out again before a login.
    void logOutBy(const char* msg) {
        // The log-out message comes as the confirmation's own reply, so this attempt is spent
        // without a result. Later ones are scripted to succeed, and the 300 second pause shows
        // that none is sent without a session.
        confirmedBy(Reply::of(200, std::string(R"({"msg":")") + msg + "\"}"));
        PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
        deliver();
        EXPECT_FALSE(user()->loggedIn);
        EXPECT_EQ(consumptionsAsked(), 0u);
        confirmedBy(Reply::of(200, kConfirmed));
        frames.runSeconds(300);
        EXPECT_EQ(sentTo(kConfirmPath).size(), 1u) << "paused until the next login";
        confirmationsBefore = 1;
    }

    // Confirmations that went out before the one the server accepts.
    size_t confirmationsBefore = 0;
};

TEST_P(PurchaseLossTest, TheGoodsComeOnceAfterTheConfirmation) {
    // An ASSERT that fails inside a road returns from the function it stands in, not from this
    // test; the checks below still run, so the first failure is the one to read.
    storeDetails("gems_medium");
    (this->*GetParam().road)();
    EXPECT_EQ(goodsHandedOut(), 1);
    EXPECT_TRUE(journal()->empty());
    const size_t asked = consumptionsAsked();
    frames.runSeconds(700);
    PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    EXPECT_EQ(goodsHandedOut(), 1) << "a repeated report hands out nothing more";
    EXPECT_EQ(consumptionsAsked(), asked) << "nothing is left to consume";
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseLossTest,
    ::testing::Values(
        LossCase{"LogOutReplyThenLogin", &PurchaseLossTest::logOutThenLogin},
        LossCase{"ExpiredTokenThenCatalogueThenDetails",
                 &PurchaseLossTest::expiredTokenThenCatalogueThenDetails},
        LossCase{"CatalogueAndDetailsBeforeTheLogin",
                 &PurchaseLossTest::catalogueAndDetailsBeforeTheLogin},
        LossCase{"ReportedBeforeTheCatalogue", &PurchaseLossTest::reportedBeforeTheCatalogue},
        LossCase{"RetryDueWhileTheCatalogueIsEmpty",
                 &PurchaseLossTest::retryDueWhileTheCatalogueIsEmpty},
        LossCase{"AConsumptionReportThatNeverComes",
                 &PurchaseLossTest::consumptionReportThatNeverComes},
        LossCase{"AConsumptionReportBeforeTheServerConfirmed",
                 &PurchaseLossTest::consumptionReportBeforeTheServerConfirmed},
        LossCase{"AConsumptionReportWhileTheConfirmationIsOut",
                 &PurchaseLossTest::consumptionReportWhileTheConfirmationIsOut},
        LossCase{"ReportedBeforeTheNodeExists", &PurchaseLossTest::reportedBeforeTheNodeExists},
        LossCase{"KilledBetweenTheConfirmationAndTheConsumption",
                 &PurchaseLossTest::killedBetweenTheConfirmationAndTheConsumption}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.name; });

// After a log-out ended the first confirmation, the session, the catalogue and the store's
// details come back in any order: the journalled purchase is confirmed once more, only when
// all three are there, and its goods come once.
enum class Arrival { Session, Catalogue, StoreDetails };
using ArrivalOrder = std::array<Arrival, 3>;

std::vector<ArrivalOrder> everyArrivalOrder() {
    ArrivalOrder order{Arrival::Session, Arrival::Catalogue, Arrival::StoreDetails};
    std::vector<ArrivalOrder> orders;
    // next_permutation runs from the sorted order to the last one. The start follows the enum's
    // order, so all 3! = 6 orders come out; from another start the earlier ones would be missing.
    do {
        orders.push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
    return orders;
}

class PurchaseArrivalTest : public PurchaseTest,
                            public ::testing::WithParamInterface<ArrivalOrder> {};

TEST_P(PurchaseArrivalTest, TheConfirmationWaitsForTheLastOfThem) {
    storeDetails("gems_medium");
    script(RequestType::POST, kConfirmPath, Reply::of(200, R"({"msg":"LOGOUT"})"));
    PlatformBridge::purchaseCompleted("gems_medium", "order-1", "token-1");
    deliver();
    ASSERT_FALSE(user()->loggedIn);
    ASSERT_EQ(sentTo(kConfirmPath).size(), 1u);
    Galdora::ShopSystem::getInstance()->purge();
    script(RequestType::POST, kConfirmPath, Reply::of(200, kConfirmed));

    bool catalogueThere = false;
    for (const Arrival arrival : GetParam()) {
        // Checked before each arrival, so it also covers the pause after the previous one: 30
        // seconds, longer than the first retry wait.
        EXPECT_EQ(sentTo(kConfirmPath).size(), 1u) << "something is still missing";
        switch (arrival) {
            case Arrival::Session:
                login();
                break;
            case Arrival::Catalogue:
                ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(
                    fixtureIn("catalogue.json")));
                catalogueThere = true;
                break;
            case Arrival::StoreDetails:
                // Before the catalogue they reach no item: the node asks the store again.
                storeDetails("gems_medium");
                break;
        }
        frames.runSeconds(30);
        deliver();
    }
    // With the details after the catalogue the request is out already. In an order such as
    // StoreDetails, Catalogue, Session the details reached no item, so the store's answer to the
    // node's own query is played here.
    if (sentTo(kConfirmPath).size() == 1u) {
        ASSERT_TRUE(catalogueThere);
        ASSERT_EQ(hostCalls("queryInventoryInfo").size(), 1u) << "the store is asked once";
        storeDetails("gems_medium");
        frames.tick();
        deliver();
    }
    ASSERT_EQ(sentTo(kConfirmPath).size(), 2u);
    EXPECT_EQ(sentTo(kConfirmPath)[0], sentTo(kConfirmPath)[1]);
    EXPECT_EQ(hostCalls("startConsumptionFlow"), std::vector<std::string>{"gems_medium"});
    PlatformBridge::consumptionCompleted("gems_medium", "order-1");
    EXPECT_TRUE(user()->purchaseDone);
    EXPECT_TRUE(journal()->empty());
    frames.runSeconds(300);
    EXPECT_EQ(sentTo(kConfirmPath).size(), 2u);
}

// Gives names such as CatalogueSessionStoreDetails, a different one for each order.
std::string arrivalOrderName(const ::testing::TestParamInfo<ArrivalOrder>& info) {
    std::string name;
    for (const Arrival arrival : info.param) {
        name += arrival == Arrival::Session     ? "Session"
                : arrival == Arrival::Catalogue ? "Catalogue"
                                                : "StoreDetails";
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, PurchaseArrivalTest, ::testing::ValuesIn(everyArrivalOrder()),
                         arrivalOrderName);

}  // namespace
