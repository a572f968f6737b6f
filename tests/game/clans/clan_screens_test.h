#pragma once

#include <rapidjson/document.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/node_query.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/layer_extension.h"
#include "game/world/map/world_map_test.h"

namespace clans_test {

using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;
using Flag = Galdora::GDClanDataFlag;
using Role = Galdora::GDClanUserRole;

// The clan screens on a running scene: the signed-in player (id kMe), a scripted server with
// the fixtures of tests/fixtures/game/clans (sheets, strings, server table), a fresh clan system
// and a plain screen to push popups on and add nodes to.
class ClanScreensTest : public world_test::WorldMapTest {
  protected:
    static constexpr int64_t kMe = 4'200'000'000'123;

    void SetUp() override {
        WorldMapTest::SetUp();
        useScriptedServer("../clans");
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("clans", true);
        // The older clan screens' fixtures hold the popup frames, in their one sheet.
        files->addSearchPath("legacy_clans");
        files->addSearchPath("startup/common");
        user()->playerId = kMe;
        // The loading scene's sheet of the common buttons.
        Galdora::GameHelpers::addLocalizedSpriteFrames("Buttons");
        Galdora::GameHelpers::addLocalizedSpriteFrames("LegacyClansArt");
        Galdora::GDClanSystem::destroyInstance();
        addPopupScreen();
    }
    void TearDown() override {
        Galdora::GDClanSystem::destroyInstance();
        WorldMapTest::TearDown();
    }
    static Galdora::GDClanSystem* clans() { return Galdora::GDClanSystem::getInstance(); }

    // The own clan 5 ("Red Combs", level 2, XP 30) with the player in the role (score 60,
    // taking part in wars unless told) and members 21 (soldier, score 40) and 22 (co-leader,
    // score 90); extra adds members to the clan object (",\"warTimes\":[...]").
    static void cacheOwnClan(Role role, const std::string& extra = "", bool warInclude = true,
                             int level = 2) {
        const std::string me = std::to_string(kMe);
        ASSERT_TRUE(clans()->setClanDetail(
            parse(R"({"id":5,"name":"Red Combs","signature":"We peck first","faction":1,"flag":3,)"
                  R"("levelInfo":[)" + std::to_string(level) + R"(,30],"score":700,"minLevel":8,"region":4,"members":[)"
                  R"({"id":)" + me + R"(,"name":"Me","role":)" +
                  std::to_string(static_cast<int>(role)) +
                  R"(,"score":60,"level":9,"warInclude":)" + (warInclude ? "true" : "false") +
                  R"(},)"
                  R"({"id":21,"name":"Ana","role":2,"score":40,"level":7},)"
                  R"({"id":22,"name":"Bo","role":1,"score":90,"level":12}])" +
                  extra + "}"),
            Flag::ownClan));
    }
    void tapNode(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        input.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        frames.runFrames(1);
    }
    // The body of every request sent, in order, with its URL after "/v1".
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& request : http->sent()) {
            const auto at = request.url.find("/v1/");
            out.push_back(request.url.substr(at == std::string::npos ? 0 : at + 3) + " " +
                          request.body);
        }
        return out;
    }

    // The fixture configuration with every feature switch open but those given.
    static void setSwitches(const std::vector<int>& closed) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
        versions.SetArray();
        for (int i = 48; i <= 88; ++i) {
            const bool open = std::find(closed.begin(), closed.end(), i) == closed.end();
            versions.PushBack(open ? 1 : 99999, reply.GetAllocator());
        }
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }

};

}  // namespace clans_test
