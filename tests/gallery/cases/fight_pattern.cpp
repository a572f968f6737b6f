// Gallery cases of the pattern mini-game and the action buttons over a classic fight that
// stands still, and of the pattern training fight.
#include <rapidjson/document.h>

#include <string>

#include "engine/net/scripted_http_transport.h"
#include "engine/runtime/random.h"
#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/fight_rules_config.h"
#include "game/fight/pattern/pattern_action_popup.h"
#include "game/fight/pattern/pattern_training_scene.h"
#include "game/fight/pattern/select_action_popup.h"
#include "game/fight/pattern/tut_pattern_action_popup.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "support/temp_dir.h"

namespace {

using Galdora::FightAction;
using gallery::GalleryCase;
using gallery::GallerySession;

// The player: a helmet, two swords and a bomb; the opponent: greaves and a sword.
constexpr const char* kPlayer = R"({"roosterRace": 1, "id": 3000000001, "name": "Crimson",
    "levelInfo": [7, 120], "stats": [150, 20, 10, 20], "equipment": [101, 0, 0, 211, 213, 303]})";
constexpr const char* kOpponent = R"({"roosterRace": 2, "id": 3000000077, "name": "Dotty",
    "levelInfo": [6, 0], "stats": [150, 18, 10, 20], "equipment": [103, 0, 0, 211, 0, 0]})";
// Three patterns that cross the zone, and a bonus one.
constexpr const char* kPatterns = R"({
    "p": "[[0, [-200, -70], [200, -70], 0, 0, 0.2, 3], [1, [-200, 60], [150, -70], [-50, 120], [60, 0], 5, 5, 0.4, 3.5], [0, [120, 100], [120, -140], 4, 4, 0.6, 4]]",
    "bp": "[[0, [-200, -100], [200, -40], 0, 0, 0, 3]]"})";

rapidjson::Document fightPatternReadFixture(const std::string& relativePath) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(
        testing_support::fixturePath(relativePath));
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    return document;
}

// The fight's catalogue, art and roosters; false when a part is missing.
bool prepareFight() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* path : {"game/fight/art", "game/world"}) {
        files->addSearchPath(testing_support::fixturePath(path), true);
    }
    if (!fight_test::loadFightRulesConfig(kPatterns)) {
        return false;
    }
    Galdora::ShopSystem::getInstance()->initFromServer(
        fightPatternReadFixture("game/fight/base_info.json"));
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    if (!roosters->getBodyPartsData()) {
        roosters->init();
    }
    for (Galdora::Race race = 1; race <= 4; ++race) {
        roosters->loadSkeletonData(race);
    }
    rapidjson::Document player;
    player.Parse(kPlayer);
    rapidjson::Document opponent;
    opponent.Parse(kOpponent);
    engine::Random::seed(20240601);
    engine::Random::seedLrand48(11);
    return roosters->initPlayerRoostersData(player) && roosters->initOpponentRoostersData(opponent);
}

// A campaign fight in the running scene whose turns stand still.
Galdora::FightScene* stillFight(GallerySession& session) {
    if (!prepareFight()) {
        return nullptr;
    }
    Galdora::FightScene* fight =
        Galdora::FightScene::create(Galdora::GameType::Campaign, 9000000000123);
    if (fight != nullptr) {
        fight->setState(Galdora::FightScene::EndingShown);
        session.scene()->addChild(fight);
    }
    return fight;
}

engine::Node* buildButtons(GallerySession& session) {
    Galdora::FightScene* fight = stillFight(session);
    if (fight == nullptr) {
        return nullptr;
    }
    fight->getLeftSide().secondWeapon.current = 1;
    fight->getLeftSide().secondWeapon.maximum = 3;
    Galdora::SelectActionPopup* popup = Galdora::SelectActionPopup::create(fight);
    fight->pushOverlay(popup);
    return popup;
}

engine::Node* buildPattern(GallerySession& session, bool defense) {
    Galdora::FightScene* fight = stillFight(session);
    if (fight == nullptr) {
        return nullptr;
    }
    fight->tutorialFightPhase = 7;
    Galdora::PatternActionPopup* popup = Galdora::PatternActionPopup::create(fight, defense, true);
    if (popup == nullptr) {
        return nullptr;
    }
    fight->pushOverlay(popup);
    popup->createStand(true, defense ? FightAction::FirstWeapon : FightAction::SecondWeapon);
    return popup;
}

engine::Node* buildTutorialPattern(GallerySession& session) {
    Galdora::FightScene* fight = stillFight(session);
    if (fight == nullptr) {
        return nullptr;
    }
    Galdora::TutPatternActionPopup* popup = Galdora::TutPatternActionPopup::create(fight, false);
    fight->pushOverlay(popup);
    return popup;
}

engine::Node* buildTraining(GallerySession& session) {
    if (!prepareFight()) {
        return nullptr;
    }
    Galdora::PatternTrainingScene* training =
        Galdora::PatternTrainingScene::create(Galdora::GameType::PatternTraining, 9000000000124);
    if (training != nullptr) {
        session.scene()->addChild(training);
    }
    return training;
}

const bool fightPatternRegistered = gallery::registerCases({
    // The five buttons popping in, the second weapon still recharging, the time bar.
    {"fight/select_action_popup", buildButtons, {}, 40},
    // The roll has stopped and the targets travel towards the zone.
    {"fight/pattern_action_popup",
     [](GallerySession& s) { return buildPattern(s, false); },
     {},
     60 * 4},
    // The player's defence, mirrored.
    {"fight/pattern_action_popup_defense",
     [](GallerySession& s) { return buildPattern(s, true); },
     {},
     60 * 4},
    // The tutorial's first attack, the hand hidden until a target reaches the zone.
    {"fight/tut_pattern_action_popup", buildTutorialPattern, {}, 60 * 4},
    // The player's rooster before the training dummy, with the exit button.
    {"fight/pattern_training_scene", buildTraining, {}, 60 * 3},
});

}  // namespace
