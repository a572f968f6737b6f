#include <rapidjson/document.h>

#include <string>

#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/storage/key_value_store.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/world/tournaments/tournament_join_confirmation_popup.h"
#include "game/world/tournaments/tournament_scene.h"

namespace {

using gallery::GallerySession;
using Galdora::TournamentScene;

// A tournament whose four times are now plus the offsets.
std::string tournament(int id, int t0, int t1, int t2, int t3, bool joined) {
    const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
    return R"({"Id": )" + std::to_string(id) + R"(, "Type": 1, "MemberCount": 24, "Costs": 15,)"
           R"( "Rewards": [40, 1500], "Times": [)" + std::to_string(now + t0) + ", " +
           std::to_string(now + t1) + ", " + std::to_string(now + t2) + ", " +
           std::to_string(now + t3) + R"(], "IsJoin": )" + (joined ? "true" : "false") +
           R"(, "Title": {"en": "Spring Cup )" + std::to_string(id) + R"(", "fa": "جام )" +
           std::to_string(id) + R"("}})";
}

// The list screen run as the gallery's scene (its first-visit tutorial seen), its list
// answered with an open tournament and a running one of the player's.
TournamentScene* runTournaments(GallerySession&) {
    engine::KeyValueStore::getInstance()->setBoolForKey(
        std::string(TournamentScene::kTutorialFlagPrefix) +
            Galdora::UserSystem::getInstance()->playerIdText,
        true);
    engine::Scene* scene = TournamentScene::createScene(nullptr);
    if (!scene) {
        return nullptr;
    }
    auto* screen = dynamic_cast<TournamentScene*>(scene->getChildren().front());
    engine::Director::getInstance()->replaceScene(scene);
    rapidjson::Document reply;
    reply.Parse((R"({"msg": "OK", "data": {"Data": [)" +
                 tournament(3, -60, 3600, 7200, 90000, false) + ", " +
                 tournament(8, -9000, -5000, -600, 5400, true) + "]}}")
                    .c_str());
    if (screen) {
        screen->sendRequestSuccedded(TournamentScene::kListRequest, reply);
    }
    return screen;
}

const bool worldTournamentsRegistered = gallery::registerCases({
    // The list with the player's running tournament selected, its countdown to the end.
    {"world/tournament_list", [](GallerySession& s) -> engine::Node* { return runTournaments(s); }},
    // The registration's are-you-sure popup with the join price.
    {"world/tournament_join_confirmation",
     [](GallerySession& s) -> engine::Node* {
         TournamentScene* screen = runTournaments(s);
         if (!screen) {
             return nullptr;
         }
         auto* popup = Galdora::TournamentJoinConfirmationPopup::create(screen, 3, 15);
         if (popup) {
             screen->pushPopup(popup);
         }
         return popup;
     }},
});

}  // namespace
