/*
 * Fills the screen openers and the loader hooks with functions that build the fight screens, so
 * other code can open them without including their classes. The loaders and the arena screen are
 * pushed over the current scene, while the fights themselves replace it, so leaving a fight by a
 * pop returns to the scene below the loader. Popups go to the layer the caller passes in. An
 * opener does what is written here only after install has run.
 */
#include "game/fight/fight_services.h"

#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/arena/pvp.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/ending/game_ending_popup.h"
#include "game/fight/loader/fight_loader_choose_rooster.h"
#include "game/fight/loader/fight_loader_hooks.h"
#include "game/fight/loader/fight_scene_loader.h"
#include "game/fight/online/fight_system.h"
#include "game/fight/online/fight_view.h"
#include "game/fight/online/online_fight_queue_popup.h"
#include "game/fight/pattern/pattern_action_popup.h"
#include "game/fight/pattern/pattern_training_scene.h"
#include "game/fight/pattern/select_action_popup.h"
#include "game/fight/pattern/tut_pattern_action_popup.h"

namespace Galdora {

namespace {

// An action popup that cannot be made leaves the choice to the automatic play, so that the
// fight never waits for it.
void placeOrPlay(FightScene* fight, LayerExtension* popup) {
    if (fight == nullptr) {
        return;
    }
    if (popup != nullptr) {
        fight->placeActionPopup(popup);
        return;
    }
    // The fight picks the action and both grades itself and plays them at once, in place of the
    // player's choice.
    fight->doAction(fight->decideAttackingRoosterAction(),
                    fight->decideAttackingRoosterAttackGrade(),
                    fight->decideAttackingRoosterDefenseGrade());
}

// Shown when a fight's commit reply cannot be read; the fight then leaves without its ending.
constexpr const char* kFightServicesUnreadableResultKey = "FIGHT_RESULT_UNREADABLE";

}  // namespace

// None of the functions captures anything, so they can be called long after install has returned;
// the one that needs the openers fetches them again.
void FightServices::install() {
    ScreenOpeners& openers = ScreenOpeners::get();
    FightLoaderHooks::get().initiateOnlineFight = [](const rapidjson::Value& data, int64_t fightId,
                                                     int64_t hostUserId) {
        // The result goes straight back to the loader, and abandoning later acts on this same
        // FightSystem instance.
        return FightSystem::getInstance()->initiateFromBeginReply(data, fightId, hostUserId);
    };
    FightLoaderHooks::get().abandonOnlineFight = [] {
        FightSystem::getInstance()->finalizeFight();
    };
    openers.fightScene.set([](GameType gameType, int64_t fightId) {
        // Only pattern training has its own scene; every other type runs in FightScene with the
        // same two arguments. A null scene leaves the current one on screen.
        engine::Scene* scene = gameType == GameType::PatternTraining
                                   ? PatternTrainingScene::createScene(gameType, fightId)
                                   : FightScene::createScene(gameType, fightId);
        if (scene != nullptr) {
            engine::Director::getInstance()->replaceScene(scene);
        }
    });
    // The fight entry hands a gym training over here; it is the fight opener's training road.
    openers.patternTrainingScene.set([](GameType gameType, int64_t fightId) {
        // Looks the opener up when called. The game type still decides there, so any type but
        // PatternTraining opens an ordinary fight.
        ScreenOpeners::get().fightScene(gameType, fightId);
    });
    ScreenOpeners::get().fightSceneLoader.set([](int gameType, int64_t opponentId) {
        // The type arrives as a plain int and the cast does not check it, so the caller must pass
        // the value of a GameType.
        if (engine::Scene* scene =
                FightSceneLoader::createScene(static_cast<GameType>(gameType), opponentId)) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.simpleRoosterChooser.set(
        [](engine::Node* parent, int race, std::function<void(int)> onRace) {
            // The callback is moved into the chooser. Without a parent no chooser is made, and the
            // callback is dropped without being called.
            FightLoaderChooseRooster* chooser =
                parent ? FightLoaderChooseRooster::create(std::move(onRace), false) : nullptr;
            if (chooser) {
                chooser->setSelectedGlow(race);
                parent->addChild(chooser);
            }
        });
    ScreenOpeners::get().dungeonFight.set([](int dungeonId, int level) {
        // Pushed, so the screen the dungeon was opened from stays underneath. If no scene can be
        // made, that screen simply remains.
        if (engine::Scene* scene = FightSceneLoader::createSceneDungeonMode(dungeonId, level)) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    ScreenOpeners::get().gameEndingPopup.set(
        [](LayerExtension* fight, const rapidjson::Value& data, bool win, GameType gameType) {
            if (!fight) {
                return;
            }
            // No online team is passed, so a popup opened this way shows the player's rooster.
            // Null means the reply did not read and nothing of it was applied; the fight is then
            // popped after the error, so the player is not left in a finished fight.
            if (GameEndingPopup* popup = GameEndingPopup::create(data, win, gameType)) {
                fight->pushPopup(popup);
                return;
            }
            CoreHooks::get().showError(
                GameHelpers::getLocalString(kFightServicesUnreadableResultKey));
            fight->pop();
        });
    openers.fightView.set([](int backgroundType) {
        if (engine::Scene* scene = FightView::createScene(backgroundType)) {
            engine::Director::getInstance()->replaceScene(scene);
        }
    });
    ScreenOpeners::get().pvpScene.set([](GameType gameType, int fightParam) {
        // The rooster position is read when the opener runs, so it is the one current at that
        // moment and not at install.
        if (engine::Scene* scene =
                Pvp::createScene(gameType, Pvp::getRoosterPosition(), fightParam)) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.onlineFightQueuePopup.set([](LayerExtension* screen, int64_t firstRoosterId,
                                         int64_t secondRoosterId,
                                         std::function<void(int64_t, int64_t, int)> matched) {
        // Without a screen no queue popup is made and matched is never called.
        if (screen) {
            screen->pushPopup(
                OnlineFightQueuePopup::create(firstRoosterId, secondRoosterId, matched));
        }
    });
    openers.selectActionPopup.set([](FightScene* fight) {
        // The popup is built only for a real fight; for a null one placeOrPlay returns without
        // doing anything.
        placeOrPlay(fight, fight != nullptr ? SelectActionPopup::create(fight) : nullptr);
    });
    openers.patternActionPopup.set([](FightScene* fight, bool isDefense) {
        // isDefense reaches only the popup. If that cannot be made, the automatic play settles the
        // attack and the defense grade alike, whichever side was asked for.
        placeOrPlay(fight, PatternActionPopup::create(fight, isDefense, false));
    });
    openers.tutPatternActionPopup.set([](FightScene* fight, bool isDefense) {
        placeOrPlay(fight, TutPatternActionPopup::create(fight, isDefense));
    });
}

}  // namespace Galdora
