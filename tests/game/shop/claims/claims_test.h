#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "game/core/data/core_hooks.h"
#include "game/core/screens/layer_extension.h"
#include "game/shop/quest_system.h"
#include "game/shop/shop_services.h"
#include "game/world/map/world_map_test.h"

namespace claims_test {

using Reply = engine::ScriptedHttpTransport::Reply;
using Type = engine::HttpRequest::Type;

// The town-map setting with the claim screens' fixtures (tests/fixtures/game/shop/claims:
// sheets, strings, server table) and a scripted server, every feature switch open, the shop
// services installed, a plain screen to push popups on, and the errors shown kept.
class ClaimsTest : public world_test::WorldMapTest {
  protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        useScriptedServer("../shop/claims");
        engine::FileUtils::getInstance()->addSearchPath("shop/claims", true);
        openEveryFeature();
        Galdora::QuestSystem::destroyInstance();
        Galdora::ShopServices::install();
        Galdora::CoreHooks::get().showError = [this](const std::string& text) {
            shownErrors.push_back(text);
        };
        addPopupScreen();
    }
    void TearDown() override {
        Galdora::QuestSystem::destroyInstance();
        Galdora::CoreHooks::reset();
        WorldMapTest::TearDown();
    }
    // The path after "/v1" and the body of every request sent, in order.
    std::vector<std::string> sentRequests() const {
        std::vector<std::string> requests;
        for (const auto& request : http->sent()) {
            const auto at = request.url.find("/v1/");
            requests.push_back(request.url.substr(at == std::string::npos ? 0 : at + 3) + " " +
                               request.body);
        }
        return requests;
    }
    std::vector<std::string> shownErrors;
};

}  // namespace claims_test
