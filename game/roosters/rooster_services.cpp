/*
 * Connects code elsewhere in the game to the rooster, inventory, shop and training systems by
 * storing lambdas in shared hook and opener tables. The session hooks capture nothing and look up
 * their singleton when called, so installing them does not create or touch a system. The openers
 * either push a whole scene onto the director or hang a popup or picker on the screen or node the
 * caller passes in. With a null screen the popup openers do nothing, except the item side panel,
 * which still answers its caller through the callbacks.
 */
#include "game/roosters/rooster_services.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "engine/runtime/director.h"
#include "game/core/data/core_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/roosters/arsenal/arsenal_scene.h"
#include "game/roosters/arsenal/repair_panel.h"
#include "game/roosters/barracks/inventory_panel.h"
#include "game/roosters/barracks/inventory_scene.h"
#include "game/roosters/gym/levelup_popup.h"
#include "game/roosters/gym/training_scene.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/training_system.h"

namespace Galdora {

namespace {
// The dungeon fight takes only consumables along.
constexpr int kDungeonGameType = 11;
}  // namespace

void RoosterServices::installSessionHooks() {
    using Json = rapidjson::Value;
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.initTrainingRoomInfo = [](const Json& info) {
        TrainingSystem::getInstance()->initTrainingRoomInfo(info);
    };
    hooks.initInventory = [](const Json& data) { InventorySystem::getInstance()->init(data); };
    hooks.setDefaultRoosterId = [](int64_t id) {
        RoosterSystem::getInstance()->setDefaultRoosterId(id);
    };
    hooks.purgeShop = [] { ShopSystem::getInstance()->purge(); };
    hooks.purgeTraining = [] { TrainingSystem::getInstance()->purge(); };
    hooks.purgeInventory = [] { InventorySystem::getInstance()->purge(); };
    hooks.purgeRoosters = [] { RoosterSystem::getInstance()->purge(); };
    hooks.maxRoosterLevel = [] { return RoosterSystem::getInstance()->getMaxRoosterLevel(); };
    // The optional keeps an id the catalogue lacks (nullopt) apart from a known item whose rarity
    // value is 0.
    hooks.cardRarityOfItem = [](int itemId) -> std::optional<int> {
        const auto* item = ShopSystem::getInstance()->getItemById<RoosterShopItem>(itemId);
        return item ? std::optional<int>(static_cast<int>(item->getRarity())) : std::nullopt;
    };
    // The level table hook sits in CoreHooks, separate from the session hooks above, but is filled
    // from the same rooster singleton.
    CoreHooks::get().initRoosterLevelXp = [](const Json& levels) {
        RoosterSystem::getInstance()->initRoosterLevelXp(levels);
    };
}

void RoosterServices::installScreenOpeners() {
    ScreenOpeners& openers = ScreenOpeners::get();
    // A null scene from createScene leaves the current scene running, as nothing is pushed. The
    // inventory and training openers below follow the same rule.
    openers.arsenalScene.set([] {
        if (engine::Scene* scene = ArsenalScene::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.inventoryScene.set([] {
        if (engine::Scene* scene = InventoryScene::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    openers.trainingScene.set([] {
        if (engine::Scene* scene = TrainingScene::createScene()) {
            engine::Director::getInstance()->pushScene(scene);
        }
    });
    // The type arrives as a plain int and is cast without a range check, so callers must pass a
    // valid LevelupType value. The popup is placed at the visible origin before it is pushed.
    openers.levelupPopup.set([](LayerExtension* screen, int type) {
        LevelupPopup* popup =
            screen ? LevelupPopup::create(static_cast<LevelupType>(type)) : nullptr;
        if (popup) {
            popup->setPosition(engine::Director::getInstance()->getVisibleOrigin());
            screen->pushPopup(popup);
        }
    });
    openers.roosterLevelupPopup.set([](LayerExtension* screen, const rapidjson::Value& data) {
        if (LevelupPopup* popup = screen ? LevelupPopup::create(data) : nullptr) {
            screen->pushPopup(popup);
        }
    });
    // Pick mode adds the arsenal as a child of the given node instead of pushing it as a scene, so
    // the caller's scene stays current. The callback is moved into the picker and receives an int.
    openers.arsenalPicker.set([](engine::Node* parent, std::function<void(int)> pick) {
        if (ArsenalScene* picker = parent ? ArsenalScene::create(std::move(pick)) : nullptr) {
            parent->addChild(picker);
        }
    });
    openers.inventoryPanel.set([](LayerExtension* screen, int tab, RoosterData* rooster,
                                  std::function<void()> onClose, std::function<void(bool)> onDone,
                                  std::function<void()> onItemChange, int gameType) {
        // The panel's close callback carries two bools that the opener's onClose does not take, so
        // a small lambda drops them. onClose is captured by copy and onDone is passed without a
        // move because the failure branch below still has to call both; onItemChange is not needed
        // again and can be moved.
        InventoryPanel* panel = screen ? InventoryPanel::create(
                                             tab, rooster, [onClose](bool, bool) { onClose(); },
                                             onDone, std::move(onItemChange), gameType)
                                       : nullptr;
        if (!panel) {
            // The opener gets its rooster back as if the panel had closed unsaved.
            onDone(false);
            onClose();
            return;
        }
        screen->pushPopup(panel);
        // For game type 11 each tab index except Consumable is disabled, and this happens before
        // openThis.
        if (gameType == kDungeonGameType) {
            for (int other = 0; other < InventoryPanel::kTabCount; ++other) {
                if (other != InventoryPanel::Consumable) {
                    panel->setTabEnable(other, false);
                }
            }
        }
        panel->openThis();
    });
    // The id is looked up among the player's own items, so the panel works on the owned record and
    // an item the player does not own opens nothing.
    openers.repairPanel.set([](LayerExtension* screen, int itemId) {
        RoosterShopItem* owned = InventorySystem::getInstance()->getUserItem(itemId);
        if (screen && owned) {
            screen->pushPopup(RepairPanel::create(owned));
        }
    });
}

}  // namespace Galdora
