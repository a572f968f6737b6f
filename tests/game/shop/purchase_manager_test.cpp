// Real-money purchases from their start to the goods: the store road through the background
// node, the carrier payment, and what each kind of bought item gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host/host_classes.h"
#include "engine/host/no_host_backend.h"
#include "engine/runtime/clock.h"
#include "engine/storage/key_value_store.h"
#include "game/core/services/platform_bridge.h"
#include "game/shop/in_touch.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/purchase_manager.h"
#include "game/shop/purchase_test.h"

namespace {

using Galdora::PlatformBridge;
using Galdora::PurchaseManager;
using purchase_test::ShopPurchaseTest;
using screen_test::Reply;
using screen_test::Type;

// JNI form of the payment call: three strings, a double, an int and a double, returning an int.
// The argument list expected in the carrier test follows the same order.
constexpr const char* kPaySignature =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;DID)I";

PurchaseManager* manager() {
    return PurchaseManager::getInstance();
}

// Store purchases from the check to the consumption. A confirmation is answered with a wallet of
// 350 gems and 100 gold unless a test scripts something else, and the details registered for three
// products supply the price and currency that the confirmation request carries.
class StoreRoadTest : public ShopPurchaseTest {
  protected:
    void SetUp() override {
        ShopPurchaseTest::SetUp();
        script(Type::POST, kConfirmPath, Reply::of(200, walletReply(350, 100)));
        for (const char* sku : {"gems_1", "gems_2", "piggy_bank"}) {
            storeDetails(sku);
        }
    }
    // The store sells the product: its report, and the confirmation's reply delivered.
    void storeReports(const std::string& sku, const std::string& order) {
        // The token is made from the order, so order "1" comes with "token-1" and a request that
        // mixes two purchases shows up in its body.
        PlatformBridge::purchaseCompleted(sku, order, "token-" + order);
        deliver();
    }
};

TEST_F(StoreRoadTest, EachConfirmedPurchaseConsumesItsOwnProduct) {
    script(Type::POST, kCheckPath, Reply::of(200, R"({"msg":"OK","data":{"sku":"gems_1"}})"));
    manager()->startPurchase("gems_1");
    deliver();
    // The check names the package by its item id, 30001, not by the product. The store flow begins
    // with the product once the reply is in.
    EXPECT_EQ(sentTo(kCheckPath),
              std::vector<std::string>{R"({"ItemId":30001,"Market":128,"ClientVersion":7})"});
    EXPECT_EQ(hostCalls("beginPurchaseFlow"), std::vector<std::string>{"gems_1"});

    // A second purchase starts before the store has finished the first.
    manager()->startPurchase("gems_2");
    deliver();
    storeReports("gems_1", "1");
    // The amount is the price_amount_micros of the registered details, 4990000 for $4.99, passed
    // on without conversion. The item id comes from the reported product, although gems_2 was
    // started last.
    EXPECT_EQ(sentTo(kConfirmPath).back(),
              R"({"itemID":30001,"count":1,"market":128,"amount":4990000,"currency":"USD",)"
              R"("orderId":"1","token":"token-1"})");
    EXPECT_EQ(hostCalls("startConsumptionFlow"), std::vector<std::string>{"gems_1"})
        << "the product the store sold, not the one started last";
    // The reply's wallet replaces the balance: the player had 50 gems and now has 350, not 400.
    EXPECT_EQ(user()->gems, 350);

    PlatformBridge::consumptionCompleted("gems_1", "1");
    EXPECT_TRUE(user()->purchaseDone);
    // Two minutes of frames leave time for a repeated request; a consumption already reported as
    // completed must not be asked for again.
    frames.runSeconds(120);
    EXPECT_EQ(hostCalls("startConsumptionFlow").size(), 1u) << "nothing is left to consume";

    storeReports("gems_2", "2");
    EXPECT_EQ(hostCalls("startConsumptionFlow"), (std::vector<std::string>{"gems_1", "gems_2"}));
}

