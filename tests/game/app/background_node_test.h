#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/net/scripted_socket_io_transport.h"
#include "engine/net/socket_io.h"
#include "engine/runtime/director.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/testing/event_watcher.h"
#include "engine/testing/node_query.h"
#include "game/account/migration_system.h"
#include "game/app/background_node.h"
#include "game/core/data/custom_socket_event.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_test.h"
#include "game/core/services/platform_bridge.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/message_popup.h"
#include "game/roosters/shop_system.h"
#include "game/shop/purchase_journal.h"
#include "game/shop/purchase_manager.h"

namespace background_test {

using Session = engine::ScriptedSocketIOTransport::Session;

// The socket address of the fixture server configuration.
inline const std::string kSocketAddress = "wss://socket.galdora.example:3000";
inline const std::string kPlayerA = "4294967303";

// The screen fixture with the background node installed as the persistent overlay node, the
// background fixtures (server table, strings, loading sheet, catalogue) ahead of the screen
// ones, the fixture server configuration and a scripted socket transport. The session starts
// loaded but not logged in; login() reads a login reply.
class BackgroundTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({"background"});
        Galdora::GameOptions::purgeGameOptions();
        CoreTest::loadOptions("en");
        files->addSearchPath("background", true);
        files->addSearchPath(testing_support::fixturePath("engine"));
        loadConfig();

        auto transport = std::make_unique<engine::ScriptedSocketIOTransport>();
        sockets = transport.get();
        engine::SocketIO::getInstance()->setTransport(std::move(transport));

        engine::SpriteFrameCache::getInstance()->registerFrame("MP_Background.png",
                                                               engine::Size(280, 56));
        Galdora::MessagePopup::messagesCount = 0;

        user()->loaded = true;
        node = Galdora::BackgroundNode::create();
        ASSERT_NE(node, nullptr);
        director()->setNotificationNode(node);
    }
    void TearDown() override {
        node = nullptr;
        engine::SocketIO::destroyInstance();
        Galdora::ShopSystem::destroyInstance();
        Galdora::PurchaseManager::destroyInstance();
        Galdora::PurchaseJournal::destroyInstance();
        Galdora::PlatformBridge::resetPurchaseReports();
        Galdora::MigrationSystem::destroyInstance();
        Galdora::MessagePopup::messagesCount = 0;
        ScreenTest::TearDown();
    }

    // The fixture login reply for the player id; the session is then logged in.
    void login(const std::string& playerId = kPlayerA) {
        rapidjson::Document reply = fixture("login_reply.json");
        reply["data"]["id"].SetInt64(std::stoll(playerId));
        ASSERT_TRUE(user()->init(reply["data"]));
        user()->loaded = true;
    }
    // Logs in, opens the session the node asks for and has the server acknowledge it.
    Session& connectAndRegister(const std::string& playerId = kPlayerA) {
        login(playerId);
        frames.runSeconds(1.1f);
        Session& session = sockets->lastSession();
        session.accept();
        frames.tick();
        session.deliver("register_callback", R"({"Msg":"registered"})");
        frames.tick();
        EXPECT_TRUE(node->getIsSocketRegistered());
        return session;
    }
    // The player ids of the "register_user" events a session carried; each must carry the
    // session's access token beside the id.
    static std::vector<std::string> registrations(const Session& session) {
        std::vector<std::string> ids;
        for (const auto& [event, text] : session.emitted()) {
            if (event != "register_user") {
                continue;
            }
            const rapidjson::Document registration = parse(text);
            EXPECT_EQ(registration["accessToken"].GetString(), user()->accessToken) << text;
            ids.push_back(registration["playerId"].GetString());
        }
        return ids;
    }
    // The toasts open on the node, oldest first, as "info: text" or "error: text".
    std::vector<std::string> toasts() const {
        std::vector<std::string> found;
        for (auto* popup : engine::NodeQuery::findAllOf<Galdora::MessagePopup>(node)) {
            const auto labels = engine::NodeQuery::findAllOf<engine::Label>(popup);
            if (labels.size() != 1) {
                ADD_FAILURE() << "a toast without its one label";
                continue;
            }
            const bool red = labels[0]->getTextColor() == engine::Color4B(255, 0, 0, 255);
            // The game label pads outlined text with a space on each side.
            found.push_back((red ? "error: " : "info: ") +
                            Galdora::GameHelpers::trimBeginEnd(labels[0]->getString()));
        }
        return found;
    }
    // The bodies of the requests sent to the path, in order.
    std::vector<std::string> sentTo(const std::string& path) const {
        std::vector<std::string> bodies;
        for (const auto& request : http->sent()) {
            if (request.url.ends_with(path)) {
                bodies.push_back(request.body);
            }
        }
        return bodies;
    }
    // The first argument of each recorded call of the host method.
    std::vector<std::string> hostCalls(const std::string& method) const {
        std::vector<std::string> arguments;
        for (const auto& call : host->getCalls(method)) {
            arguments.push_back(std::get<std::string>(call.arguments.at(0)));
        }
        return arguments;
    }
    static rapidjson::Document fixtureIn(const std::string& name) {
        return fixture("background/" + name);
    }

    Galdora::BackgroundNode* node = nullptr;
    engine::ScriptedSocketIOTransport* sockets = nullptr;
};

// Records every "socket_event" as "type message".
class SocketEventWatcher : public engine::EventWatcher {
  public:
    SocketEventWatcher()
        : engine::EventWatcher({Galdora::CustomSocketEvent::kName}, [](engine::EventCustom* e) {
              const auto* event = static_cast<Galdora::CustomSocketEvent*>(e);
              return std::to_string(static_cast<int>(event->type)) + " " + event->message;
          }) {}
    std::vector<std::string> details() const {
        std::vector<std::string> found;
        for (const auto& emission : emissions()) {
            found.push_back(emission.detail);
        }
        return found;
    }
};

}  // namespace background_test
