#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/testing/node_query.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/shop/chests/chest_screens_test.h"

namespace shops_test {

// The chest screens' setting with the shops' request rows (tests/fixtures/game/shop/shops),
// every error toast kept in errors and the opener calls readable as "name arg arg" texts.
class ShopsTest : public chest_test::ChestScreensTest {
  protected:
    void SetUp() override {
        ChestScreensTest::SetUp();
        ASSERT_TRUE(
            Galdora::GameOptions::getInstance()->initServerApisData("shops/server_api.json"));
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
    }
    void TearDown() override {
        Galdora::CoreHooks::get().showError = [](const std::string&) {};
        ChestScreensTest::TearDown();
    }

    // The server configuration with these feature switches (48 to 88) open or closed.
    static void setSwitches(const std::map<int, bool>& switches) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
        for (const auto& [number, open] : switches) {
            while (versions.Size() <= static_cast<unsigned>(number - 48)) {
                versions.PushBack(0, reply.GetAllocator());
            }
            // A version above the client's closes the switch.
            versions[static_cast<unsigned>(number - 48)] = open ? 0 : 99;
        }
        reply["config"]["slotSkipTime"] = 600;
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }
    // The opener calls since the last take, as "name arg arg" texts.
    std::vector<std::string> takeOpenerCalls() {
        std::vector<std::string> texts;
        for (const auto& call : openerCalls) {
            std::string text = call.name;
            for (const auto& argument : call.arguments) {
                text += " " + argument;
            }
            texts.push_back(text);
        }
        openerCalls.clear();
        return texts;
    }
    // The screen in the running scene, after the scene was pushed and entered.
    template <typename Screen>
    Screen* push(engine::Scene* made) {
        EXPECT_NE(made, nullptr);
        if (!made) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(made);
        frames.runFrames(2);
        return dynamic_cast<Screen*>(made->getChildren().front());
    }

    std::vector<std::string> errors;
};

}  // namespace shops_test
