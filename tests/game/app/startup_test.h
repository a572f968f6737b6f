#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/host/host_classes.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/runtime/gl_view.h"
#include "engine/scene/scene.h"
#include "engine/scene/texture_cache.h"
#include "engine/testing/frame_driver.h"
#include "engine/testing/input_injector.h"
#include "engine/testing/node_query.h"
#include "game/app/app_delegate.h"
#include "game/app/loading_scene.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/fetch_data_layer.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/services_test.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_services.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"
#include "game/world/map/top_bar.h"

namespace startup_test {

using Type = engine::HttpRequest::Type;
using Reply = engine::ScriptedHttpTransport::Reply;

// The base address of the fixture options ("us-2" with the fixture build settings) and the
// update address of the bundled manifest in tests/fixtures/game/startup/update.
inline const std::string kBase = "https://us2.test:22222/v1";
inline const std::string kManifestUrl = "https://cdn.test/manifests/project.manifest";
inline const std::string kDeviceId = "device-guid-1";

// The start-up resources of tests/fixtures/game/startup (options allowing "en" and "fa", the
// start-up sheets, the splash and four race skeletons, credits), a recording host whose device
// id is kDeviceId, a scripted HTTP transport, and every system of the start-up road fresh
// around each test.
class StartupTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        resetStartup();
        ::setenv(Galdora::BuildSettings::kPathVariable,
                 testing_support::fixturePath("game/build_settings.json").c_str(), 1);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(
            testing_support::fixturePath("game/startup"));
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID", kDeviceId);
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "getCurrentLanguage", std::string("en"));
        useScriptedHttp();
    }
    void useScriptedHttp() {
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
    }
    // Everything a new process would not have: the engine, the requests and the start-up
    // systems (the settings store and files stay).
    void restartProcess() {
        loading = nullptr;
        input = engine::InputInjector();
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
        app.reset();
        resetStartup();
        useScriptedHttp();
    }
    void TearDown() override {
        input = engine::InputInjector();
        loading = nullptr;
        Galdora::TopBar::purge();
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
        app.reset();
        ::unsetenv(Galdora::BuildSettings::kPathVariable);
        resetStartup();
        ServicesTest::TearDown();
    }
    static void resetStartup() {
        Galdora::ShopSystem::destroyInstance();
        Galdora::InventorySystem::destroyInstance();
        Galdora::RoosterSystem::destroyInstance();
        Galdora::TrainingSystem::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        Galdora::RequestHooks::reset();
        Galdora::LoadingScene::resetFailedUpdateCount();
        engine::TextureCache::destroyInstance();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

    // The application launched as the host launches it; the bundled manifest is found.
    void launch() {
        app.emplace();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        files()->addSearchPath("update");
    }
    // The state the logo scene leaves: the view, the options, the hooks and the default
    // configuration, with the bundled manifest found when withManifest.
    void prepareLoading(bool withManifest = true) {
        auto* view = engine::GLView::create("test");
        view->setFrameSize(1024, 576);
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
        director()->setOpenGLView(view);
        director()->setContentScaleFactor(Galdora::AppDelegate::contentScaleFactor());
        Galdora::AppDelegate::installHooks();
        Galdora::GameOptions::loadInfo();
        Galdora::GameConfigs::getInstance()->initDefault();
        if (withManifest) {
            files()->addSearchPath("update");
        }
    }
    // A running loading scene, kept in `loading`.
    void startLoading(bool withManifest = true) {
        prepareLoading(withManifest);
        director()->runWithScene(Galdora::LoadingScene::createScene());
        frames.tick();
        loading = runningLayer<Galdora::LoadingScene>();
        ASSERT_NE(loading, nullptr);
    }

    // The remote manifest says the bundled files are current.
    void scriptUpToDate() {
        http->reply(
            Type::GET, kManifestUrl,
            Reply::of(200, files()->getStringFromFile("update/manifests/project.manifest")));
    }
    void scriptApi(const std::string& path, Reply reply) {
        http->reply(Type::POST, kBase + path, std::move(reply));
    }
    static std::string fixtureText(const std::string& name) {
        return files()->getStringFromFile(testing_support::fixturePath("game/" + name));
    }
    // The whole road answered: the manifest, the fixture base info and login.
    void scriptRoad() {
        scriptUpToDate();
        scriptApi("/game/baseinfo", Reply::of(200, fixtureText("roosters/base_info.json")));
        scriptApi("/player/login", Reply::of(200, fixtureText("roosters/login.json")));
    }

    // The screen of the running scene when it is a T.
    template <class T>
    static T* runningLayer() {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene) {
            return nullptr;
        }
        const auto screens = engine::NodeQuery::findAllOf<T>(scene);
        return screens.empty() ? nullptr : screens.front();
    }
    static std::string runningSceneName() {
        engine::Scene* scene = director()->getRunningScene();
        return scene ? scene->getName() : "";
    }
    // Runs frames until done is true; between frames the skeleton workers get time to run.
    // False when it has not become true within 10 s.
    bool runUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            frames.tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool runUntilScene(const std::string& name) {
        return runUntil([&] { return runningSceneName() == name; });
    }
    bool runUntilSkeletonsDone() {
        return runUntil([&] { return loading->areSkeletonsDone(); });
    }
    // Bodies of the requests sent to a game-server path, in order.
    std::vector<std::string> bodiesSentTo(const std::string& path) const {
        std::vector<std::string> bodies;
        for (const auto& request : http->sent()) {
            if (request.url == kBase + path) {
                bodies.push_back(request.body);
            }
        }
        return bodies;
    }
    size_t countSentTo(const std::string& url) const {
        size_t count = 0;
        for (const auto& request : http->sent()) {
            count += request.url == url ? 1 : 0;
        }
        return count;
    }
    // Taps the middle of a node, as the player would.
    void tapNode(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        input.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    std::optional<Galdora::AppDelegate> app;
    engine::ScriptedHttpTransport* http = nullptr;
    engine::RefPtr<Galdora::LoadingScene> loading;
    engine::FrameDriver frames;
    engine::InputInjector input;
};

}  // namespace startup_test
