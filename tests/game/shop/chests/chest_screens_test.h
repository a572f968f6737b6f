/*
 * Sets up a windowed engine, a scripted server and a signed-in player, so that a derived test can
 * drive the chest screens frame by frame. A test usually puts chests in the slots or scripts a
 * reply first, then opens a screen, taps nodes and reads back what was sent, shown or started.
 * Requests and tutorial steps end up in the fixture's own records instead of reaching a server or
 * a real tutorial. The order matters: a reply has to be scripted before the action that sends its
 * request, because anything unscripted stays pending.
 */
#pragma once

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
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
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/request_hooks.h"
#include "game/shop/chests/chest_open_confirm_popup.h"
#include "game/shop/chests/chest_opening_popup.h"
#include "game/shop/chests/chest_scene.h"
#include "game/shop/chests/chest_visual.h"
#include "game/shop/shop_test.h"
#include "game/world/map/top_bar.h"

namespace chest_test {

// The shop setting on a running scene of the design view (480 x 320), with the chest screens'
// sheets, chest skeletons and request rows of tests/fixtures/game/shop, the common sheets, a
// scripted HTTP transport (requests are held unless a reply is scripted), the fixture catalogue
// and owned items, 500 gems, and the tutorial openers recorded: every step started is kept with
// its callbacks.
class ChestScreensTest : public shop_test::ShopTest {
  protected:
    // Stands before each path handed to answer and is cut off again by sentRequests, so tests
    // write paths without it.
    static constexpr const char* kBase = "https://us2.test:22222/v1";

    // One tutorial step a screen started.
    struct TutorialStep {
        int step = 0;
        // Held, as the tutorial holds the node it lifts.
        engine::RefPtr<engine::Node> node;
        // The recording never calls this itself. A test ends the step by calling it with the step
        // number, and whatever the screen put off until then runs at that moment.
        std::function<void(int)> onClose;
    };

