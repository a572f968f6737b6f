// Gallery cases of the arsenal: a row of item cards in their looks, the arsenal in gallery and
// pick mode, and the repair panel of a worn weapon, of a repair on its timer and of an armour
// for another race.
#include <rapidjson/document.h>

#include <string>

#include "engine/runtime/clock.h"
#include "engine/scene/scene.h"
#include "engine/storage/file_utils.h"
#include "gallery/gallery.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"
#include "game/roosters/arsenal/arsenal_item_card.h"
#include "game/roosters/arsenal/arsenal_scene.h"
#include "game/roosters/arsenal/repair_panel.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"
#include "support/temp_dir.h"

namespace {

using Galdora::ArsenalItemCard;
using Galdora::ArsenalScene;
using Galdora::RepairPanel;
using gallery::GalleryCase;
using gallery::GallerySession;

// Owned: the spear worn and ready to upgrade, the sword, the axe repairing, the mace, and the
// helmet at level 2; the rest of the arsenal catalogue is still to find.
std::string inventoryJson() {
    const int64_t repairEnd = Galdora::UserSystem::getInstance()->getNowTime() + 150;
    return R"({"inventories": [[201, 1, 14, 5, 0], [202, 1, 10, 3, 0], [203, 1, 8, 2, )" +
           std::to_string(repairEnd) + R"(], [204, 1, 8, 1, 0], [101, 2, 12, 7, 0],
           [231, 1, 8, 0, 0], [105, 1, 20, 0, 0]]})";
}

// The arsenal catalogue and inventory of the unit tests in place of the session's, and the
// rooster art (item icons, skeletons) after the gallery's own.
void useArsenal() {
    // A player below the level of the war pike, with gold for the repair and gems for a skip.
    Galdora::UserSystem* user = Galdora::UserSystem::getInstance();
    user->level = 10;
    user->gold = 1000;
    user->gems = 50;
    engine::FileUtils::getInstance()->addSearchPath(
        testing_support::fixturePath("game/roosters/art"));
    rapidjson::Document catalogue;
    catalogue.Parse(engine::FileUtils::getInstance()
                        ->getStringFromFile(
                            testing_support::fixturePath("game/roosters/arsenal/base_info.json"))
                        .c_str());
    Galdora::ShopSystem::getInstance()->initFromServer(catalogue);
    rapidjson::Document inventory;
    inventory.Parse(inventoryJson().c_str());
    Galdora::InventorySystem::getInstance()->init(inventory);
    Galdora::RoosterSystem* roosters = Galdora::RoosterSystem::getInstance();
    if (!roosters->getBodyPartsData()) {
        roosters->init();
    }
    for (Galdora::Race race = 1; race <= 4; ++race) {
        roosters->loadSkeletonData(race);
    }
}

engine::Node* buildCards(GallerySession& session) {
    useArsenal();
    // The arsenal loads the sheet of the "new" badge.
    Galdora::GameHelpers::addLocalizedSpriteFrames("ShopScene");
    Galdora::InventorySystem::getInstance()->getInvetoryItemData(202)->setNewFlag(true);
    auto* row = engine::Node::create();
    row->setPosition(engine::Vec2(70, 110));
    session.scene()->addChild(row);
    // Owned and full, owned at the top of its class, not owned, above the player's level.
    const int ids[] = {201, 102, 221, 231};
    for (int column = 0; column < 4; ++column) {
        ArsenalItemCard* card = ArsenalItemCard::create();
        if (!card) {
            return nullptr;
        }
        row->addChild(card);
        card->updateItem(
            Galdora::ShopSystem::getInstance()->getItemById<Galdora::RoosterShopItem>(ids[column]),
            column);
    }
    return row;
}

engine::Node* buildArsenal(GallerySession& session) {
    useArsenal();
    ArsenalScene* screen = ArsenalScene::create({});
    if (screen) {
        session.scene()->addChild(screen);
    }
    return screen;
}

engine::Node* buildPicker(GallerySession& session) {
    useArsenal();
    Galdora::ServiceHooks::get().clanDonateTypes = [] { return std::vector<int>{1, 2}; };
    ArsenalScene* picker = ArsenalScene::create([](int) {});
    if (picker) {
        session.scene()->addChild(picker);
    }
    return picker;
}

GalleryCase repairCase(const char* name, int itemId) {
    return {name,
            [itemId](GallerySession& session) {
                useArsenal();
                return session.pushPopup(RepairPanel::create(
                    Galdora::InventorySystem::getInstance()->getUserItem(itemId)));
            },
            {},
            40};
}

const bool roostersArsenalRegistered = gallery::registerCases({
    GalleryCase{"roosters/arsenal_item_cards", buildCards, {}, 40},
    // The background drops in for 1 s and the table turns flat in 2 s.
    GalleryCase{"roosters/arsenal_scene", buildArsenal, {}, 150},
    GalleryCase{"roosters/arsenal_picker", buildPicker, {}, 150},
    repairCase("roosters/repair_panel", 201),
    repairCase("roosters/repair_panel_repairing", 203),
    repairCase("roosters/repair_panel_other_race", 105),
});

}  // namespace