// Two purchases the store reports before the first is confirmed (the store delivers what was
// left unconsumed at once): each is confirmed with its own order and consumed in turn.
TEST_F(StoreRoadTest, PurchasesReportedTogetherAreConfirmedAndConsumedOneAtATime) {
    // A held reply keeps the first confirmation open, so the later reports arrive while it is
    // still under way.
    script(Type::POST, kConfirmPath, Reply::held());
    PlatformBridge::purchaseCompleted("gems_1", "1", "token-1");
    PlatformBridge::purchaseCompleted("gems_2", "2", "token-2");
    // The same order reported twice. It must not be queued a second time, which the final count of
    // two requests proves.
    PlatformBridge::purchaseCompleted("gems_1", "1", "token-1");
    deliver();
    // Three reports have arrived but one request is out: order 2 waits until order 1 is answered.
    ASSERT_EQ(sentTo(kConfirmPath).size(), 1u);
    http->answerHeld(0, Reply::of(200, walletReply(100, 100)));
    deliver();
    EXPECT_EQ(hostCalls("startConsumptionFlow"), std::vector<std::string>{"gems_1"})
        << "the confirmed product, not the one reported last";
    EXPECT_EQ(user()->gems, 100);

    // The next order goes without waiting for the first one's consumption.
    ASSERT_EQ(sentTo(kConfirmPath).size(), 2u);
    EXPECT_EQ(sentTo(kConfirmPath).back(),
              R"({"itemID":30002,"count":1,"market":128,"amount":4990000,"currency":"USD",)"
              R"("orderId":"2","token":"token-2"})");
    // The answered request is no longer among the held ones, so the confirmation of order 2 is now
    // at index 0.
    http->answerHeld(0, Reply::of(200, walletReply(400, 100)));
    deliver();
    EXPECT_EQ(hostCalls("startConsumptionFlow"), (std::vector<std::string>{"gems_1", "gems_2"}));
    // The consumptions are reported in the reverse of the order they were started in. Each report
    // names its product and order, so neither depends on being the latest.
    PlatformBridge::consumptionCompleted("gems_2", "2");
    PlatformBridge::consumptionCompleted("gems_1", "1");
    deliver();
    EXPECT_EQ(sentTo(kConfirmPath).size(), 2u) << "the repeated report of order 1 is one order";
    EXPECT_EQ(user()->gems, 400);
}

// A purchase the server failed to confirm waits for its retry; a newer one goes at once and the
// first follows after its wait, nothing lost.
TEST_F(StoreRoadTest, APurchaseWaitingForItsRetryLetsANewOneGoFirst) {
    // The 500 reply leaves order 1 unconfirmed and waiting. The script is replaced before order 2
    // arrives, so that one succeeds at its first try.
    script(Type::POST, kConfirmPath, Reply::of(500, R"({"msg":"NETWORK_INTERNAL"})"));
    storeReports("gems_1", "1");
    ASSERT_EQ(sentTo(kConfirmPath).size(), 1u);
    script(Type::POST, kConfirmPath, Reply::of(200, walletReply(300, 100)));
    storeReports("gems_2", "2");
    // The second request has to be order 2. If the wait of order 1 held up the whole queue, there
    // would still be one request here.
    ASSERT_EQ(sentTo(kConfirmPath).size(), 2u);
    EXPECT_NE(sentTo(kConfirmPath)[1].find(R"("orderId":"2")"), std::string::npos);
    EXPECT_EQ(hostCalls("startConsumptionFlow"), std::vector<std::string>{"gems_2"});

    // By 20.5 seconds the wait is over and order 1 has been sent again. The total of three
    // requests shows exactly one retry, and order 2 is not sent twice.
    frames.runSeconds(20.5f);
    deliver();
    ASSERT_EQ(sentTo(kConfirmPath).size(), 3u);
    EXPECT_NE(sentTo(kConfirmPath)[2].find(R"("orderId":"1")"), std::string::npos);
    EXPECT_EQ(hostCalls("startConsumptionFlow"), (std::vector<std::string>{"gems_2", "gems_1"}));
}