    void SetUp() override {
        ShopTest::SetUp();
        auto* view = engine::GLView::create("test");
        view->setFrameSize(1024, 576);
        view->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::FIXED_WIDTH);
        engine::Director::getInstance()->setOpenGLView(view);
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("startup/common");
        files->addSearchPath("screens");
        files->addSearchPath("world");
        ASSERT_TRUE(Galdora::GameOptions::getInstance()->initServerApisData(
            "chests/server_api.json"));
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        // Held requests get no reply, so a test can check what was sent without a success or an
        // error changing the screen behind it.
        scripted->setDefaultReply(engine::ScriptedHttpTransport::Reply::held());
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
        // The client owns the transport from then on.
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
        user()->accessToken = "token-1";
        user()->playerIdText = "4200000000123";
        for (int i = 1; i <= 40; ++i) {
            host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID",
                            std::string("guid-") + std::to_string(i));
        }
        loadCatalogue();
        loadLogin();
        user()->gems = 500;
        // 600 seconds of waiting cost one gem, and a started block counts in full: 1800 s left
        // show 3 gems, 1 s left still shows 1.
        loadConfig({{"slotSkipTime", 600}});
        auto& openers = Galdora::ScreenOpeners::get();
        openers.tutorialStepWithNodes.set([this](Galdora::LayerExtension*, int step,
                                                 std::vector<engine::Node*> nodes,
                                                 std::function<void(int)> onClose) {
            // As the tutorial does, the step becomes the session's.
            user()->tutorialStep = step;
            // Only the first node is kept, and a step started without nodes is recorded with a
            // null one, so the count of steps stays right either way.
            steps.push_back({step, engine::RefPtr<engine::Node>(nodes.empty() ? nullptr : nodes[0]),
                             std::move(onClose)});
        });
        openers.tutorialOnChange.set(
            [this](std::function<void()> onChange) { onChangeCallback = std::move(onChange); });
        openers.tutorialChanged.set([this] {
            // The callback is taken out of the member before it runs, so it runs once and may
            // register a successor without that one being wiped afterwards.
            std::function<void()> callback = std::move(onChangeCallback);
            // A moved-from std::function is left in an unspecified state, so the member is emptied
            // explicitly.
            onChangeCallback = nullptr;
            if (callback) {
                callback();
            }
        });
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frames.tick();
    }
    void TearDown() override {
        // The recorded steps hold references to nodes and callbacks into screens. They are let go
        // first, while the engine objects they belong to still exist.
        steps.clear();
        onChangeCallback = nullptr;
        scene = nullptr;
        input = engine::InputInjector();
        // The transport goes with the client that owns it, so http must not be used after this
        // line.
        engine::HttpClient::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        Galdora::TopBar::purge();
        engine::TextureCache::destroyInstance();
        ShopTest::TearDown();
    }

    // The slots hold these chest objects (see chestJson).
    static void holdChests(const std::vector<std::string>& chestObjects) {
        chests()->initFromServer(loginWithChests(chestObjects));
    }
    // The chest screen pushed in a scene of its own and entered.
    Galdora::ChestScene* openChestScene() {
        // A scene that could not be created is recorded as a failure and handed on as null. A void
        // test body then stops with its own ASSERT_NE, which cannot be used in a function
        // returning a value.
        engine::Scene* chestScene = Galdora::ChestScene::createScene();
        EXPECT_NE(chestScene, nullptr);
        if (!chestScene) {
            return nullptr;
        }
        engine::Director::getInstance()->pushScene(chestScene);
        frames.runFrames(2);
        // The screen is expected as the scene's first child; a first child of another type comes
        // back as null.
        return dynamic_cast<Galdora::ChestScene*>(chestScene->getChildren().front());
    }
    // A reply for the request, delivered when it is sent.
    void answer(engine::HttpRequest::Type type, const std::string& path, const std::string& body,
                long status = 200) {
        // The reply is matched by the full URL, so a query belongs in the path, as in
        // "/shop/chest?level=10".
        http->reply(type, kBase + path, engine::ScriptedHttpTransport::Reply::of(status, body));
    }
    void answerPost(const std::string& path, const std::string& body, long status = 200) {
        answer(engine::HttpRequest::Type::POST, path, body, status);
    }
    // The paths and bodies sent, in order.
    std::vector<std::string> sentRequests() const {
        std::vector<std::string> texts;
        for (const auto& request : http->sent()) {
            // The prefix is removed by length, not by comparison, so every request is taken to
            // start with kBase.
            const std::string url = request.url.substr(std::string(kBase).size());
            // A request without a body is listed as its path alone; otherwise one space separates
            // the two, as in /shop/buychest {"chestId":5}.
            texts.push_back(url + (request.body.empty() ? "" : " " + request.body));
        }
        return texts;
    }
    // Taps the node's centre.
    void tap(const engine::Node* node) {
        // The centre is worked out in the node's own space and then converted, so the tap follows
        // wherever its parents have moved it. Whatever lies on top at that point gets the touch,
        // so a screen still sliding in may need more frames first.
        const engine::Size size = node->getContentSize();
        input.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        frames.runFrames(2);
    }
    template <typename T>
    static std::vector<T*> all(const engine::Node* root) {
        return engine::NodeQuery::findAllOf<T>(root);
    }
    template <typename T>
    T* first() const {
        // The search starts at the running scene, so a popup on a pushed screen is found while
        // nodes of the scenes beneath are not.
        const std::vector<T*> found = all<T>(engine::Director::getInstance()->getRunningScene());
        return found.empty() ? nullptr : found.front();
    }
    static std::string text(const engine::Label* label) {
        // A missing label yields a text no screen shows, so a comparison fails with a readable
        // message instead of reading through null.
        return label ? Galdora::GameHelpers::trimBeginEnd(label->getString())
                     : std::string("<none>");
    }
    static engine::Color3B colour(const engine::Label* label) {
        return label ? label->getTextColor().rgb() : engine::Color3B(1, 2, 3);
    }
    // The notifications scheduled: title, text, id and delay.
    std::vector<std::vector<engine::HostValue>> scheduled() const {
        std::vector<std::vector<engine::HostValue>> calls;
        for (const auto& call : host->getCalls("SetNotification")) {
            calls.push_back(call.arguments);
        }
        return calls;
    }
    size_t cancels() const { return host->getCalls("CancelNotification").size(); }

    // Not owned: it points into the transport held by the HTTP client.
    engine::ScriptedHttpTransport* http = nullptr;
    engine::Scene* scene = nullptr;
    engine::FrameDriver frames;
    engine::InputInjector input;
    std::vector<TutorialStep> steps;
    std::function<void()> onChangeCallback;
};

}  // namespace chest_test
