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
#include "support/temp_dir.h"

namespace arsenal_test {

// The rooster screens' setting with the arsenal catalogue (tests/fixtures/game/roosters/arsenal:
// five weapon classes and two armour classes the player may own, nine items at level 3 and
// one at level 12 still to find), the arsenal and repair sheets and strings of the gallery and
// the shop's sheets, a signed-in player of level 10 with gold and gems, a scripted HTTP
// transport that answers "shop_upgrade" and "shop_repair" from the test, and a plain screen to
// push popups on.
class ArsenalTest : public roosters_test::RoosterScreensTest {
  protected:
    using Reply = engine::ScriptedHttpTransport::Reply;
    using Type = engine::HttpRequest::Type;

    void SetUp() override {
        RoosterScreensTest::SetUp();
        // The options put their own folders first; ours go in front again after them.
        const std::vector<std::string> folders = {"roosters/arsenal",
                                                  testing_support::fixturePath("gallery/roosters"),
                                                  testing_support::fixturePath("gallery/common"),
                                                  testing_support::fixturePath("game/shop"), kArt};
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths(folders);
        core_test::CoreTest::loadOptions("en");
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
            files->addSearchPath(*folder, true);
        }
        loadConfig();
        ASSERT_TRUE(shop()->initFromServer(roosterFixture("arsenal/base_info.json")));
        loadLogin();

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
    void TearDown() override {
        root = nullptr;
        http = nullptr;
        engine::HttpClient::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        Galdora::ScreenOpeners::reset();
        RoosterScreensTest::TearDown();
    }

    // The owned items: "inventories" entries [itemId, level, remainingUses, cards, repairEnd].
    static void own(const std::string& entries) {
        ASSERT_TRUE(inventory()->init(parse(R"({"inventories": [)" + entries + "]}")));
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

}  // namespace arsenal_test
