#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/storage/key_value_store.h"
#include "game/core/core_test.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_services.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"

namespace roosters_test {

// The core test setting (temporary writable directory, game fixtures, options loaded in
// English: global flavour, market bits 128, minimum server version 7) plus fresh rooster, shop,
// inventory and gym singletons, a fixed clock at kNow and recorders of what the models tell
// the session, analytics, the host and the background node.
class RoostersTest : public core_test::CoreTest {
  protected:
    static constexpr int64_t kNow = 1500000;

    void SetUp() override {
        CoreTest::SetUp();
        loadOptions("en");
        engine::Clock::setFixedSeconds(kNow);
        engine::Random::seedLrand48(7);
        auto& services = Galdora::RoosterServices::get();
        services.playerLevel = [this] { return playerLevel; };
        services.sessionLoaded = [this] { return sessionLoaded; };
        services.setInventoryChanged = [this] { inventoryChanged = true; };
        services.trackEvent = [this](const std::string& name) { trackedEvents.push_back(name); };
        services.queryInventoryInfo = [this](const std::string& skus) {
            storeQueries.push_back(skus);
        };
        services.showMessage = [this](const std::string& text) { messages.push_back(text); };
        services.cardsResourceEvent = [this](int itemId, int cards) {
            cardEvents.emplace_back(itemId, cards);
        };
    }
    void TearDown() override {
        resetRoosters();
        engine::Clock::useRealTime();
        CoreTest::TearDown();
    }
    static void resetRoosters() {
        destroySystems();
        Galdora::RoosterServices::reset();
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

    static Galdora::ShopSystem* shop() { return Galdora::ShopSystem::getInstance(); }
    static Galdora::InventorySystem* inventory() { return Galdora::InventorySystem::getInstance(); }
    static Galdora::RoosterSystem* roosters() { return Galdora::RoosterSystem::getInstance(); }
    static Galdora::TrainingSystem* training() { return Galdora::TrainingSystem::getInstance(); }

    static rapidjson::Document roosterFixture(const std::string& name) {
        return fixture("roosters/" + name);
    }
    // The fixture catalogue, the login's owned items and roosters.
    void loadCatalogue() { ASSERT_TRUE(shop()->initFromServer(roosterFixture("base_info.json"))); }
    void loadLogin() {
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

    int playerLevel = 10;
    bool sessionLoaded = true;
    bool inventoryChanged = false;
    std::vector<std::string> trackedEvents;
    std::vector<std::string> storeQueries;
    std::vector<std::string> messages;
    std::vector<std::pair<int, int>> cardEvents;
};

}  // namespace roosters_test
