#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/analytics_wrapper.h"
#include "game/core/services/attribution_service.h"
#include "game/core/services/services_test.h"
#include "game/core/services/user_system.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_services.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"

namespace roosters_test {

// The services setting (recording host, fresh session and analytics) over the game fixtures,
// with the options loaded in English (global flavour, market bits 128, minimum server version
// 7, server "us-2"), fresh rooster, shop, inventory and gym singletons wired into the session,
// a fixed clock at kNow, a player of level 10 with the base-info read, and the background
// node's messages collected.
class RoostersTest : public services_test::ServicesTest {
  protected:
    static constexpr int64_t kNow = 1500000;
    // The attribution token of the cache-integrity event.
    static constexpr const char* kIntegrityToken = "integrity-token";

    void SetUp() override {
        ServicesTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(
            testing_support::fixturePath("game"));
        core_test::CoreTest::loadOptions("en");
        engine::Clock::setFixedSeconds(kNow);
        engine::Random::seedLrand48(7);
        Galdora::RoosterServices::installSessionHooks();
        Galdora::RequestHooks::get().showMessage = [this](const std::string& text) {
            messages.push_back(text);
        };
        Galdora::AnalyticsWrapper::initialize();
        Galdora::AnalyticsWrapper::eventTokenTable[Galdora::ShopSystem::kCacheIntegrityEvent] =
            kIntegrityToken;
        user()->level = 10;
        user()->loaded = true;
    }
    void TearDown() override {
        destroySystems();
        Galdora::RequestHooks::reset();
        ServicesTest::TearDown();
    }
    static void destroySystems() {
        Galdora::ShopSystem::destroyInstance();
        Galdora::InventorySystem::destroyInstance();
        Galdora::RoosterSystem::destroyInstance();
        Galdora::TrainingSystem::destroyInstance();
    }
    // A new process: the systems and the settings store start again from disk.
    static void restart() {
        destroySystems();
        engine::KeyValueStore::destroyInstance();
    }

    static Galdora::UserSystem* user() { return Galdora::UserSystem::getInstance(); }
    static Galdora::ShopSystem* shop() { return Galdora::ShopSystem::getInstance(); }
    static Galdora::InventorySystem* inventory() { return Galdora::InventorySystem::getInstance(); }
    static Galdora::RoosterSystem* roosters() { return Galdora::RoosterSystem::getInstance(); }
    static Galdora::TrainingSystem* training() { return Galdora::TrainingSystem::getInstance(); }

    static rapidjson::Document roosterFixture(const std::string& name) {
        return fixture("roosters/" + name);
    }
    // The fixture catalogue, the login's owned items and roosters.
    static void loadCatalogue() {
        ASSERT_TRUE(shop()->initFromServer(roosterFixture("base_info.json")));
    }
    static void loadLogin() {
        const rapidjson::Document login = roosterFixture("login.json");
        ASSERT_TRUE(inventory()->init(login["data"]));
        ASSERT_TRUE(roosters()->addUserRoostersDataArray(login["data"]));
    }
    // Frames of one second each.
    static void runSeconds(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            engine::Clock::advanceSeconds(1);
            engine::Director::getInstance()->mainLoop(1.0f);
        }
    }
    // How often the cache-integrity event reached the attribution service.
    static size_t integrityReports() {
        size_t count = 0;
        for (const auto& event : Galdora::AttributionService::getInstance()->getEvents()) {
            count += event.token == kIntegrityToken ? 1 : 0;
        }
        return count;
    }
    // The product lists the store was asked about.
    std::vector<std::string> storeQueries() const {
        std::vector<std::string> queries;
        for (const auto& call : host->getCalls("queryInventoryInfo")) {
            queries.push_back(std::get<std::string>(call.arguments.at(0)));
        }
        return queries;
    }

    std::vector<std::string> messages;
};

}  // namespace roosters_test
