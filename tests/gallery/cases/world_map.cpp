#include "engine/runtime/director.h"
#include "engine/scene/scene.h"
#include "engine/testing/node_query.h"
#include "gallery/gallery.h"
#include "game/social/global_chat.h"
#include "game/world/map/building_type.h"
#include "game/world/map/map_background.h"
#include "game/world/map/map_scene.h"
#include "game/world/map/top_bar.h"

namespace {

using gallery::GallerySession;

const char* const kTown = Galdora::MapBackground::kNodeName;

// Runs a new town map in place of the gallery's scene and gives the map.
Galdora::MapScene* runMap() {
    engine::Scene* scene = Galdora::MapScene::createScene();
    if (!scene) {
        return nullptr;
    }
    engine::Director::getInstance()->replaceScene(scene);
    const auto maps = engine::NodeQuery::findAllOf<Galdora::MapScene>(scene);
    return maps.empty() ? nullptr : maps.front();
}

const bool worldMapRegistered = gallery::registerCases({
    // The signed-in player's town after the opening zoom: buildings, names, locks by level, the
    // left-edge buttons and the resources bar with the wallet.
    // The town is dragged about: buildings past the screen's edge are cut as the player sees
    // them; the chat's list waits below the screen.
    {"world/town_map",
     [](GallerySession&) -> engine::Node* { return runMap(); },
     {kTown, Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName},
     40},
    // Every building that can carry a badge shows it.
    {"world/town_map_badges",
     [](GallerySession&) -> engine::Node* {
         Galdora::MapScene* map = runMap();
         if (map) {
             map->setAllBuildingsNotificationVisible(true);
         }
         return map;
     },
     {kTown, Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName},
     40},
    // The back key twice: the exit confirmation over the map.
    {"world/exit_popup",
     [](GallerySession&) -> engine::Node* {
         Galdora::MapScene* map = runMap();
         if (!map) {
             return nullptr;
         }
         map->popThis();
         map->popThis();
         return map->getChildByName(Galdora::MapScene::kExitPopupName);
     },
     {Galdora::GlobalChat::kListName, Galdora::GlobalChat::kInputName,
      Galdora::GlobalChat::kSendButtonName},
     40},
    // The resources bar on a plain screen, with the player's wallet and rooster overlay.
    {"world/resources_bar",
     [](GallerySession& s) -> engine::Node* {
         auto* screen = Galdora::LayerExtension::create();
         Galdora::TopBar* bar = Galdora::TopBar::getInstance();
         if (!screen || !bar) {
             return nullptr;
         }
         s.scene()->addChild(screen);
         bar->changeParent(screen, /*showXpBar=*/true, /*force=*/true,
                           /*showShopShortcuts=*/true);
         return bar;
     },
     {},
     40},
});

}  // namespace
