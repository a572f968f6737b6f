#include "game/fight/fight_services.h"

#include "engine/runtime/director.h"
#include "game/core/screens/screen_openers.h"
#include "game/fight/classic/fight_scene.h"

namespace Galdora {

void FightServices::install() {
    ScreenOpeners::get().fightScene.set([](GameType gameType, int64_t fightId) {
        if (engine::Scene* scene = FightScene::createScene(gameType, fightId)) {
            engine::Director::getInstance()->replaceScene(scene);
        }
    });
}

}  // namespace Galdora
