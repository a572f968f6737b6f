#pragma once

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/host/host_classes.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http_transport.h"
#include "game/core/data/core_hooks.h"
#include "game/core/screens/error_cache.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/roosters/barracks/inventory_panel.h"
#include "game/roosters/rooster_screens_test.h"

namespace barracks_test {

using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

// The rooster screens' setting with the barracks catalogue and login
// (tests/fixtures/game/roosters/barracks): weapons 501 to 503 for everyone, 504 only for race 3,
// 505 from level 50, 506 without uses, 507 under repair; caps 511 and 512, vest 513, shield 514,
// potion 521; a race 1 rooster (3000000001, the default, cap 511 and weapon 501) and a bare race 2
// one (4294967338). A signed-in session with the fixture configuration, a scripted HTTP
// transport (every request is held unless scripted), the errors shown, and the tutorial steps
// the screens start.
class BarracksTest : public roosters_test::RoosterScreensTest {
  protected:
    static constexpr int64_t kFirstRoosterId = 3000000001;
    static constexpr int64_t kSecondRoosterId = 4294967338;
    inline static const std::string kBase = "https://us2.test:22222/v1";

    struct TutorialStep {
        int step;
        std::vector<engine::Node*> nodes;
        std::function<void(int)> onClose;
    };

    void SetUp() override {
        RoosterScreensTest::SetUp();
        // The options read the barracks' server-API table, then search the language folders;
        // the barracks fixtures and the rooster art come first again.
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({"roosters/barracks", kArt});
        core_test::CoreTest::loadOptions("en");
        files->addSearchPath(kArt, true);
        files->addSearchPath("roosters/barracks", true);
        loadConfig();

        for (int i = 1; i <= 20; ++i) {
            host->addAnswer(engine::PLATFORM_LINK_CLASS, "getGUID",
                            std::string("guid-") + std::to_string(i));
        }
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        scripted->setDefaultReply(Reply::held());
        http = scripted.get();
        engine::HttpClient::getInstance()->setTransport(std::move(scripted));
        user()->accessToken = "token-1";
        user()->playerIdText = "4200000000123";
        user()->gems = 1000;

        ASSERT_TRUE(shop()->initFromServer(roosterFixture("barracks/catalogue.json")));
        const rapidjson::Document login = roosterFixture("barracks/login.json");
        ASSERT_TRUE(inventory()->init(login["data"]));
        ASSERT_TRUE(roosters()->addUserRoostersDataArray(login["data"]));
        roosters()->setDefaultRoosterId(kFirstRoosterId);

        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            errors.push_back(text);
        };
        Galdora::ScreenOpeners::get().tutorialStepWithNodes.set(
            [this](Galdora::LayerExtension*, int step, std::vector<engine::Node*> nodes,
                   std::function<void(int)> onClose) {
                tutorialSteps.push_back({step, std::move(nodes), std::move(onClose)});
            });
        Galdora::ScreenOpeners::get().closeTutorialNow.set([this] { ++tutorialClosedNow; });
    }
    void TearDown() override {
        // The steps' callbacks may hold a screen.
        tutorialSteps.clear();
        Galdora::ScreenOpeners::reset();
        engine::HttpClient::destroyInstance();
        Galdora::ErrorCache::destroyInstance();
        http = nullptr;
        RoosterScreensTest::TearDown();
    }

    // The reply to every later request of that method and URL under the base address.
    void script(Type method, const std::string& relativeUrl, Reply reply) {
        http->reply(method, kBase + relativeUrl, std::move(reply));
    }
    // The requests sent to a URL under the base address, their bodies parsed.
    std::vector<rapidjson::Document> sentTo(const std::string& relativeUrl) const {
        std::vector<rapidjson::Document> bodies;
        for (const auto& request : http->sent()) {
            if (request.url.rfind(kBase + relativeUrl, 0) == 0) {
                bodies.emplace_back();
                bodies.back().Parse(request.body.c_str());
            }
        }
        return bodies;
    }
    static std::string text(const rapidjson::Value& value) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        return buffer.GetString();
    }
    static std::vector<int> slots(const Galdora::RoosterData& rooster) {
        const auto& items = rooster.getAssignedItems();
        return {items.begin(), items.end()};
    }
    // The card of an owned item in the item panel's table (built as the table builds it).
    static Galdora::InventoryCell* card(Galdora::InventoryPanel* panel, int itemId) {
        for (const auto& [row, ids] : panel->getRows().items) {
            for (size_t column = 0; column < ids.size(); ++column) {
                if (ids[column] != itemId) {
                    continue;
                }
                auto* cell = panel->tableCellAtIndex(panel->getTable(), row);
                return dynamic_cast<Galdora::InventoryCell*>(cell->getChildByTag(
                    Galdora::InventoryPanel::kFirstCellTag + static_cast<int>(column)));
            }
        }
        ADD_FAILURE() << "no card for " << itemId;
        return nullptr;
    }
    // Taps a node in its middle.
    void tap(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        input.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    engine::ScriptedHttpTransport* http = nullptr;
    std::vector<std::string> errors;
    std::vector<TutorialStep> tutorialSteps;
    int tutorialClosedNow = 0;
};

}  // namespace barracks_test
