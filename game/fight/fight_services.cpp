#include "game/fight/fight_services.h"

#include "engine/runtime/director.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/loader/fight_scene_loader.h"

namespace Galdora {

void FightServices::install() {
    ScreenOpeners& openers = ScreenOpeners::get();
    openers.fightScene.set([](GameType gameType, int64_t fightId) {
        if (engine::Scene* scene = FightScene::createScene(gameType, fightId)) {
            engine::Director::getInstance()->replaceScene(scene);
        }
    });
    openers.fightSceneLoader.set([](int gameType, int64_t opponentId) {
        if (engine::Scene* scene =
                FightSceneLoader::createScene(static_cast<GameType>(gameType), opponentId)) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.dungeonFight.set([](int dungeonId, int level) {
        if (engine::Scene* scene = FightSceneLoader::createSceneDungeonMode(dungeonId, level)) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
}

}  // namespace Galdora
