#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/sprite_frame_cache.h"
#include "game/app/background_node_test.h"
#include "game/core/data/core_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/platform_bridge.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_system.h"
#include "game/shop/chest_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/shop_services.h"

namespace purchase_test {

// The background node's setting with the purchase fixtures of tests/fixtures/game/shop/purchases
// (the shop's server rows, strings and a catalogue of gear, a consumable, gem, gold and piggy
// bank packages), the shop's sheets and item icons, the shop wired into the game, a logged-in
// player of level 10 with 50 gems and 100 gold, and every error toast and analytics event recorded.
class ShopPurchaseTest : public background_test::BackgroundTest {
  public:
    static constexpr const char* kFolder = "shop/purchases";
    static constexpr const char* kBuyPath = "/shop/buy";
    static constexpr const char* kFeatherBuyPath = "/secretshop/shop";
    static constexpr const char* kCheckPath = "/shop/package/check";
    static constexpr const char* kConfirmPath = "/shop/package/confirm";

  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        login();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({kFolder});
        Galdora::GameOptions::purgeGameOptions();
        CoreTest::loadOptions("en");
        files->addSearchPath(kFolder, true);
        files->addSearchPath("shop");
        files->addSearchPath(testing_support::fixturePath("engine"));
        ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(
            fixture("shop/purchases/catalogue.json")));
        Galdora::ShopServices::install();
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            shownErrors.push_back(text);
        };
        for (const char* name :
             {"buy_weapon", "buy_armor", "buy_consumable", "consumable_1", "consumable_2",
              "purchase_gold1", "purchase_gold2", "buy_gem", "piggy_bank_purchase"}) {
            Galdora::AnalyticsWrapper::eventTokenTable[name] = name;
        }
        Galdora::AttributionService::getInstance()->start();
        user()->gems = 50;
        user()->gold = 100;
        user()->level = 10;
        // The shared popup and button pictures, at the sizes the popups lay out with.
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->registerFrame("9SliceMainCadr.png", engine::Size(300, 200));
        frames->registerFrame("9Slice2.png", engine::Size(400, 250));
        frames->registerFrame("CloseBigIcon.png", engine::Size(25, 25));
        frames->registerFrame("BUTTON_N1.png", engine::Size(60, 25));
    }
    void TearDown() override {
        Galdora::ScreenOpeners::reset();
        Galdora::InventorySystem::destroyInstance();
        Galdora::PiggyBankManager::destroyInstance();
        Galdora::ChestSystem::destroyInstance();
        Galdora::RoosterSystem::destroyInstance();
        BackgroundTest::TearDown();
    }

    static Galdora::ShopItemBase* item(int id) {
        return Galdora::ShopSystem::getInstance()->getItemById(id);
    }
    // The store's details of a product: its purchases may be confirmed.
    static void storeDetails(const std::string& sku) {
        Galdora::PlatformBridge::skuInformationResponse(
            R"({"productId":")" + sku +
            R"(","price":"$4.99","price_amount_micros":4990000,"price_currency_code":"USD"})");
    }
    // The names of the analytics events tracked so far, in order.
    static std::vector<std::string> trackedNames() {
        std::vector<std::string> names;
        for (const auto& event : Galdora::AttributionService::getInstance()->getEvents()) {
            names.push_back(event.token);
        }
        return names;
    }
    // What a game label shows, without the padding of outlined text.
    static std::string textOf(const Galdora::gdLabel* label) {
        return Galdora::GameHelpers::trimBeginEnd(label->getString());
    }
    // Whether a visible game label under the node shows the text.
    static bool showsText(const engine::Node* node, const std::string& text) {
        for (const auto* label : engine::NodeQuery::findAllOf<Galdora::gdLabel>(node)) {
            if (label->isVisible() && textOf(label) == text) {
                return true;
            }
        }
        return false;
    }
    // A shop reply whose wallet holds these gems and gold.
    static std::string walletReply(int gems, int gold) {
        return R"({"msg":"OK","data":{"wallet":[)" + std::to_string(gems) + "," +
               std::to_string(gold) + R"(,0,0,0],"walletChange":[1,1,0,0,0]}})";
    }

    std::vector<std::string> shownErrors;
};

}  // namespace purchase_test
