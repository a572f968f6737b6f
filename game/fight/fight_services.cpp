#include "game/fight/fight_services.h"

#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/arena/pvp.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/ending/game_ending_popup.h"

namespace Galdora {

namespace {

// Shown when a fight's commit reply cannot be read; the fight then leaves without its ending.
constexpr const char* kUnreadableResultKey = "FIGHT_RESULT_UNREADABLE";

}  // namespace

void FightServices::install() {
    ScreenOpeners::get().fightScene.set([](GameType gameType, int64_t fightId) {
        if (engine::Scene* scene = FightScene::createScene(gameType, fightId)) {
            engine::Director::getInstance()->replaceScene(scene);
        }
    });
    ScreenOpeners::get().gameEndingPopup.set(
        [](LayerExtension* fight, const rapidjson::Value& data, bool win, GameType gameType) {
            if (!fight) {
                return;
            }
            if (GameEndingPopup* popup = GameEndingPopup::create(data, win, gameType)) {
                fight->pushPopup(popup);
                return;
            }
            CoreHooks::get().showError(GameHelpers::getLocalString(kUnreadableResultKey));
            fight->pop();
        });
    ScreenOpeners::get().pvpScene.set([](GameType gameType, int fightParam) {
        if (engine::Scene* scene =
                Pvp::createScene(gameType, Pvp::getRoosterPosition(), fightParam)) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
}

}  // namespace Galdora
