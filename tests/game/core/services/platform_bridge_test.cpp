#include "game/core/services/platform_bridge.h"

#include <gtest/gtest.h>

#include "engine/host/host_classes.h"
#include "engine/testing/event_watcher.h"
#include "game/core/data/center_connection_event.h"
#include "game/core/data/in_app_purchase_event.h"
#include "game/core/data/sku_information_event.h"
#include "game/core/services/services_test.h"

namespace {

using Galdora::PlatformBridge;

std::string describeHostEvent(engine::EventCustom* event) {
    const std::string& name = event->getEventName();
    if (name == Galdora::InAppPurchaseEvent::kName) {
        const auto* purchase = static_cast<Galdora::InAppPurchaseEvent*>(event);
        return std::to_string(static_cast<int>(purchase->type)) + "|" + purchase->sku + "|" +
               purchase->orderId + "|" + purchase->token;
    }
    if (name == Galdora::SkuInformationEvent::kName) {
        return static_cast<Galdora::SkuInformationEvent*>(event)->json;
    }
    return std::to_string(
        static_cast<int>(static_cast<Galdora::CenterConnectionEvent*>(event)->type));
}

class PlatformBridgeTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        loadOptions("en");
        watcher = std::make_unique<engine::EventWatcher>(
            std::vector<std::string>{Galdora::InAppPurchaseEvent::kName,
                                     Galdora::SkuInformationEvent::kName,
                                     Galdora::CenterConnectionEvent::kName},
            describeHostEvent);
        for (const char* name : {"adEvent", "adAvailable", "addGem", "addGold"}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, name, [this, name](const std::string& text) {
                    notifications.push_back(std::string(name) + " " + text);
                });
        }
    }
    void TearDown() override {
        watcher.reset();
        ServicesTest::TearDown();
    }

    std::unique_ptr<engine::EventWatcher> watcher;
    std::vector<std::string> notifications;
};

TEST_F(PlatformBridgeTest, StoreReportsBecomeEventsAtOnce) {
    PlatformBridge::setPurchaseReceiverReady(true);
    PlatformBridge::purchaseCompleted("gem_pack_1", "order-1", "token-1");
    ASSERT_EQ(watcher->emissions().size(), 1u);  // dispatched before the call returned
    PlatformBridge::consumptionCompleted("gem_pack_1", "order-1");
    PlatformBridge::skuInformationResponse(R"({"productId":"gem_pack_1"})");
    EXPECT_EQ(watcher->emissions(), (std::vector<engine::EventWatcher::Emission>{
                                        {"in_app_purchase_event", "0|gem_pack_1|order-1|token-1"},
                                        {"in_app_purchase_event", "1|gem_pack_1|order-1|"},
                                        {"sku_information_event", R"({"productId":"gem_pack_1"})"},
                                    }));
}

// The store hands back unconsumed purchases as the host starts, before the game's receiver
// exists: they wait, in order, instead of reaching no one.
TEST_F(PlatformBridgeTest, PurchaseReportsBeforeTheReceiverWaitForIt) {
    PlatformBridge::purchaseCompleted("gem_pack_1", "order-1", "token-1");
    PlatformBridge::consumptionCompleted("gem_pack_0", "order-0");
    PlatformBridge::skuInformationResponse(R"({"productId":"gem_pack_1"})");
    EXPECT_EQ(watcher->emissions(), (std::vector<engine::EventWatcher::Emission>{
                                        {"sku_information_event", R"({"productId":"gem_pack_1"})"},
                                    }));
    PlatformBridge::setPurchaseReceiverReady(true);
    PlatformBridge::purchaseCompleted("gem_pack_2", "order-2", "token-2");
    EXPECT_EQ(watcher->emissions(), (std::vector<engine::EventWatcher::Emission>{
                                        {"sku_information_event", R"({"productId":"gem_pack_1"})"},
                                        {"in_app_purchase_event", "0|gem_pack_1|order-1|token-1"},
                                        {"in_app_purchase_event", "1|gem_pack_0|order-0|"},
                                        {"in_app_purchase_event", "0|gem_pack_2|order-2|token-2"},
                                    }));

    // Gone again (the receiver was freed): the next report waits for the next one.
    PlatformBridge::setPurchaseReceiverReady(false);
    PlatformBridge::purchaseCompleted("gem_pack_3", "order-3", "token-3");
    EXPECT_EQ(watcher->emissions().size(), 4u);
}

