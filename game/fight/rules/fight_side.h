#pragma once

#include <map>

#include "game/fight/rules/draw_chance_holder.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

// A cool-down counter: an action is used at -1 and its counter climbs back by one after each of
// its side's actions while below the maximum.
struct Cooldown {
    int current = 0;
    int maximum = 0;
};

// One side of the classic fight as the fight rules read and change it: the rooster (not
// owned), its hit points, draw chances, cool-downs, the consumable it may draw, the raised
// shield, the rage waiting for the next impact, and the items it used in this fight.
struct FightSide {
    // The rooster's total HP stat; 0 without a rooster.
    int getTotalHp() const {
        return rooster != nullptr ? rooster->getRoosterTotalStat(RoosterStat::HP) : 0;
    }
    // The item in a slot; none without a rooster or for an empty slot.
    RoosterShopItem* getItem(RoosterItemSlot slot) const {
        return rooster != nullptr ? rooster->getAllocatedItem(slot) : nullptr;
    }
    bool hasItem(RoosterItemSlot slot) const { return getItem(slot) != nullptr; }

    const RoosterData* rooster = nullptr;
    // The opponent's side; its weapons recover one action sooner and its damage takes the
    // opponent factor.
    bool rightSide = false;
    int hp = 0;
    DrawChanceHolder chances;
    Cooldown firstWeapon;
    Cooldown secondWeapon;
    Cooldown shield;
    // The consumable joined the draw (from the start, or the healing potion at half HP).
    bool consumableDrawable = false;
    int consumableId = 0;
    bool shieldUp = false;
    int pendingRage = 0;
    // Item id -> uses in this fight (never the punch item).
    std::map<int, int> itemUses;
};

}  // namespace Galdora
