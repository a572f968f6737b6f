#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/host_classes.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/frame_driver.h"
#include "engine/testing/input_injector.h"
#include "engine/testing/node_query.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/gd_label.h"
#include "game/roosters/roosters_test.h"
#include "game/shop/chest_system.h"
#include "game/shop/daily_login_system.h"
#include "game/shop/live_ops_system.h"
#include "game/shop/piggy_bank_manager.h"
#include "game/world/map/map_hooks.h"
#include "game/world/map/map_scene.h"
#include "game/world/map/top_bar.h"

namespace world_test {

// The rooster models' setting (a player of level 10 with the base-info read, a fixed clock) on a
// running scene of the design view (480 x 270 visible), the town map fixtures of
// tests/fixtures/game/world (map skeleton, sheets, strings) and the server configuration
// fixture with every building open from level 1, and the economy models fresh with no daily
// reward due. Opener calls are recorded in `opened`; the map's neighbour hooks, the openers,
// the economy models and the resources bar are reset after each test.
class WorldMapTest : public roosters_test::RoostersTest {
  protected:
    void SetUp() override {
        RoostersTest::SetUp();
        setView(1024, 576);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frames.tick();

        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({"world"});
        core_test::CoreTest::loadOptions("en");
        files->addSearchPath("startup/common", true);
        files->addSearchPath("screens", true);
        files->addSearchPath("world", true);
        user()->name = "Rooster Fan";
        destroyEconomy();
        Galdora::DailyLoginSystem::getInstance()->setNextClaimTime(kNow + 3600);
        setUnlockLevels({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        Galdora::ScreenOpenerLog::setRecorder([this](const Galdora::ScreenOpenerCall& call) {
            std::string text = call.name;
            for (const std::string& argument : call.arguments) {
                text += " " + argument;
            }
            opened.push_back(text);
        });
    }
    void TearDown() override {
        screen = nullptr;
        if (http) {
            engine::HttpClient::destroyInstance();
            Galdora::ErrorCache::destroyInstance();
            Galdora::RequestHooks::reset();
            http = nullptr;
        }
        Galdora::TopBar::purge();
        scene = nullptr;
        input = engine::InputInjector();
        Galdora::MapHooks::reset();
        Galdora::ScreenOpeners::reset();
        destroyEconomy();
        engine::TextureCache::destroyInstance();
        RoostersTest::TearDown();
    }

    // The frame in pixels; the visible height follows (fixed width 480).
    static void setView(float width, float height) {
        auto* view = engine::GLView::create("test");
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
        engine::Director::getInstance()->setOpenGLView(view);
    }
    // The fixture configuration with the buildings' unlock levels replaced.
    static void setUnlockLevels(const std::vector<int>& levels) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value list(rapidjson::kArrayType);
        for (int level : levels) {
            list.PushBack(level, reply.GetAllocator());
        }
        reply["config"]["gameAccessLevel"] = list;
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply))
            << Galdora::GameConfigs::getInstance()->getLastReadFailure();
    }

