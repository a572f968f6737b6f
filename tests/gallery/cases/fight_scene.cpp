// Gallery cases of the classic fight screen with its HUD: at its start, in the middle of the
// fight and at its end while the commit is out.
#include <rapidjson/document.h>

#include <cstdio>
#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/random.h"
#include "engine/scene/scene.h"
#include "fight_art.h"
#include "gallery/gallery.h"
#include "game/fight/classic/fight_scene.h"
#include "game/roosters/rooster_system.h"

namespace {

using gallery::GalleryCase;
using gallery::GallerySession;

// The player: helmet and vest, two swords and a bomb. The opponent: greaves and a sword; in the
// end case it has little HP left so that the fight ends within the case's frames.
constexpr const char* kFightPlayer = R"({"roosterRace": 1, "id": 3000000001, "name": "Crimson",
    "levelInfo": [7, 120], "stats": [150, 20, 10, 20], "equipment": [101, 102, 0, 211, 213, 303],
    "bodyParts": "[{\"pn\":1,\"cat\":2,\"col\":1}]"})";
constexpr const char* kOpponentFormat = R"({"roosterRace": 2, "id": 3000000077, "name": "Dotty",
    "levelInfo": [6, 0], "stats": [%d, 18, 10, 20], "equipment": [103, 0, 0, 211, 0, 0]})";
constexpr const char* kCampCommitPath = "/fight/camp/commit";
// The commit's reply comes after the case's last frame.
constexpr int kCommitReplyFrames = 60 * 60;

// A campaign fight against an opponent of that HP, in the running scene, from fixed seeds; its
// commit's reply comes late so that the ending stays on screen.
engine::Node* buildClassicFight(GallerySession& session, int opponentHp) {
    if (!gallery::useFightArtFiles()) {
        return nullptr;
    }
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    rapidjson::Document player;
    player.Parse(kFightPlayer);
    char opponentText[512];
    std::snprintf(opponentText, sizeof opponentText, kOpponentFormat, opponentHp);
    rapidjson::Document opponent;
    opponent.Parse(opponentText);
    if (!roosters->initPlayerRoostersData(player) ||
        !roosters->initOpponentRoostersData(opponent)) {
        return nullptr;
    }
    session.http().reply(
        engine::HttpRequest::Type::POST, session.baseUrl() + kCampCommitPath,
        engine::ScriptedHttpTransport::Reply::of(200, R"({"msg": "OK", "data": {}})")
            .after(kCommitReplyFrames));
    engine::Random::seed(20240601);
    engine::Random::seedLrand48(11);
    Galdora::FightScene* fight =
        Galdora::FightScene::create(Galdora::GameType::Campaign, 9000000000123);
    if (fight != nullptr) {
        session.scene()->addChild(fight);
    }
    return fight;
}

GalleryCase classicFightCase(const char* name, int opponentHp, int frames) {
    return {
        name,
        [opponentHp](GallerySession& session) { return buildClassicFight(session, opponentHp); },
        {},
        frames};
}

const bool fightSceneRegistered = gallery::registerCases({
    // Both roosters play their start.
    classicFightCase("fight/fight_scene_start", 140, 10),
    // Some actions in: the HP bars and names show the damage taken.
    classicFightCase("fight/fight_scene_mid", 140, 60 * 8),
    // The opponent fell: the ending animations and the wait sprite while the commit is out.
    classicFightCase("fight/fight_scene_end", 12, 60 * 12),
});

}  // namespace
