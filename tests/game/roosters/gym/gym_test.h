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
#include "game/core/services/gd_label.h"
#include "game/roosters/rooster_screens_test.h"
#include "game/shop/live_ops_system.h"
#include "support/temp_dir.h"

namespace gym_test {

// The rooster screens' setting with the gym (tests/fixtures/game/roosters/gym: ten rooms, the
// gym's server-API rows, race 1 and 2 skeletons with the training animations; the trainer and
// room skeletons of tests/fixtures/game/roosters/Training), the gym sheets and strings of the
// gallery, the login's roosters (race 1 with a training far in the future, race 2 idle), a
// player with gold and gems, and a scripted HTTP transport.
class GymTest : public roosters_test::RoosterScreensTest {
  protected:
    using Reply = engine::ScriptedHttpTransport::Reply;
    using Type = engine::HttpRequest::Type;

    void SetUp() override {
        RoosterScreensTest::SetUp();
        const std::vector<std::string> folders = {
            "roosters/gym", "roosters", testing_support::fixturePath("gallery/roosters"),
            testing_support::fixturePath("gallery/common"), kArt};
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths(folders);
        core_test::CoreTest::loadOptions("en");
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
            files->addSearchPath(*folder, true);
        }
        // The store again, so that races 1 and 2 take the skeletons with the gym's animations.
        Galdora::RoosterSystem::destroyInstance();
        ASSERT_TRUE(roosters()->init());
        for (Galdora::Race race = 1; race <= 4; ++race) {
            ASSERT_TRUE(roosters()->loadSkeletonData(race)) << race;
        }
        loadConfig();
        loadLogin();
        training()->initTrainingRooms(roosterFixture("gym/rooms.json")["trainingRooms"]);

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
        Galdora::LiveOpsSystem::destroyInstance();
        Galdora::ScreenOpeners::reset();
        RoosterScreensTest::TearDown();
    }

    // Every later request of the API gets the reply.
    void script(const std::string& path, Reply reply) {
        http->reply(Type::POST, Galdora::GameOptions::getInstance()->getServerBaseAddress() + path,
                    std::move(reply));
    }
    void scriptOk(const std::string& path, const std::string& data) {
        script(path, Reply::of(200, R"({"msg": "OK", "data": )" + data + "}"));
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
    static bool shown(const engine::Node* node) {
        for (; node; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        return node == nullptr;
    }
    // Taps the middle of a node on the screen.
    void tap(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        input.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        frames.runFrames(2);
    }
    // Runs frames until the scripted replies are in.
    void settle(int count = 40) { frames.runFrames(count); }

    Galdora::LayerExtension* root = nullptr;
    engine::ScriptedHttpTransport* http = nullptr;
};

}  // namespace gym_test
