#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/core_test.h"
#include "game/core/data/game_configs.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/core/services/platform_bridge.h"
#include "game/shop/chests/chest_screens_test.h"
#include "game/shop/purchase_manager.h"

namespace offers_test {

// The shop screens' setting with the offers' fixtures of tests/fixtures/game/shop/offers (their
// strings, server rows and a catalogue of a weapon and a consumable for cards, a gem package,
// two gold packages, the piggy-bank package and two one-time-offer packages), 500 gems and
// 1000 gold, and every analytics event of these screens recorded.
class OffersTest : public chest_test::ChestScreensTest {
  protected:
    static constexpr int64_t kNow = 1500000;  // the fixed clock of the setting
    static constexpr int kSpear = 201;
    static constexpr int kNet = 30200;
    static constexpr int kGoldPackage = 30006;
    static constexpr int kPiggyPackage = 30030;
    static constexpr int kChestOffer = 30040;
    static constexpr int kGemOffer = 30041;

    void SetUp() override {
        ChestScreensTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("shop/offers", true);
        core_test::CoreTest::loadOptions("en");
        // Loading the options set the search paths anew.
        files->addSearchPath("shop/offers", true);
        files->addSearchPath("shop", true);
        for (const char* folder : {"startup/common", "screens", "world"}) {
            files->addSearchPath(folder);
        }
        ASSERT_TRUE(
            Galdora::GameOptions::getInstance()->initServerApisData("offers/server_api.json"));
        ASSERT_TRUE(Galdora::ShopSystem::getInstance()->initFromServer(
            shopFixture("offers/catalogue.json")));
        user()->gems = 500;
        user()->gold = 1000;
        for (const char* name : {"first_egg", "second_egg", "third_egg", "forth_egg", "fifth_egg",
                                 "sixth_egg", "shop_easterEggs_page_view", "specialOffer_view"}) {
            Galdora::AnalyticsWrapper::eventTokenTable[name] = name;
        }
        Galdora::AttributionService::destroyInstance();
        Galdora::AttributionService::getInstance()->start();
        // The shared popup frames, at the sizes the popups lay out with.
        auto* sheets = engine::SpriteFrameCache::getInstance();
        sheets->registerFrame("9SliceMainCadr.png", engine::Size(300, 200));
        sheets->registerFrame("CloseBigIcon.png", engine::Size(25, 25));
    }
    void TearDown() override {
        Galdora::PurchaseManager::destroyInstance();
        Galdora::AttributionService::destroyInstance();
        ChestScreensTest::TearDown();
    }

    // The easter-egg turn prices (configuration 113, a JSON list of [amount, currency]) and the
    // waiting time in minutes.
    static void setEggPrices(const std::string& costs, int rechargeMinutes) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value& config = reply["config"];
        rapidjson::Document list;
        list.Parse(costs.c_str());
        config["easterEggsCost"].CopyFrom(list, reply.GetAllocator());
        config["easterEggsRechargeTime"].SetInt(rechargeMinutes);
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }
    // The store's details of a product: its price is known.
    static void storeDetails(const std::string& sku) {
        Galdora::PlatformBridge::skuInformationResponse(
            R"({"productId":")" + sku +
            R"(","price":"$4.99","price_amount_micros":4990000,"price_currency_code":"USD"})");
    }
    // The analytics events tracked so far, in order.
    static std::vector<std::string> trackedNames() {
        std::vector<std::string> names;
        for (const auto& event : Galdora::AttributionService::getInstance()->getEvents()) {
            names.push_back(event.token);
        }
        return names;
    }
    // The names of the screen openers called so far, in order.
    std::vector<std::string> openerNames() const {
        std::vector<std::string> names;
        for (const auto& call : openerCalls) {
            names.push_back(call.name);
        }
        return names;
    }
    // Whether a visible label under the node shows the text.
    static bool showsText(const engine::Node* node, const std::string& shown) {
        for (const auto* label : all<engine::Label>(node)) {
            if (label->isVisible() && text(label) == shown) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace offers_test
