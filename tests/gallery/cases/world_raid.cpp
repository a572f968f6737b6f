#include <rapidjson/document.h>

#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/random.h"
#include "engine/scene/scene.h"
#include "fight_art.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/fight/classic/fight_hud.h"
#include "game/shop/live_ops_system.h"
#include "game/world/raid/raid_fight_scene.h"
#include "game/world/raid/raid_fight_scene_loader.h"
#include "game/world/raid/raid_leader_board_popup.h"
#include "game/world/raid/raid_system.h"
#include "roosters_art.h"
#include "support/temp_dir.h"

namespace {

using gallery::GalleryCase;
using gallery::GallerySession;

// A board of eight players, the signed-in player seventh.
std::string board() {
    const int64_t self = Galdora::UserSystem::getInstance()->playerId;
    std::string rows;
    for (int rank = 1; rank <= 8; ++rank) {
        const int64_t id = rank == 7 ? self : 1000 + rank;
        rows += (rows.empty() ? "" : ", ") + std::string(R"({"playerId": )") + std::to_string(id) +
                R"(, "playerName": "Rooster )" + std::to_string(rank) + R"(", "damage": )" +
                std::to_string(9000 - rank * 700) + "}";
    }
    return "[" + rows + "]";
}

constexpr const char* kHudName = "raidFightHud";
constexpr int kLateReplyFrames = 60 * 60;

// The raid live event of id 7 running for another hour.
void runRaid() {
    const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
    auto* liveOps = Galdora::LiveOpsSystem::getInstance();
    liveOps->setLiveOpsData(Galdora::LiveOpsType::Raid, 7, now - 3600, now + 3600);
    liveOps->oneSecondUpdate(1);
}

// The raid's entry for a rooster with one weapon: the fight button stays dim.
engine::Node* buildLoader(GallerySession& session) {
    engine::FileUtils::getInstance()->addSearchPath(
        testing_support::fixturePath("game/fight/loader"));
    gallery::useRoosterArtFiles();
    runRaid();
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    rapidjson::Document rooster;
    rooster.Parse(R"({"roosterRace": 4, "id": 78, "name": "Amber", "levelInfo": [6, 0],
                      "stats": [90, 9, 8, 7], "equipment": [0, 0, 0, 201, 0, 0],
                      "train": [0, 0, 0, 0, 5, 0]})");
    if (!roosters->getRoosterDataByRace(4)) {
        roosters->addUserRoostersData(rooster);
    }
    roosters->setCurrentRooster(78);
    auto* loader = Galdora::RaidFightSceneLoader::create();
    if (loader) {
        session.scene()->addChild(loader);
    }
    return loader;
}

// Three guardians worth 40, 30 and 40 points against the player's two swords; boss stages at
// kill levels 40, 70 and 200. The guardians' result brings the boss with a rage turn of 4 s.
std::string raidData() {
    std::string guardians;
    for (int i = 0; i < 3; ++i) {
        guardians += std::string(i ? ", " : "") + R"({"roosterRace": 2, "id": )" +
                     std::to_string(501 + i) + R"(, "name": "Guard )" + std::to_string(i + 1) +
                     R"(", "levelInfo": [6, 0], "stats": [6, 8, 10, 20],)"
                     R"( "equipment": [103, 0, 0, 211, 0, 0]})";
    }
    return R"({"opponentRoosters": [)" + guardians +
           R"(], "pointOpponentRoosters": [40, 30, 40],)"
           R"( "limitLevels": {"1": [40, 2], "2": [70, 3], "3": [200, 4]},)"
           R"( "bossId": 1, "maxCombo": 3, "backgroundTypeId": 1})";
}

engine::Node* buildFight(GallerySession& session) {
    if (!gallery::useFightArtFiles()) {
        return nullptr;
    }
    runRaid();
    rapidjson::Document data;
    data.Parse(raidData().c_str());
    rapidjson::Document player;
    player.Parse(R"({"roosterRace": 1, "id": 3000000001, "name": "Crimson",
        "levelInfo": [7, 120], "stats": [300, 20, 10, 20],
        "equipment": [101, 102, 0, 211, 213, 0]})");
    if (!Galdora::RaidSystem::getInstance()->init(data) ||
        !Galdora::RoosterSystem::getInstance()->initPlayerRoostersData(player)) {
        return nullptr;
    }
    session.http().reply(
        engine::HttpRequest::Type::POST, session.baseUrl() + "/raid/guardian/commit",
        engine::ScriptedHttpTransport::Reply::of(
            200, R"({"msg": "OK", "data": {"raidId": 7, "status": 3, "timeSec": 4}})"));
    // The damage's commit is answered after the case's last frame.
    session.http().reply(
        engine::HttpRequest::Type::POST, session.baseUrl() + "/raid/fight/commit",
        engine::ScriptedHttpTransport::Reply::of(200, R"({"msg": "OK"})").after(kLateReplyFrames));
    engine::Random::seed(20240601);
    engine::Random::seedLrand48(11);
    auto* fight = Galdora::RaidFightScene::create(Galdora::GameType::Raid, 9000000000123);
    if (fight) {
        fight->getHUD()->setName(kHudName);
        session.scene()->addChild(fight);
    }
    return fight;
}

// The HUD moves up out of the boss's way.
GalleryCase fightCase(const char* name, int frames) {
    return {name, buildFight, {kHudName}, frames};
}

const bool worldRaidRegistered = gallery::registerCases({
    {"world/raid_fight_scene_loader", buildLoader},
    // The first guardian enters against the player; the empty kill bar with its two markers.
    fightCase("world/raid_fight_scene_start", 10),
    // Guardians beaten: the kill bar past the first stage, its tick and the boss's hit time.
    fightCase("world/raid_fight_scene_guardians", 60 * 10),
    // The boss's rage turn.
    fightCase("world/raid_fight_scene_boss", 60 * 22),
    // The raid running for another ninety minutes: the boss at 62 % of the damage needed, the
    // player seventh with his row pinned under three rows, and the fight button.
    {"world/raid_leader_board",
     [](GallerySession& s) -> engine::Node* {
         const int64_t now = Galdora::UserSystem::getInstance()->getNowTime();
         auto* liveOps = Galdora::LiveOpsSystem::getInstance();
         liveOps->setLiveOpsData(Galdora::LiveOpsType::Raid, 7, now - 3600, now + 5400);
         liveOps->oneSecondUpdate(1);
         rapidjson::Document data;
         data.Parse((R"({"name": "Iron Vulture", "playerDamage": 4100, "playerStatus": 1,)"
                     R"( "totalDamage": 62000, "maxDamage": 100000, "totalPlayer": 318,)"
                     R"( "boards": )" +
                     board() + "}")
                        .c_str());
         return s.pushPopup(Galdora::RaidLeaderBoardPopup::create(data, s.screen(), true));
     }},
});

}  // namespace
