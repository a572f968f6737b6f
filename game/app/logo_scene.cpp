/*
 * Shows one logo picture centred on black and, once enough frame time has added up, swaps the
 * running scene for the loading scene. init loads the sheet, places the picture and starts the
 * per-frame update, which does the counting.
 */
#include "game/app/logo_scene.h"

#include "engine/runtime/director.h"
#include "game/app/loading_scene.h"
#include "game/core/data/game_helpers.h"

namespace Galdora {

engine::Scene* LogoScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene) {
        if (LogoScene* layer = create()) {
            scene->addChild(layer);
        }
    }
    return scene;
}

LogoScene* LogoScene::create() {
    return engine::createRef(new LogoScene(), [](LogoScene* l) { return l->init(); });
}

bool LogoScene::init() {
    if (!initWithColor(engine::Color4B::BLACK)) {
        return false;
    }
    GameHelpers::addLocalizedSpriteFrames(kSheet);
    _logo = engine::Sprite::createWithSpriteFrameName(kLogoFrame);
    if (!_logo) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    _logo->setPosition(origin.x + size.width * 0.5f, origin.y + size.height * 0.5f - kLogoDrop);
    addChild(_logo);
    scheduleUpdate();
    return true;
}

void LogoScene::update(float dt) {
    // This test lets the swap be tried once: the tick that takes the sum from 1.99 to 2.01 opens
    // the loading scene, and later ticks find the sum past the limit and do nothing.
    if (_elapsed < _duration) {
        _elapsed += dt;
        if (_elapsed >= _duration) {
            if (engine::Scene* loading = LoadingScene::createScene()) {
                engine::Director::getInstance()->replaceScene(loading);
            }
        }
    }
}

}  // namespace Galdora
