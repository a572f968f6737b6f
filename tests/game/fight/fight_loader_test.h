#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/host/host_classes.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/loader/fight_loader_hooks.h"
#include "game/roosters/rooster_screens_test.h"

namespace fight_test {

// A rooster record of the race: level 4, no items unless given, training over unless an end
// time is given.
inline std::string loaderRoosterJson(int64_t id, int race, const std::string& name,
                                     const std::string& equipment = "[0, 0, 0, 0, 0, 0]",
                                     int64_t trainingEnd = 0) {
    return "{\"roosterRace\": " + std::to_string(race) + ", \"id\": " + std::to_string(id) +
           ", \"name\": \"" + name + "\", \"levelInfo\": [4, 10], \"stats\": [90, 9, 8, 7]" +
           ", \"equipment\": " + equipment + ", \"train\": [0, 0, 0, " +
           std::to_string(trainingEnd) + ", 5, 0]}";
}

// The rooster screens' setting (the four race skeletons, the rooster art and the fixture
// catalogue, every feature switch open) with the fight entry's art and strings of tests/fixtures/game/fight/loader, its
// server-API rows, the wait layer's spinner, a signed-in session and a scripted HTTP transport.
// Opener calls are recorded in `opened` ("name arg arg ..."), error toasts in `errors`; the hooks
// and openers are reset after each test.
class FightLoaderTest : public roosters_test::RoosterScreensTest {
  protected:
    static constexpr const char* kBase = "https://us2.test:22222/v1";
    static constexpr const char* kLoaderArt = "fight/loader";

    void SetUp() override {
        RoosterScreensTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({kLoaderArt, kArt});
        core_test::CoreTest::loadOptions("en");
        // The options' language paths come first; the art goes in front of them again.
        files->addSearchPath(kArt, true);
        files->addSearchPath(kLoaderArt, true);
        files->addSearchPath("screens");  // the request wait layer's spinner
        loadCatalogue();
        openOnlineFightSwitch();

        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
        user()->accessToken = "token-1";
        user()->playerIdText = "4200000000123";
        for (int i = 1; i <= 40; ++i) {
            host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID",
                            std::string("guid-") + std::to_string(i));
        }
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
        Galdora::ScreenOpenerLog::setRecorder([this](const Galdora::ScreenOpenerCall& call) {
            std::string text = call.name;
            for (const std::string& argument : call.arguments) {
                text += " " + argument;
            }
            opened.push_back(text);
        });
    }
    void TearDown() override {
        itemPanel = {};  // its callbacks may hold a screen
        Galdora::ScreenOpeners::reset();
        Galdora::FightLoaderHooks::reset();
        Galdora::CoreHooks::get().showError = [](const std::string&) {};
        engine::HttpClient::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        RoosterScreensTest::TearDown();
    }

    // The catalogue's server configuration with every feature switch open, the online team
    // fight's among them.
    static void openOnlineFightSwitch() {
        rapidjson::Document reply = roosterFixture("base_info.json");
        rapidjson::Value open(rapidjson::kArrayType);
        for (int i = 0; i < 41; ++i) {
            open.PushBack(1, reply.GetAllocator());
        }
        reply["data"]["config"]["gameAccessVersion"] = open;
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply["data"]))
            << Galdora::GameConfigs::getInstance()->getLastReadFailure();
    }
    // The player's roosters, one record each.
    void giveRoosters(const std::vector<std::string>& records) {
        for (const std::string& record : records) {
            ASSERT_TRUE(roosters()->addUserRoostersData(parse(record))) << record;
        }
    }
    static void storeOnlinePair(int value) {
        engine::KeyValueStore::getInstance()->setIntegerForKey("ROOSTERS_ONLINE", value);
    }
    static int storedOnlinePair() {
        return engine::KeyValueStore::getInstance()->getIntegerForKey("ROOSTERS_ONLINE");
    }
    // The reply to every later POST of the path.
    void script(const std::string& path, engine::ScriptedHttpTransport::Reply reply) {
        http->reply(engine::HttpRequest::Type::POST, kBase + path, std::move(reply));
    }
    // The sent requests as "path body".
    std::vector<std::string> sent() const {
        std::vector<std::string> requests;
        for (const auto& request : http->sent()) {
            requests.push_back(request.url.substr(std::string(kBase).size()) + " " + request.body);
        }
        return requests;
    }
    // The opener calls of one name.
    std::vector<std::string> openedNamed(const std::string& name) const {
        std::vector<std::string> calls;
        for (const std::string& call : opened) {
            if (call == name || call.starts_with(name + " ")) {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // The item panel opens nowhere; each opening's rooster copy and callbacks are kept in
    // `itemPanel`.
    void captureItemPanel() {
        Galdora::ScreenOpeners::get().inventoryPanel.set(
            [this](Galdora::LayerExtension*, int, Galdora::RoosterData* copy,
                   std::function<void()> onClose, std::function<void(bool)> onDone,
                   std::function<void()>, int) {
                itemPanel.edited = copy;
                itemPanel.close = std::move(onClose);
                itemPanel.done = std::move(onDone);
            });
    }
    static std::string ok(const std::string& data) {
        return R"({"msg": "OK", "data": )" + data + "}";
    }
    static engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }

    struct ItemPanelCall {
        Galdora::RoosterData* edited = nullptr;  // the rooster copy the panel edits
        std::function<void()> close;
        std::function<void(bool)> done;
    };
    ItemPanelCall itemPanel;
    engine::ScriptedHttpTransport* http = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> errors;
};

}  // namespace fight_test