TEST_F(StoreRoadTest, APurchaseTheStoreDeliversAfterARestartIsConsumed) {
    // No startPurchase() comes first: the store's report alone is enough to confirm the order and
    // consume the product, as nothing is pending after a restart.
    storeReports("gems_2", "7");
    EXPECT_EQ(hostCalls("startConsumptionFlow"), std::vector<std::string>{"gems_2"});
}

TEST_F(StoreRoadTest, AStartClearsTheStorePurchaseDoneFlagAndTheLastConsumption) {
    storeReports("gems_2", "7");
    PlatformBridge::consumptionCompleted("gems_2", "7");
    // These two asserts make sure there is something to clear; otherwise the checks after the
    // start would pass on a new manager as well.
    ASSERT_TRUE(user()->purchaseDone);
    ASSERT_EQ(manager()->getConsumedSku(), "gems_2");

    // No deliver() follows, so the flag and the last consumed product are cleared by the call
    // itself, before the check is answered.
    manager()->startPurchase("gems_2");
    EXPECT_FALSE(user()->purchaseDone);
    EXPECT_EQ(manager()->getConsumedSku(), "");
    EXPECT_EQ(manager()->getPendingSku(), "gems_2");
}

TEST_F(StoreRoadTest, ABoughtPiggyBankIsHandedToThePiggyBank) {
    auto* store = engine::KeyValueStore::getInstance();
    store->setBoolForKey("piggy_bank_broken", true);
    storeReports("piggy_bank", "3");
    PlatformBridge::consumptionCompleted("piggy_bank", "3");
    // The default is true, so this passes only when false has really been stored; a missing key
    // would fail.
    EXPECT_FALSE(store->getBoolForKey("piggy_bank_broken", true));
    EXPECT_TRUE(user()->purchaseDone);
    EXPECT_TRUE(user()->resourceCollectRequested);
}

// Paid for during the break, confirmed and consumed after the break ran out: the level the
// player paid for still comes.
TEST_F(StoreRoadTest, APiggyBankPaidDuringItsBreakLevelsUpAfterTheBreakEnded) {
    auto* piggyBank = Galdora::PiggyBankManager::getInstance();
    ASSERT_TRUE(
        piggyBank->initConfig(parse(R"({"piggyBankInfo": {"1": [50, 600], "2": [100, 1440]}})")));
    // Level 1 with 49 gems, one short of the 50 in the configuration. Adding one gem below reaches
    // 50 and starts the break.
    ASSERT_TRUE(piggyBank->initFromServer(parse(R"({"piggyBank": [1, 49, 0]})")));
    piggyBank->addGemToPiggyBank(1);
    ASSERT_TRUE(piggyBank->isBreaking());
    script(Type::POST, kCheckPath, Reply::of(200, R"({"msg":"OK","data":{"sku":"piggy_bank"}})"));
    manager()->startPurchase("piggy_bank");
    deliver();
    // The break ends here, after the purchase was started and before the store reports it. The
    // level must still go from 1 to 2 at the consumption, with the gems back at 0.
    piggyBank->breakPiggyBank();
    storeReports("piggy_bank", "3");
    PlatformBridge::consumptionCompleted("piggy_bank", "3");
    EXPECT_EQ(piggyBank->getLevel(), 2);
    EXPECT_EQ(piggyBank->getGems(), 0);
}

// What a bought item gives, by kind and count.
struct GoodsCase {
    const char* name;
    int itemId;
    int count;
    // The whole list of tracked events in order, so an extra event fails the case just as a
    // missing one does.
    std::vector<std::string> events;
    // Cards and uses the player owns afterwards (new gear comes with all its uses); -1 cards for
    // no record.
    int cards;
    int uses;
    bool packageFlags;
};

class GoodsTest : public ShopPurchaseTest, public ::testing::WithParamInterface<GoodsCase> {};

