#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "engine/testing/event_watcher.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/roosters/roosters_test.h"
#include "game/shop/chest_system.h"
#include "game/shop/daily_login_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/shop/quest_system.h"
#include "game/shop/shop_services.h"

namespace shop_test {

// The rooster setting (English options, fixed clock at kNow, background-node messages in
// messages) with the shop's string table and sprite sheet from tests/fixtures/game/shop, the
// economy models fresh and wired into the session, one gem per 600 s of chest skip, the chest
// counter's full warnings counted and the screen openers recorded.
class ShopTest : public roosters_test::RoostersTest {
  protected:
    void SetUp() override {
        RoostersTest::SetUp();
        destroyEconomy();
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("shop", true);
        core_test::CoreTest::loadOptions("en");
        // Loading the options set the search paths anew; the shop's sheets are found here.
        files->addSearchPath("shop", true);
        loadConfig({{"slotSkipTime", 600}});
        Galdora::ShopServices::install();
        Galdora::ServiceHooks::get().checkChestInventoryFull = [this] { ++fullWarnings; };
        Galdora::ScreenOpenerLog::setRecorder(
            [this](const Galdora::ScreenOpenerCall& call) { openerCalls.push_back(call); });
    }
    void TearDown() override {
        destroyEconomy();
        Galdora::ScreenOpeners::reset();
        RoostersTest::TearDown();
    }
    static void destroyEconomy() {
        Galdora::ChestSystem::destroyInstance();
        Galdora::LiveOpsSystem::destroyInstance();
        Galdora::PiggyBankManager::destroyInstance();
        Galdora::DailyLoginSystem::destroyInstance();
        Galdora::QuestSystem::destroyInstance();
    }

    static Galdora::ChestSystem* chests() { return Galdora::ChestSystem::getInstance(); }
    static Galdora::LiveOpsSystem* liveOps() { return Galdora::LiveOpsSystem::getInstance(); }
    static Galdora::PiggyBankManager* piggyBank() {
        return Galdora::PiggyBankManager::getInstance();
    }
    static Galdora::DailyLoginSystem* dailyLogin() {
        return Galdora::DailyLoginSystem::getInstance();
    }
    static Galdora::QuestSystem* quests() { return Galdora::QuestSystem::getInstance(); }

    static rapidjson::Document shopFixture(const std::string& name) {
        return fixture("shop/" + name);
    }
    // A server chest object with the given members replacing the defaults.
    static std::string chestJson(int id, int type, int64_t breakTime,
                                 const std::string& extra = "") {
        return R"({"id": )" + std::to_string(id) + R"(, "type": )" + std::to_string(type) +
               R"(, "level": 2, "breakTime": )" + std::to_string(breakTime) +
               R"(, "totalCard": 8, "playerXp": 30, "secToOpen": 3600, "gemRange": [1, 4],)"
               R"( "goldRange": [50, 90], "rarityFixed": [3])" +
               (extra.empty() ? "" : ", " + extra) + "}";
    }
    // The login data holding these chest objects.
    static rapidjson::Document loginWithChests(const std::vector<std::string>& chestObjects) {
        std::string list;
        for (const auto& chest : chestObjects) {
            list += (list.empty() ? "" : ", ") + chest;
        }
        return parse(R"({"chests": [)" + list + "]}");
    }
    // The ids of the slot entries, 0 for an empty one.
    static std::vector<int> slotIds() {
        std::vector<int> ids;
        for (const Galdora::Chest* chest : chests()->getChests()) {
            ids.push_back(chest ? chest->id : 0);
        }
        return ids;
    }

    int fullWarnings = 0;
    std::vector<Galdora::ScreenOpenerCall> openerCalls;
};

// Records "live_ops_event" as "type:ended" texts, in order.
class LiveOpsLog {
  public:
    LiveOpsLog()
        : _watcher({Galdora::LiveOpsEvent::kName}, [](engine::EventCustom* event) {
              const auto* liveOps = static_cast<Galdora::LiveOpsEvent*>(event);
              return std::to_string(static_cast<int>(liveOps->type)) +
                     (liveOps->ended ? ":end" : ":run");
          }) {}
    // The texts recorded since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> texts;
        for (const auto& emission : _watcher.emissions()) {
            texts.push_back(emission.detail);
        }
        _watcher.clear();
        return texts;
    }

  private:
    engine::EventWatcher _watcher;
};

}  // namespace shop_test
