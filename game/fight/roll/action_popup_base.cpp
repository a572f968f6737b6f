/*
 * Maps a fight action to a picture and to the item behind it, and sets up the layer that the
 * action popups build on. The two lookups are static and need no popup; getActionIcon turns to
 * actionItemOf for actions without a fixed frame. initWithScene is separate from them and stores
 * the scene and its variety.
 */
#include "game/fight/roll/action_popup_base.h"

#include "engine/scene/sprite.h"
#include "game/fight/rules/fight_rules.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

namespace {

constexpr const char* kPunchFrame = "FIGHTSCENE_Punch.png";
constexpr const char* kShieldFrame = "FIGHTSCENE_Shield.png";
constexpr const char* kRageFrame = "FIGHTSCENE_Rage.png";
constexpr const char* kActionPopupBaseItemIconFolder = "item_icons/";

// Treats a null rooster as one with empty slots, so the callers need no check of their own.
const RoosterShopItem* slotItem(const RoosterData* rooster, RoosterItemSlot slot) {
    return rooster != nullptr ? rooster->getAllocatedItem(slot) : nullptr;
}

}  // namespace

engine::Sprite* ActionPopupBase::getActionIcon(const RoosterData* rooster, FightAction action) {
    switch (action) {
        case FightAction::Punch:
            // The punch uses a fixed frame here although actionItemOf has an item for it, so its
            // picture depends on neither the item nor the rooster.
            return engine::Sprite::createWithSpriteFrameName(kPunchFrame);
        case FightAction::Shield:
            return engine::Sprite::createWithSpriteFrameName(kShieldFrame);
        case FightAction::Rage:
            return engine::Sprite::createWithSpriteFrameName(kRageFrame);
        default: {
            // The weapons and the consumable show their item's icon.
            const RoosterShopItem* item = actionItemOf(rooster, action);
            return item != nullptr
                       ? engine::Sprite::create(kActionPopupBaseItemIconFolder + item->getIcon())
                       : nullptr;
        }
    }
}

const RoosterShopItem* ActionPopupBase::actionItemOf(const RoosterData* rooster,
                                                     FightAction action) {
    switch (action) {
        case FightAction::Punch:
            return FightRules::getPunchItem();
        case FightAction::FirstWeapon:
            return slotItem(rooster, RoosterItemSlot::FirstWeapon);
        case FightAction::SecondWeapon:
            return slotItem(rooster, RoosterItemSlot::SecondWeapon);
        case FightAction::Consumable:
            return slotItem(rooster, RoosterItemSlot::Consumable);
        // Shield and rage end here: they have a picture but no item.
        default:
            return nullptr;
    }
}

bool ActionPopupBase::initWithScene(FightScene* scene, int fightVariety) {
    if (!LayerExtension::init()) {
        return false;
    }
    setTouchMode(ClaimNoTouches);
    _fightScene = scene;
    // Without a scene the variety stays at its initial 0, whatever was passed.
    if (scene != nullptr) {
        _fightVariety = fightVariety;
    }
    return true;
}

}  // namespace Galdora
