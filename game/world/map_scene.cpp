/*
 * Builds the town map's scene: a dark green layer with the player's name in the middle.
 * createScene makes and names the scene, then adds the layer that create has run through init. The
 * name is read during init, and a label that cannot be made is left out without failing the map.
 */
#include "game/world/map_scene.h"

#include "engine/runtime/director.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {
const engine::Color4B kGroundColor(34, 60, 34, 255);
constexpr float kNameSize = 14;
}  // namespace

engine::Scene* MapScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) {
        return nullptr;
    }
    scene->setName(kSceneName);
    if (MapScene* map = create()) {
        scene->addChild(map);
    }
    return scene;
}

MapScene* MapScene::create() {
    return engine::createRef(new MapScene(), [](MapScene* m) { return m->init(); });
}

bool MapScene::init() {
    if (!initWithColor(kGroundColor)) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    if (auto* name = gdLabel::create(UserSystem::getInstance()->name, kNameSize,
                                     LabelStyle::FirstOutlineShadow)) {
        // The visible area need not start at zero, so its origin is added.
        name->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
        addChild(name);
    }
    return true;
}

}  // namespace Galdora