// Runs one row of the table: the item is handed over directly, without a store or a server, and
// then the events, the inventory record and the two player flags are compared.
TEST_P(GoodsTest, AppliesTheItem) {
    const GoodsCase& c = GetParam();
    manager()->shopItemPurchased(item(c.itemId), c.count);
    EXPECT_EQ(trackedNames(), c.events);
    const Galdora::InventoryItemData* record =
        Galdora::InventorySystem::getInstance()->getInvetoryItemData(c.itemId);
    // With -1 the ownership alone is checked; the record pointer is not looked at, because
    // packages are not kept in the inventory.
    if (c.cards < 0) {
        EXPECT_FALSE(Galdora::InventorySystem::getInstance()->getUserHasItem(c.itemId));
    } else {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getCards(), c.cards);
        EXPECT_EQ(record->getRemainingUses(), c.uses);
    }
    // Packages set both flags, while gear and consumables leave both unset, so one expected value
    // serves the two checks.
    EXPECT_EQ(user()->purchaseDone, c.packageFlags);
    EXPECT_EQ(user()->resourceCollectRequested, c.packageFlags);
}

// The count matters for gear: weapon 201 with count 1 gives one card, with count 0 none, yet both
// get the record with 20 uses. For the consumable a count of 3 still gives a single card and a
// single use.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GoodsTest,
    ::testing::Values(GoodsCase{"WeaponForGold", 201, 1, {"buy_weapon"}, 1, 20, false},
                      GoodsCase{
                          "WeaponFromTheStoreAddsNoCopy", 201, 0, {"buy_weapon"}, 0, 20, false},
                      GoodsCase{"Armour", 101, 1, {"buy_armor"}, 1, 10, false},
                      GoodsCase{"ConsumableAddsOneUseWhateverTheCount",
                                30200,
                                3,
                                {"buy_consumable", "consumable_2"},
                                1,
                                1,
                                false},
                      GoodsCase{"GoldPackageForGems", 30006, 1, {}, -1, 0, true},
                      GoodsCase{"GemPackageFromTheStore", 30002, 0, {}, -1, 0, true}),
    [](const ::testing::TestParamInfo<GoodsCase>& info) { return info.param.name; });

TEST_F(ShopPurchaseTest, NoItemGivesNothing) {
    // A null item returns without an event or a flag, so a caller whose lookup found nothing may
    // pass the result on.
    manager()->shopItemPurchased(nullptr, 1);
    EXPECT_TRUE(trackedNames().empty());
    EXPECT_FALSE(user()->purchaseDone);
}

// The carrier market: the options name it and its wrapper answers the payment.
class CarrierTest : public ShopPurchaseTest {
  protected:
    void SetUp() override {
        ShopPurchaseTest::SetUp();
        // Runs after the base SetUp, which loads its own options; set any earlier, the market
        // chosen here would be replaced by them.
        Galdora::GameOptions::getInstance()->init(
            parse(R"({"minServerVersion": 7, "language": ["en"], "market": "bazik"})"));
    }
    std::vector<engine::HostCall> payments() const { return host->getCalls("pay"); }
};

TEST_F(CarrierTest, OnePaymentOfTenTimesThePriceForAProductTwoPackagesSell) {
    // The service has not reported ready in this test, and the payment still goes out: the wait
    // does not block startPurchase().
    EXPECT_TRUE(Galdora::GameOptions::getInstance()->isWaitingForCarrier());
    host->addAnswer(engine::IN_TOUCH_WRAPPER_CLASS, "pay", int32_t{0});
    manager()->startPurchase("gems_1");
    deliver();

    const std::vector<engine::HostCall> calls = payments();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, engine::IN_TOUCH_WRAPPER_CLASS);
    EXPECT_EQ(calls[0].signature, kPaySignature);
    // The values are compared with their types, so the amounts must arrive as doubles and the
    // count as a 32-bit int, as the signature demands. The description is empty.
    EXPECT_EQ(calls[0].arguments,
              (std::vector<engine::HostValue>{std::string("gems_1"), std::string("Gem Pouch"),
                                              std::string(""), 25.0, int32_t{1}, 25.0}));
    EXPECT_EQ(manager()->getLastPaymentResult(), 0);
    EXPECT_TRUE(sentTo(kCheckPath).empty()) << "no store, no check";
    EXPECT_TRUE(shownErrors.empty());
}

