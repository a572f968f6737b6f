#include <rapidjson/document.h>

#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/core/data/game_configs.h"
#include "game/core/services/user_system.h"
#include "game/world/dungeons/dungeon_system.h"
#include "game/world/dungeons/dungeone_scene.h"
#include "support/temp_dir.h"

namespace {

using gallery::GallerySession;
using Reply = engine::ScriptedHttpTransport::Reply;

// The session's configuration with the dungeons switched on for this client.
bool openDungeons() {
    rapidjson::Document reply;
    reply.Parse(engine::FileUtils::getInstance()
                    ->getStringFromFile(testing_support::fixturePath("game/base_info_config.json"))
                    .c_str());
    if (!reply.IsObject()) {
        return false;
    }
    rapidjson::Value& versions = reply["config"]["gameAccessVersion"];
    versions.SetArray();
    for (int i = 48; i <= 88; ++i) {
        versions.PushBack(1, reply.GetAllocator());
    }
    return Galdora::GameConfigs::getInstance()->initFromServer(reply);
}

// "dungeons" of a general dungeon of the given difficulty running for another two hours.
std::string dungeon(int id, int type, int difficulty, int cost) {
    const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
    return R"({"name": "Crypt )" + std::to_string(id) + R"(", "id": )" + std::to_string(id) +
           R"(, "startDate": )" + std::to_string(now - 3600) + R"(, "endTime": )" +
           std::to_string(now + 7200) + R"(, "type": )" + std::to_string(type) +
           R"(, "difficulty": )" + std::to_string(difficulty) + R"(, "levels": 5, "enterCost": )" +
           std::to_string(cost) +
           R"(, "chestReward": {"id": 0, "type": 2, "level": 1, "breakTime": 0, "totalCard": 3,)"
           R"( "playerXp": 1, "secToOpen": 60, "gemRange": [5, 20], "goldRange": [50, 90],)"
           R"( "rarityFixed": [2, 0, 1]}})";
}

// The dungeon screen run in place of the gallery's scene, its list answered: two general
// dungeons (the first one the player's, two levels won) and a special one.
Galdora::DungeoneScene* runDungeons(GallerySession& s, bool registered) {
    if (!openDungeons()) {
        return nullptr;
    }
    const std::string records =
        registered ? R"({"dungeonId": 5, "retryCount": 0, "status": 2, "level": 2})" : "";
    s.http().reply(engine::HttpRequest::Type::GET, s.baseUrl() + "/dungeon/getall?lang=fa",
                   Reply::of(200, R"({"msg": "OK", "data": {"dungeons": [)" + dungeon(5, 1, 2, 10) +
                                      ", " + dungeon(6, 1, 3, 0) + ", " + dungeon(9, 2, 1, 20) +
                                      R"(], "playerDungeons": [)" + records + "]}}"));
    engine::Scene* scene = Galdora::DungeoneScene::createScene();
    if (!scene) {
        return nullptr;
    }
    auto* screen = dynamic_cast<Galdora::DungeoneScene*>(scene->getChildren().front());
    engine::Director::getInstance()->replaceScene(scene);
    s.runFrames(3);
    if (registered) {
        Galdora::DungeonSystem::getInstance()->setCurrentId(5);
    }
    return screen;
}

const bool worldDungeonsRegistered = gallery::registerCases({
    // The book of general dungeons on its first page, the special dungeon's orb with its time.
    {"world/dungeon_book",
     [](GallerySession& s) -> engine::Node* { return runDungeons(s, false); },
     {},
     150},
    // The special dungeon's page behind the shining orb.
    {"world/dungeon_special_page",
     [](GallerySession& s) -> engine::Node* {
         Galdora::DungeoneScene* screen = runDungeons(s, false);
         if (screen) {
             screen->createSceneParts(Galdora::DungeoneSceneState::SpecialPage);
         }
         return screen;
     },
     {},
     150},
    // The progress map of the player's dungeon after two won levels.
    {"world/dungeon_progress_map",
     [](GallerySession& s) -> engine::Node* {
         Galdora::DungeoneScene* screen = runDungeons(s, true);
         if (screen) {
             screen->registerCallback(5, 10);
         }
         return screen;
     },
     {},
     150},
    // The entry confirmation of a dungeon with a price.
    {"world/dungeon_entry_confirmation",
     [](GallerySession& s) -> engine::Node* {
         Galdora::DungeoneScene* screen = runDungeons(s, false);
         if (!screen) {
             return nullptr;
         }
         screen->registerCallback(5, 10);
         return screen->getMessageBox();
     }},
});

}  // namespace
