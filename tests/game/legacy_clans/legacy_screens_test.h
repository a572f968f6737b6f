#pragma once

#include <string>
#include <vector>

#include "game/core/data/game_helpers.h"
#include "game/core/screens/layer_extension.h"
#include "game/legacy_clans/clan_system.h"
#include "game/world/map/world_map_test.h"

namespace legacy_clans_test {

using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

// The older clan screens on a running scene: the signed-in player, a scripted server with the
// fixtures of tests/fixtures/game/legacy_clans (their frames in one sheet, strings, server
// table) and a plain screen to push popups on.
class LegacyScreensTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        useScriptedServer("../legacy_clans");
        engine::FileUtils::getInstance()->addSearchPath("legacy_clans", true);
        // The frames of every older clan screen, whatever sheets they load.
        Galdora::GameHelpers::addLocalizedSpriteFrames("LegacyClansArt");
        Galdora::ClanSystem::getInstance()->purge();
        addPopupScreen();
    }
    void TearDown() override {
        Galdora::ClanSystem::getInstance()->purge();
        WorldMapTest::TearDown();
    }
    // The URL after "/v1" of every request sent, in order.
    std::vector<std::string> sentUrls() const {
        std::vector<std::string> urls;
        for (const auto& request : http->sent()) {
            const auto at = request.url.find("/v1/");
            urls.push_back(request.url.substr(at == std::string::npos ? 0 : at + 3));
        }
        return urls;
    }

};

}  // namespace legacy_clans_test
