// Gallery cases of the online fight: the fight screen with its overlay (the socket is down,
// so the disconnection notice shows), the move selector, a pattern challenge while its roll
// spins, and the online form of the ending popup with the local pair.
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "gallery/cases/roosters_art.h"
#include "gallery/gallery.h"
#include "game/core/services/user_system.h"
#include "game/fight/ending/game_ending_popup.h"
#include "game/fight/fight_rules_config.h"
#include "game/fight/online/fight_move_selector.h"
#include "game/fight/online/fight_pattern_challenge.h"
#include "game/fight/online/fight_session.h"
#include "game/fight/online/fight_system.h"
#include "game/fight/online/fight_ui.h"
#include "game/fight/online/fight_view.h"
#include "game/fight/online/fighter.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "support/temp_dir.h"

namespace {

using gallery::GalleryCase;
using gallery::GallerySession;

// The local pair: race 1 with two swords and a bomb, race 2 with a sword; the opponents,
// races 3 and 4, with a sword each.
constexpr const char* kRoosters[4] = {
    R"({"roosterRace": 1, "id": 3000000001, "name": "Crimson", "levelInfo": [7, 120],
        "stats": [150, 20, 10, 20], "equipment": [101, 102, 0, 211, 213, 303]})",
    R"({"roosterRace": 2, "id": 3000000002, "name": "Amber", "levelInfo": [6, 40],
        "stats": [140, 18, 10, 20], "equipment": [0, 0, 0, 211, 0, 0]})",
    R"({"roosterRace": 3, "id": 4000000001, "name": "Dotty", "levelInfo": [6, 0],
        "stats": [150, 18, 10, 20], "equipment": [103, 0, 0, 211, 0, 0]})",
    R"({"roosterRace": 4, "id": 4000000002, "name": "Pebble", "levelInfo": [5, 0],
        "stats": [130, 16, 10, 20], "equipment": [0, 0, 0, 211, 0, 0]})",
};
// Three slow patterns, so that the challenge's targets wait on screen; a disconnection grace
// longer than any case.
constexpr const char* kConfig = R"({
    "p": "[[0, [0, 0], [10, 0], 0, 0, 100, 1], [0, [0, 0], [10, 0], 0, 0, 101, 1], [0, [0, 0], [10, 0], 0, 0, 102, 1]]",
    "weaponPatternConfig": [0.5, 0.8, 0.3, 100],
    "attackPatternBonus": [0, 0.5, 1, 1.5],
    "onlineFightDCCommitTime": 1000})";

rapidjson::Document readFixture(const std::string& relativePath) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
        testing_support::fixturePath(relativePath));
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    return document;
}

// The fight catalogue and art, and fight 77 of the four roosters in the game's fight system,
// hosted by the player.
bool startFight() {
    engine::FileUtils::getInstance()->addSearchPath(testing_support::fixturePath("game/fight/art"),
                                                    true);
    gallery::useRoosterArtFiles();
    if (!fight_test::loadFightRulesConfig(kConfig)) {
        return false;
    }
    Galdora::ShopSystem::getInstance()->initFromServer(readFixture("game/fight/base_info.json"));
    auto fight = std::make_unique<Galdora::FightSession>();
    fight->init(Galdora::GameType::Online, 77);
    for (int i = 0; i < 4; ++i) {
        rapidjson::Document json;
        json.Parse(kRoosters[i]);
        auto rooster = std::make_unique<Galdora::RoosterData>();
        auto fighter = std::make_unique<Galdora::Fighter>();
        if (!rooster->initWithJson(json) || !fighter->init(std::move(rooster), i / 2, i < 2)) {
            return false;
        }
        fight->addFighter(std::move(fighter));
    }
    Galdora::FightSystem::getInstance()->initiateFight(
        std::move(fight), Galdora::UserSystem::getInstance()->playerId);
    return true;
}

// The fight screen in the running scene; the local team attacks when asked to.
Galdora::FightView* openView(GallerySession& session, bool localAttacks) {
    if (!startFight()) {
        return nullptr;
    }
    Galdora::FightView* view = Galdora::FightView::create(3);
    if (view == nullptr) {
        return nullptr;
    }
    session.scene()->addChild(view);
    if (localAttacks && !view->getFight()->startFight(true)) {
        return nullptr;
    }
    return view;
}

engine::Node* buildFightView(GallerySession& session) {
    return openView(session, false);
}

engine::Node* buildMoveSelector(GallerySession& session) {
    Galdora::FightView* view = openView(session, true);
    auto* selector = view ? Galdora::FightMoveSelector::create(view->getFight()) : nullptr;
    if (selector == nullptr) {
        return nullptr;
    }
    view->getOverlay()->pushPopup(selector);
    return view;
}

engine::Node* buildChallenge(GallerySession& session) {
    Galdora::FightView* view = openView(session, true);
    auto* challenge = view ? Galdora::FightPatternChallenge::create(
                                 Galdora::FightAction::FirstWeapon, view->getFight(), false,
                                 Galdora::FightAbility::None, 7)
                           : nullptr;
    if (challenge == nullptr) {
        return nullptr;
    }
    view->getOverlay()->pushPopup(challenge);
    return view;
}

engine::Node* buildOnlineEnding(GallerySession& session) {
    gallery::useRoosterArtFiles();
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    roosters->initRoosterLevelXp(rapidjson::Document().Parse(R"({"6": 150, "7": 200, "8": 300})"));
    std::vector<Galdora::RoosterData*> team;
    for (int i = 0; i < roosters->getUserRoostersDataSize() && team.size() < 2; ++i) {
        team.push_back(roosters->getUserRoostersData(i));
    }
    rapidjson::Document data;
    data.Parse("{}");
    return session.pushPopup(
        Galdora::GameEndingPopup::create(data, true, Galdora::GameType::Online, team));
}

const bool fightOnlineRegistered = gallery::registerCases({
    {"fight/online_fight", buildFightView},
    {"fight/online_move_selector", buildMoveSelector},
    {"fight/online_pattern_challenge", buildChallenge},
    {"fight/ending_online", buildOnlineEnding, {}, 60},
});

}  // namespace