    // The fixture configuration with every feature switch open for this client, and the
    // buildings' unlock levels replaced when levels are given.
    static void openEveryFeature(const std::vector<int>& unlockLevels = {}) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
        versions.SetArray();
        for (int i = 48; i <= 88; ++i) {
            versions.PushBack(1, reply.GetAllocator());
        }
        if (!unlockLevels.empty()) {
            rapidjson::Value& levels = reply["config"]["gameAccessLevel"];
            levels.SetArray();
            for (int level : unlockLevels) {
                levels.PushBack(level, reply.GetAllocator());
            }
        }
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }
    static void destroyEconomy() {
        Galdora::ChestSystem::destroyInstance();
        Galdora::DailyLoginSystem::destroyInstance();
        Galdora::LiveOpsSystem::destroyInstance();
        Galdora::PiggyBankManager::destroyInstance();
    }
    static Galdora::ChestSystem* chests() { return Galdora::ChestSystem::getInstance(); }
    static Galdora::LiveOpsSystem* liveOps() { return Galdora::LiveOpsSystem::getInstance(); }
    // A chest of the player's that opens at breakTime (0: not started).
    static void giveChest(int id, int64_t breakTime) {
        ASSERT_TRUE(chests()->addNewChest(id, Galdora::ChestType{1}, 1, breakTime));
    }
    // A server chest object, not started.
    static std::string chestJson(int id) {
        return R"({"id": )" + std::to_string(id) +
               R"(, "type": 2, "level": 1, "breakTime": 0, "totalCard": 5, "playerXp": 10,)"
               R"( "secToOpen": 60, "gemRange": [1, 2], "goldRange": [5, 9], "rarityFixed": [1]})";
    }
    // The one-time offer of the login data, ending at expiry; its popup is pending.
    static void giveOffer(int64_t expiry) {
        chests()->initSpecialOfferChest(parse(R"({"offer": {"id": 3, "expiry": )" +
                                              std::to_string(expiry) + R"(, "chest": )" +
                                              chestJson(9) + "}}"));
        ASSERT_NE(chests()->getOfferChest(), nullptr);
    }

    // Requests go to a scripted server (`http`) as the signed-in player, with the server table
    // and strings of the world fixture folder `folder` (under tests/fixtures/game/world).
    void useScriptedServer(const std::string& folder) {
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({"world/" + folder});
        core_test::CoreTest::loadOptions("en");
        files->addSearchPath("startup/common", true);
        files->addSearchPath("world", true);
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
        user()->accessToken = "token-1";
        user()->playerIdText = "4200000000123";
        for (int i = 1; i <= 20; ++i) {
            host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID",
                            std::string("guid-") + std::to_string(i));
        }
    }
    // The reply to every later request of that method and URL under the fixture server.
    void script(engine::HttpRequest::Type method, const std::string& relativeUrl,
                engine::ScriptedHttpTransport::Reply reply) {
        http->reply(method, "https://us2.test:22222/v1" + relativeUrl, std::move(reply));
    }

    // The player's three fixture roosters.
    void giveRoosters() { loadLogin(); }
    // A town map on the scene, its opening zoom done.
    Galdora::MapScene* openMap() {
        auto* map = Galdora::MapScene::create();
        EXPECT_NE(map, nullptr);
        if (map) {
            scene->addChild(map);
            frames.runSeconds(0.5f);
        }
        return map;
    }
    // Where a building's bone is on the screen.
    static engine::Vec2 buildingPoint(const Galdora::MapScene* map, int type) {
        const Galdora::MapBackground* background = map->getMapBackground();
        return background->getSkeleton()->convertToWorldSpace(
            background->getBuilding(type).position);
    }
    // The text of a game label without its padding.
    static std::string text(const engine::Label* label) {
        std::string value = label ? label->getString() : std::string();
        const auto first = value.find_first_not_of(' ');
        const auto last = value.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    // Sets an opener to push a plain popup on the screen it gets, so that the chain sees a
    // popup shown.
    static void pushStubPopup(Galdora::ScreenOpener<Galdora::LayerExtension*>& opener) {
        opener.set([](Galdora::LayerExtension* screen) {
            screen->pushPopup(Galdora::LayerExtension::create());
        });
    }

    // A plain screen on the scene to push popups on: `screen`.
    void addPopupScreen() {
        screen = Galdora::LayerExtension::create();
        scene->addChild(screen);
        frames.runFrames(1);
    }
    // Pushes the popup on the screen and lets it open; false for a null popup.
    bool push(Galdora::LayerExtension* popup) {
        if (!popup) {
            return false;
        }
        screen->pushPopup(popup);
        frames.runFrames(30);
        return true;
    }
    // Whether the popup is one of the screen's children.
    bool isShown(const engine::Node* popup) const {
        const auto& children = screen->getChildren();
        return std::find(children.begin(), children.end(), popup) != children.end();
    }

    engine::Scene* scene = nullptr;
    Galdora::LayerExtension* screen = nullptr;  // made by addPopupScreen
    engine::FrameDriver frames;
    engine::InputInjector input;
    std::vector<std::string> opened;
    engine::ScriptedHttpTransport* http = nullptr;  // set by useScriptedServer
};

}  // namespace world_test
