#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/screens/screen_openers.h"
#include "game/roosters/rooster_screens_test.h"

namespace roosters_test {

// The rooster screens' setting for screens that talk to the server: fixture folders searched
// before the options' own, a scripted HTTP transport that answers from the test, a signed-in
// player with gold and gems, and a plain screen to push popups on.
class ScriptedScreensTest : public RoosterScreensTest {
  protected:
    using Reply = engine::ScriptedHttpTransport::Reply;
    using Type = engine::HttpRequest::Type;

    void TearDown() override {
        root = nullptr;
        http = nullptr;
        engine::HttpClient::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        Galdora::ScreenOpeners::reset();
        RoosterScreensTest::TearDown();
    }

    // Loads the options with the folders searched, in that order, before everything else.
    static void searchFolders(const std::vector<std::string>& folders) {
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths(folders);
        core_test::CoreTest::loadOptions("en");
        // The options put their own folders first; ours go in front again after them.
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
            files->addSearchPath(*folder, true);
        }
    }
    // The scripted transport, the player's session and the plain screen (after the login).
    void startSession() {
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
        user()->accessToken = "token-1";
        user()->playerIdText = "4200000000123";
        user()->gold = 1000;
        user()->gems = 50;

        root = Galdora::LayerExtension::create();
        scene->addChild(root);
        frames.tick();
    }

    // Every later request of the API gets the reply.
    void script(const std::string& path, Reply reply) {
        http->reply(Type::POST, Galdora::GameOptions::getInstance()->getServerBaseAddress() + path,
                    std::move(reply));
    }
    // The bodies sent so far, in order.
    std::vector<std::string> sentBodies() const {
        std::vector<std::string> bodies;
        for (const auto& sent : http->sent()) {
            bodies.push_back(sent.body);
        }
        return bodies;
    }
    // A label's text without the one space of padding at each end.
    static std::string text(const engine::Label* label) {
        const std::string shown = label ? label->getString() : "";
        return shown.size() >= 2 && shown.front() == ' ' && shown.back() == ' '
                   ? shown.substr(1, shown.size() - 2)
                   : shown;
    }
    // Taps the middle of a node on the screen.
    void tap(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        input.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    Galdora::LayerExtension* root = nullptr;
    engine::ScriptedHttpTransport* http = nullptr;
};

}  // namespace roosters_test
