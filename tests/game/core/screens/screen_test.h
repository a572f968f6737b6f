#pragma once

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <memory>
#include <optional>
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
#include "game/core/screens/error_cache.h"
#include "game/core/screens/fetch_data_layer.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/services/services_test.h"

namespace screen_test {

using Galdora::FetchFailCause;
using Type = engine::HttpRequest::Type;
using Reply = engine::ScriptedHttpTransport::Reply;

// The base address of the fixture options ("us-2" with the fixture build settings).
inline const std::string kBase = "https://us2.test:22222/v1";

inline std::string jsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return buffer.GetString();
}

// A screen that records its reply callbacks and the refreshes after its popups close; a test
// may add its own step before the base handler runs.
class RecordingScreen : public Galdora::LayerExtension {
  public:
    struct Call {
        std::string apiName;
        // None for a success.
        std::optional<FetchFailCause> cause;
        std::string reply;
    };

    static RecordingScreen* create() {
        return engine::createRef(new RecordingScreen(),
                                 [](RecordingScreen* s) { return s->init(); });
    }
    static RecordingScreen* create(const engine::Color4B& color) {
        return engine::createRef(new RecordingScreen(),
                                 [&](RecordingScreen* s) { return s->initWithColor(color); });
    }

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override {
        calls.push_back({apiName, std::nullopt, jsonText(reply)});
        if (beforeBase) {
            beforeBase(this);
        }
        LayerExtension::sendRequestSuccedded(apiName, reply);
    }
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override {
        calls.push_back({apiName, cause, jsonText(reply)});
        if (beforeBase) {
            beforeBase(this);
        }
        LayerExtension::sendRequestFailed(apiName, cause, reply);
    }
    void refreshPopup() override { ++refreshes; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override {
        const bool claimed = LayerExtension::onTouchBegan(touch, event);
        touches += claimed ? 1 : 0;
        return claimed;
    }
    void keyBack() override {
        ++backKeys;
        LayerExtension::keyBack();
    }

    std::vector<Call> calls;
    int refreshes = 0;
    // Touches this screen claimed, and back keys it answered.
    int touches = 0;
    int backKeys = 0;
    std::function<void(RecordingScreen*)> beforeBase;

  protected:
    RecordingScreen() = default;
};

// A running scene on a 480 x 270 view, the fixture options with the request fixtures' server
// table and strings, a signed-in session, a scripted HTTP transport, and a host whose GUIDs
// are "guid-1", "guid-2", ... in order. Every singleton it touches is reset after the test.
class ScreenTest : public services_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        auto* view = engine::GLView::create("test");
        view->setFrameSize(1024, 576);
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
        director()->setOpenGLView(view);
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frames.tick();

        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(testing_support::fixturePath("game"));
        files->setSearchPaths({"screens"});
        CoreTest::loadOptions("en");
        files->addSearchPath("screens", true);
        files->addSearchPath(testing_support::fixturePath("engine"));

        for (int i = 1; i <= 20; ++i) {
            host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID",
                            std::string("guid-") + std::to_string(i));
        }
        host->addAnswer(engine::PLATFORM_LINK_CLASS, "getDeviceInfo", std::string("test phone"));

        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));

        user()->accessToken = "token-1";
        user()->playerIdText = "4200000000123";
        Galdora::RequestHooks::get().showMessage = [this](const std::string& text) {
            messages.push_back(text);
        };

        root = RecordingScreen::create();
        scene->addChild(root);
    }
    void TearDown() override {
        root = nullptr;
        scene = nullptr;
        input = engine::InputInjector();
        engine::HttpClient::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        Galdora::RequestHooks::reset();
        engine::TextureCache::destroyInstance();
        ServicesTest::TearDown();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }
    static Galdora::UserSystem* user() { return Galdora::UserSystem::getInstance(); }

    // The reply to every later request of that method and full URL.
    void script(Type method, const std::string& relativeUrl, Reply reply) {
        http->reply(method, kBase + relativeUrl, std::move(reply));
    }
    // Runs frames until the transport has seen n requests and their replies were delivered.
    void deliver(int frameCount = 2) { frames.runFrames(frameCount); }

    engine::Scene* scene = nullptr;
    RecordingScreen* root = nullptr;
    engine::FrameDriver frames;
    engine::InputInjector input;
    engine::ScriptedHttpTransport* http = nullptr;
    std::vector<std::string> messages;
};

}  // namespace screen_test
