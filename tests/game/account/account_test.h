#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/testing/frame_driver.h"
#include "engine/testing/input_injector.h"
#include "game/account/setting_sub_popup.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/services_test.h"

namespace account_test {

// The account screens' setting: the services' recorders (host, analytics, sound), the
// resources of tests/fixtures/game/account with its build settings, a running scene on the
// design view, a scripted HTTP transport whose requests wait for the test to answer them, a
// signed-in player, a plain screen to push popups on, and every toast kept in order.
class AccountTest : public services_test::ServicesTest {
  protected:
    using Reply = engine::ScriptedHttpTransport::Reply;

    void SetUp() override {
        ServicesTest::SetUp();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(
            testing_support::fixturePath("game/account"));
        ASSERT_TRUE(Galdora::BuildSettings::getInstance()->loadFromFile(
            testing_support::fixturePath("game/account/build_settings.json")));
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            toasts.push_back("error " + text);
        };
        Galdora::RequestHooks::get().showMessage = [this](const std::string& text) {
            toasts.push_back("message " + text);
        };
        auto* view = engine::GLView::create("test");
        view->setFrameSize(1024, 576);
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
        engine::Director::getInstance()->setOpenGLView(view);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frames.tick();
    }
    void TearDown() override {
        if (settingListener) {
            engine::Director::getInstance()->getEventDispatcher()->removeEventListener(
                settingListener);
            settingListener = nullptr;
        }
        root = nullptr;
        http = nullptr;
        scene = nullptr;
        input = engine::InputInjector();
        engine::HttpClient::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        Galdora::ScreenOpeners::reset();
        Galdora::RequestHooks::reset();
        ServicesTest::TearDown();
    }

    // Options of the edition ("global" is flavour 0, "iran" flavour 1) with the fixture server
    // configuration and the edition's analytics table, the scripted transport, the session and the
    // plain screen.
    void start(const std::string& flavor = "global") {
        takenRequests = takenAnalytics = takenHostCalls = 0;
        toasts.clear();
        // A second start reads the options from the account fixtures again, not from the
        // folders a first start added.
        engine::FileUtils::getInstance()->setSearchPaths({});
        loadOptions("en", flavor);
        // The request wait layer's pictures.
        engine::FileUtils::getInstance()->addSearchPath(
            testing_support::fixturePath("game/screens"));
        loadConfig();
        // The account screens' pictures, in one sheet of their own.
        Galdora::GameHelpers::addLocalizedSpriteFrames("AccountArt");
        // The base info's plain options, as its reply spreads them.
        const rapidjson::Document baseInfo = fixture("base_info_config.json");
        ASSERT_TRUE(Galdora::GameOptions::getInstance()->initServerConfig(baseInfo));
        Galdora::AnalyticsWrapper::initialize();
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        scripted->setDefaultReply(Reply::held());
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
        Galdora::UserSystem* session = Galdora::UserSystem::getInstance();
        session->accessToken = "token-1";
        session->playerIdText = "4200000000123";
        session->playerId = 4200000000123;
        root = Galdora::LayerExtension::create();
        scene->addChild(root);
        frames.tick();
    }

    // Answers the oldest waiting request and lets the reply arrive.
    void answer(long status, const std::string& body) {
        ASSERT_GT(http->heldCount(), 0u) << "no request waits for " << body;
        http->answerHeld(0, Reply::of(status, body));
        frames.runFrames(2);
    }
    // The API path (without the base address) and body of each request sent since the last
    // take, as "path body".
    std::vector<std::string> takeRequests() {
        std::vector<std::string> taken;
        const std::string base = Galdora::GameOptions::getInstance()->getServerBaseAddress();
        for (; takenRequests < http->sent().size(); ++takenRequests) {
            const auto& sent = http->sent()[takenRequests];
            const std::string path =
                sent.url.rfind(base, 0) == 0 ? sent.url.substr(base.size()) : sent.url;
            taken.push_back(path + " " + sent.body);
        }
        return taken;
    }
    // The tokens of the attribution events since the last take.
    std::vector<std::string> takeAnalytics() {
        std::vector<std::string> taken;
        const auto& events = Galdora::AttributionService::getInstance()->getEvents();
        for (; takenAnalytics < events.size(); ++takenAnalytics) {
            taken.push_back(events[takenAnalytics].token);
        }
        return taken;
    }
    // The host calls of the class since the last take, as "method arguments".
    std::vector<std::string> takeHostCalls(const std::string& className) {
        std::vector<std::string> taken;
        const auto& calls = host->getCalls();
        for (; takenHostCalls < calls.size(); ++takenHostCalls) {
            const engine::HostCall& call = calls[takenHostCalls];
            if (call.className != className) {
                continue;
            }
            std::string text = call.method;
            for (const auto& argument : call.arguments) {
                if (const auto* number = std::get_if<int32_t>(&argument)) {
                    text += " " + std::to_string(*number);
                } else if (const auto* word = std::get_if<std::string>(&argument)) {
                    text += " " + *word;
                }
            }
            taken.push_back(text);
        }
        return taken;
    }
    // Long enough for a popup's open or close animation to end.
    void settle() { frames.runSeconds(0.6f); }
    // Events "setting_popup_event" heard since the start, by type.
    std::vector<int> settingEvents;
    void listenForSettingEvents() {
        settingListener =
            engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                "setting_popup_event", [this](engine::EventCustom* event) {
                    settingEvents.push_back(static_cast<int>(
                        static_cast<Galdora::SettingPopupEvent*>(event)->getType()));
                    lastGiftList = static_cast<Galdora::SettingPopupEvent*>(event)->getGiftList();
                });
    }
    std::vector<int> lastGiftList;
    engine::EventListenerCustom* settingListener = nullptr;

    std::vector<std::string> takeToasts() {
        std::vector<std::string> taken;
        taken.swap(toasts);
        return taken;
    }

    engine::Scene* scene = nullptr;
    engine::FrameDriver frames;
    engine::InputInjector input;
    Galdora::LayerExtension* root = nullptr;
    engine::ScriptedHttpTransport* http = nullptr;
    std::vector<std::string> toasts;
    size_t takenRequests = 0;
    size_t takenAnalytics = 0;
    size_t takenHostCalls = 0;
};

}  // namespace account_test
