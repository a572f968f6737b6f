#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/host/host_classes.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "engine/testing/node_query.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/fight_services.h"
#include "game/roosters/rooster_screens_test.h"
#include "game/shop/chest_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/world/campaign/campaign_system.h"
#include "game/world/dungeons/dungeon_system.h"

namespace fight_test {

// The rooster screens' setting with the fight screens' fixtures (tests/fixtures/game/fight: the
// ending and arena sheets, the home background; fight/arena: their server-API rows and
// strings; screens and startup/common: the wait layer and the popups), the fixture login's roosters
// with the first one current (race 1, level 7, 120 xp), levels 7 and 8 needing 200 and 300 xp, a
// wallet of 10 gems and 500 gold, a find cost of 50 gold, eight empty chest slots, a scripted HTTP
// transport and every opener call recorded.
class FightScreensTest : public roosters_test::RoosterScreensTest {
  protected:
    static constexpr int64_t kRoosterId = 3000000001;
    static constexpr int kFindCost = 50;
    inline static const std::string kBase = "https://us2.test:22222/v1";

    void SetUp() override {
        RoosterScreensTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({"fight/arena"});
        core_test::CoreTest::loadOptions("en");
        files->addSearchPath(kArt, true);
        files->addSearchPath("fight", true);
        // The sheets of the request wait layer and of the message and system popups.
        files->addSearchPath("screens");
        files->addSearchPath("startup/common");

        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
        for (int i = 1; i <= 20; ++i) {
            host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID",
                            std::string("guid-") + std::to_string(i));
        }
        user()->accessToken = "token-1";
        user()->playerIdText = "4200000000123";
        user()->gems = 10;
        user()->gold = 500;

        loadCatalogue();
        loadLogin();
        // After the catalogue, whose base info carries a configuration of its own.
        loadConfig({{"findOpponentCost", kFindCost}});
        roosters()->setCurrentRooster(kRoosterId);
        roosters()->initRoosterLevelXp(parse(R"({"7": 200, "8": 300})"));
        Galdora::ChestSystem::getInstance()->manualInit();
        Galdora::FightServices::install();
        Galdora::ScreenOpenerLog::setRecorder(
            [this](const Galdora::ScreenOpenerCall& call) { openerCalls.push_back(call); });
    }
    void TearDown() override {
        Galdora::ScreenOpeners::reset();
        Galdora::CampaignSystem::destroyInstance();
        Galdora::DungeonSystem::destroyInstance();
        Galdora::ChestSystem::destroyInstance();
        Galdora::LiveOpsSystem::destroyInstance();
        Galdora::PiggyBankManager::destroyInstance();
        engine::HttpClient::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        RoosterScreensTest::TearDown();
    }

    // The names of the openers called so far, in order.
    std::vector<std::string> openerNames() const {
        std::vector<std::string> names;
        for (const auto& call : openerCalls) {
            names.push_back(call.name);
        }
        return names;
    }
    // The frame a sprite shows; empty for anything else.
    static std::string frameOf(const engine::Node* node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
    }
    // The text of the named label under root; empty when there is none.
    static std::string textOf(const engine::Node* root, const std::string& name) {
        const engine::Node* node = engine::NodeQuery::findByName(root, name);
        return node ? node->getDisplayText() : "";
    }
    // The JSON text of the one request the transport saw for the relative URL.
    std::string requestBody(const std::string& relativeUrl) const {
        std::string body;
        int count = 0;
        for (const auto& request : http->sent()) {
            if (request.url == kBase + relativeUrl) {
                body = request.body;
                ++count;
            }
        }
        EXPECT_EQ(count, 1) << relativeUrl;
        return body;
    }

    engine::ScriptedHttpTransport* http = nullptr;
    std::vector<Galdora::ScreenOpenerCall> openerCalls;
};

}  // namespace fight_test