// One payment per purchase: a second start while the carrier takes the first is refused, until
// the wrapper reports the purchase or the payment times out.
TEST_F(CarrierTest, ASecondStartWhileAPaymentIsUnderWayPaysNothing) {
    // With the clock fixed, the payment cannot time out while the test runs; time moves only at
    // the advance below.
    engine::Clock::setFixedSeconds(1000);
    host->addAnswer(engine::IN_TOUCH_WRAPPER_CLASS, "pay", int32_t{0});
    manager()->startPurchase("gems_1");
    manager()->startPurchase("gems_1");
    manager()->startPurchase("gems_2");
    EXPECT_EQ(payments().size(), 1u);
    // A refused start must leave the pending product alone as well. If gems_2 took its place, the
    // state would no longer match the payment that is open.
    EXPECT_EQ(manager()->getPendingSku(), "gems_1");

    // The report ends the first payment, which frees the place for the next start even though
    // nothing has been confirmed or consumed yet.
    PlatformBridge::purchaseCompleted("gems_1", "c-1", "t-1");
    manager()->startPurchase("gems_2");
    EXPECT_EQ(payments().size(), 2u) << "the first was reported";

    // The limit is in milliseconds and the clock moves in seconds, hence the division. The clock
    // stood still since the second payment, so one that has reached the limit no longer blocks a
    // start.
    engine::Clock::advanceSeconds(PurchaseManager::kCarrierPaymentTimeoutMillis / 1000);
    manager()->startPurchase("gems_1");
    EXPECT_EQ(payments().size(), 3u) << "the second never was, and timed out";
}

TEST_F(CarrierTest, ARefusedPaymentIsShown) {
    // Any answer of 0 counts as accepted, as in the tests above; 5 is kept as the last result and
    // brings up the error text. The answer is there as soon as startPurchase() returns, so no
    // deliver() is needed.
    host->addAnswer(engine::IN_TOUCH_WRAPPER_CLASS, "pay", int32_t{5});
    manager()->startPurchase("gems_2");
    EXPECT_EQ(manager()->getLastPaymentResult(), 5);
    EXPECT_EQ(shownErrors, std::vector<std::string>{"Purchase not confirmed yet"});
}

TEST_F(CarrierTest, AProductNoPackageSellsIsNotPaid) {
    // The product is looked up before the wrapper is called, and an unknown one ends the start
    // quietly, without an error toast.
    manager()->startPurchase("unknown");
    EXPECT_TRUE(payments().empty());
    EXPECT_TRUE(shownErrors.empty());
}

TEST_F(CarrierTest, WithoutTheWrapperThePaymentFailsAndStartingDoesNothing) {
    // This backend has no wrapper to call. initSDK() has to return normally, and pay() reports its
    // own code for the missing method, which the player sees as the same message as a refused
    // payment.
    engine::HostLink::getInstance()->setBackend(std::make_unique<engine::NoHostBackend>());
    Galdora::InTouch::getInstance()->initSDK();
    EXPECT_EQ(Galdora::InTouch::getInstance()->pay("gems_1", "t", "d", 1, 1, 1),
              Galdora::InTouch::kMethodMissing);
    manager()->startPurchase("gems_1");
    EXPECT_EQ(manager()->getLastPaymentResult(), Galdora::InTouch::kMethodMissing);
    EXPECT_EQ(shownErrors, std::vector<std::string>{"Purchase not confirmed yet"});
}

TEST_F(CarrierTest, TheServiceIsStartedAndItsReadyCallEndsTheWait) {
    Galdora::InTouch::getInstance()->initSDK();
    const std::vector<engine::HostCall> calls = host->getCalls("initSDK");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, engine::IN_TOUCH_WRAPPER_CLASS);
    EXPECT_EQ(calls[0].signature, "()V");

    // The ready call is static, as the host side makes it without an object, and it ends the wait
    // through the shared options.
    Galdora::InTouch::initSuccess();
    EXPECT_FALSE(Galdora::GameOptions::getInstance()->isWaitingForCarrier());
}

}  // namespace
