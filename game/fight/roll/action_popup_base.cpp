#include "game/fight/roll/action_popup_base.h"

#include "engine/scene/sprite.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

namespace {

constexpr const char* kPunchFrame = "FIGHTSCENE_Punch.png";
constexpr const char* kShieldFrame = "FIGHTSCENE_Shield.png";
constexpr const char* kRageFrame = "FIGHTSCENE_Rage.png";
constexpr const char* kItemIconFolder = "item_icons/";

engine::Sprite* itemIcon(const RoosterData* rooster, RoosterItemSlot slot) {
    const RoosterShopItem* item = rooster != nullptr ? rooster->getAllocatedItem(slot) : nullptr;
    return item != nullptr ? engine::Sprite::create(kItemIconFolder + item->getIcon()) : nullptr;
}

}  // namespace

engine::Sprite* ActionPopupBase::getActionIcon(const RoosterData* rooster, FightAction action) {
    switch (action) {
        case FightAction::Punch:
            return engine::Sprite::createWithSpriteFrameName(kPunchFrame);
        case FightAction::FirstWeapon:
            return itemIcon(rooster, RoosterItemSlot::FirstWeapon);
        case FightAction::SecondWeapon:
            return itemIcon(rooster, RoosterItemSlot::SecondWeapon);
        case FightAction::Consumable:
            return itemIcon(rooster, RoosterItemSlot::Consumable);
        case FightAction::Shield:
            return engine::Sprite::createWithSpriteFrameName(kShieldFrame);
        case FightAction::Rage:
            return engine::Sprite::createWithSpriteFrameName(kRageFrame);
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
    if (scene != nullptr) {
        _fightVariety = fightVariety;
    }
    return true;
}

}  // namespace Galdora
