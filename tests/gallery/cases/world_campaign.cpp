#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "gallery/gallery.h"
#include "game/shop/chest_system.h"
#include "game/world/campaign/campaign_popup.h"
#include "game/world/campaign/campaign_scene.h"
#include "game/world/campaign/campaign_system.h"

namespace {

using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;

// The campaign map of a player who passed the first two levels, run in place of the gallery's
// scene with its "game_campaign" reply answered from the gallery fixture.
Galdora::CampaignScene* runCampaign(GallerySession& s) {
    rapidjson::Document reply = s.fixture("world/campaign_reply.json");
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    reply.Accept(writer);
    s.http().reply(engine::HttpRequest::Type::GET,
                   s.baseUrl() + "/game/campaign?lang=" + s.language() + "&version=na",
                   Reply::of(200, text.GetString()));
    rapidjson::Document login;
    login.Parse(R"({"campProgress": 2})");
    Galdora::CampaignSystem::getInstance()->initCampaignProgress(login);
    engine::Scene* scene = Galdora::CampaignScene::createScene(0);
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    s.runFrames(3);
    return scene->getChildren().empty()
               ? nullptr
               : dynamic_cast<Galdora::CampaignScene*>(scene->getChildren().front());
}

// The level popup of a level on the map, pushed on it.
engine::Node* levelPopup(GallerySession& s, int levelId) {
    Galdora::CampaignScene* map = runCampaign(s);
    if (!map) {
        return nullptr;
    }
    auto* popup = Galdora::CampaignPopup::create(map, levelId);
    if (popup) {
        map->pushPopup(popup);
    }
    return popup;
}

const bool worldCampaignRegistered = gallery::registerCases({
    // The first land with two levels passed: the marker on the third, its dots ahead, the
    // ship at the land's harbour and the cover light over the map.
    {"world/campaign_map",
     [](GallerySession& s) -> engine::Node* { return runCampaign(s); },
     {},
     60},
    // A passed level: lit star, its reward, no button.
    {"world/campaign_level_passed",
     [](GallerySession& s) -> engine::Node* { return levelPopup(s, 1); }},
    // The level to play: mission, unlit star and BATTLE.
    {"world/campaign_level_current",
     [](GallerySession& s) -> engine::Node* {
         Galdora::CampaignScene* map = runCampaign(s);
         if (!map) {
             return nullptr;
         }
         map->goToNextLevel();
         s.runFrames(120);
         auto* popup = Galdora::CampaignPopup::create(map, 4);
         if (popup) {
             map->pushPopup(popup);
         }
         return popup;
     }},
});

}  // namespace