TEST_F(PlatformBridgeTest, AdvertAndRewardReportsBecomeNotifications) {
    PlatformBridge::adEvent(4);
    PlatformBridge::adAvailability(true);
    PlatformBridge::adAvailability(false);
    PlatformBridge::addGem(30);
    PlatformBridge::addGold(-5);
    EXPECT_EQ(notifications,
              (std::vector<std::string>{"adEvent 4", "adAvailable 1", "adAvailable 2", "addGem 30",
                                        "addGold -5"}));
}

TEST_F(PlatformBridgeTest, SignInAndOutAreRecordedAndAnnounced) {
    bool loadRequested = false;
    Galdora::ServiceHooks::get().takeSavedGameLoadRequest = [&] {
        return std::exchange(loadRequested, false);
    };
    auto* options = Galdora::GameOptions::getInstance();

    PlatformBridge::onSignInFinished(false);
    EXPECT_TRUE(watcher->emissions().empty());
    EXPECT_FALSE(options->isCenterSignedIn());

    PlatformBridge::onSignInFinished(true);
    EXPECT_TRUE(options->isCenterSignedIn());
    EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey("CenterSignedIn"));
    EXPECT_TRUE(host->getCalls("loadSavedGame").empty());

    loadRequested = true;
    PlatformBridge::onSignInFinished(true);
    EXPECT_EQ(host->getCalls("loadSavedGame").size(), 1u);
    EXPECT_FALSE(loadRequested);

    PlatformBridge::onSignOutFinished(false);
    EXPECT_TRUE(options->isCenterSignedIn());
    PlatformBridge::onSignOutFinished(true);
    EXPECT_FALSE(options->isCenterSignedIn());
    EXPECT_EQ(watcher->names(), (std::vector<std::string>{"center_connection", "center_connection",
                                                          "center_connection"}));
    EXPECT_EQ(watcher->emissions().back().detail, "1");
}

TEST_F(PlatformBridgeTest, SavedGameReportByItsPlayerId) {
    struct Case {
        bool success;
        const char* data;
        bool signedIn;
        const char* savedId;   // what the migration is told; "-" for nothing
        bool check;            // saved-game check scheduled
        bool writesCurrentId;  // updateSavedGame with the current id
    };
    const Case cases[] = {
        {true, "777", true, "777", true, false}, {true, "42", true, "42", false, false},
        {true, "", true, "-", false, true},      {true, "", false, "-", false, false},
        {false, "777", true, "-", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data) + (c.success ? " ok" : " failed"));
        Galdora::UserSystem::getInstance()->playerIdText = "42";
        std::string savedId = "-";
        bool checked = false;
        Galdora::ServiceHooks::get().setSavedPlayerId = [&](const std::string& id) {
            savedId = id;
        };
        Galdora::ServiceHooks::get().scheduleSavedGameCheck = [&] { checked = true; };
        host = &engine::HostLink::getInstance()->setBackend(
            std::make_unique<engine::RecordingHostBackend>());
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "isConnectedToGoogle", c.signedIn);

        PlatformBridge::onGetSavedDataFinished(c.success, c.data);
        EXPECT_EQ(savedId, c.savedId);
        EXPECT_EQ(checked, c.check);
        const auto updates = host->getCalls("updateSavedGame");
        ASSERT_EQ(updates.size(), c.writesCurrentId ? 1u : 0u);
        if (c.writesCurrentId) {
            EXPECT_EQ(updates.front().arguments, std::vector<engine::HostValue>{std::string("42")});
        }
    }
}

}  // namespace
