#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/storage/file_utils.h"
#include "engine/testing/node_query.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_test.h"
#include "game/roosters/rooster_system.h"

namespace social_test {

// A server rooster object of the race, level and name.
inline std::string roosterJson(int64_t id, int race, int level, const std::string& name) {
    return R"({"id":)" + std::to_string(id) + R"(,"roosterRace":)" + std::to_string(race) +
           R"(,"name":")" + name + R"(","levelInfo":[)" + std::to_string(level) +
           R"(,0],"stats":[120,14,9,7],"equipment":[0,0,0,0,0,0]})";
}

// The screen fixture with the social screens' art, strings and server table, and the rooster
// skeletons of the four races.
class SocialScreenTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The options read the social strings; the screens' folders come after.
        auto* files = engine::FileUtils::getInstance();
        const std::string social = testing_support::fixturePath("game/social");
        files->setSearchPaths({social});
        core_test::CoreTest::loadOptions("en");
        for (const std::string& folder :
             {social, testing_support::fixturePath("gallery/common"),
              testing_support::fixturePath("gallery/fight_ending"), std::string("screens"),
              testing_support::fixturePath("engine"), std::string("fight/art")}) {
            files->addSearchPath(folder);
        }
        Galdora::GameOptions::getInstance()->initServerApisData("chat_server_api.json");
        ASSERT_TRUE(roosters()->init());
        for (Galdora::Race race = 1; race <= 4; ++race) {
            ASSERT_TRUE(roosters()->loadSkeletonData(race)) << race;
        }
    }
    void TearDown() override {
        Galdora::RoosterSystem::destroyInstance();
        ScreenTest::TearDown();
    }
    static Galdora::RoosterSystem* roosters() { return Galdora::RoosterSystem::getInstance(); }

    // The fixture configuration with every access switch from 48 to 88 open but the closed ones.
    static void openSwitches(const std::vector<int>& closed = {}) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value versions(rapidjson::kArrayType);
        for (int n = 48; n <= 88; ++n) {
            const bool shut = std::find(closed.begin(), closed.end(), n) != closed.end();
            versions.PushBack(shut ? 9999 : 1, reply.GetAllocator());
        }
        reply["config"]["gameAccessVersion"] = versions;
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }

    // The requests sent, as (path, body), in order.
    std::vector<std::pair<std::string, std::string>> sentRequests() const {
        std::vector<std::pair<std::string, std::string>> requests;
        for (const auto& request : http->sent()) {
            requests.emplace_back(request.url.substr(screen_test::kBase.size()), request.body);
        }
        return requests;
    }
    // Whether the node is still in the running scene.
    bool onStage(const engine::Node* node) const {
        for (const engine::Node* at = node; at; at = at->getParent()) {
            if (at == scene) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace social_test
