// Gallery cases of the end of a fight and of the arena opponent screen: the ending popup after
// an arena win, a campaign loss without rewards, a clan fight with its totem and a rooster
// level-up; the opponent screen of a revenge; the update-to-fight popup.
#include <rapidjson/document.h>

#include <string>

#include "engine/scene/scene.h"
#include "gallery/cases/roosters_art.h"
#include "gallery/gallery.h"
#include "game/fight/arena/pvp.h"
#include "game/fight/arena/update_to_fight_popup.h"
#include "game/fight/ending/game_ending_popup.h"
#include "game/roosters/rooster_system.h"

namespace {

using Galdora::GameEndingPopup;
using Galdora::GameType;
using gallery::GalleryCase;
using gallery::GallerySession;

const char* const kChest = R"({"id": 41, "type": 6, "level": 2, "breakTime": 0, "totalCard": 8,
    "playerXp": 30, "secToOpen": 3600, "gemRange": [1, 4], "goldRange": [50, 90],
    "rarityFixed": []})";

// The rooster art, and the experience of the levels the cases show.
void fightEndingUseRoosterArt() {
    gallery::useRoosterArtFiles();
    Galdora::RoosterSystem::getInstance()->initRoosterLevelXp(
        rapidjson::Document().Parse(R"({"6": 150, "7": 200, "8": 300})"));
}

// A commit reply: 3 gems and 40 gold won (5 of it the level's), the rooster at 150 xp of its
// level, and the extra members given.
std::string commitReply(const std::string& extra,
                        const std::string& walletChange = "[3, 40, 0, 0, 0]",
                        const std::string& levelInfo = "[[7, 150, 0], [0, 5]]",
                        const std::string& levelUp = "[false, false]") {
    return R"({"roosterLevelInfo": )" + levelInfo + R"(, "walletChange": )" + walletChange +
           R"(, "score": [1200, 25], "levelUp": )" + levelUp + (extra.empty() ? "" : ", " + extra) +
           "}";
}

GalleryCase endingCase(const char* name, std::string reply, bool win, GameType gameType,
                       int frames = 60) {
    return {name,
            [reply, win, gameType](GallerySession& session) -> engine::Node* {
                fightEndingUseRoosterArt();
                rapidjson::Document data;
                data.Parse(reply.c_str());
                return session.pushPopup(GameEndingPopup::create(data, win, gameType));
            },
            {},
            frames};
}

engine::Node* buildRevenge(GallerySession& session) {
    fightEndingUseRoosterArt();
    rapidjson::Document rival;
    rival.Parse(R"({"roosterRace": 2, "id": 4000000002, "name": "Rival", "levelInfo": [6, 0],
                   "stats": [90, 8, 10, 12], "equipment": [0, 0, 0, 0, 0, 0]})");
    Galdora::RoosterSystem::getInstance()->initOpponentRoostersData(rival);
    Galdora::Pvp* pvp =
        Galdora::Pvp::create(GameType::Revenge, Galdora::Pvp::getRoosterPosition(), 77);
    if (pvp) {
        session.scene()->addChild(pvp);
    }
    return pvp;
}

const bool fightEndingRegistered = gallery::registerCases({
    endingCase("fight/ending_arena_win", commitReply(std::string(R"("chests": )") + kChest), true,
               GameType::Arena),
    endingCase("fight/ending_campaign_loss", commitReply("", "[0, 0, 0, 0, 0]"), false,
               GameType::Campaign),
    endingCase("fight/ending_clan_totem",
               commitReply(R"("clanMemberScore": [4, 17], "hasTotem": true)"), true,
               GameType::Clan),
    // Mid-way through the level-up run of the experience bar.
    endingCase("fight/ending_rooster_level_up",
               commitReply("", "[0, 10, 0, 0, 0]", "[[8, 60, 0], [0, 0]]", "[false, true]"), true,
               GameType::Arena, 30),
    {"fight/pvp_revenge", buildRevenge},
    {"fight/update_to_fight_popup",
     [](GallerySession& s) { return s.pushPopup(Galdora::UpdateToFightPopup::create()); }},
});

}  // namespace
