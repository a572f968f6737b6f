/*
 * Works out what one fighter's action in an online fight does: which item it uses, how much damage
 * it deals, how much of that the target's defence takes off and how much falls to each hit. init
 * binds the fighter and the action and clears the rest; the setters then supply target, factors
 * and hit count. calculateAction runs damage, then defence, and stores the result.
 * getActionFinalDamageDivisor reads only that stored figure, so it has to come last.
 */
#include "game/fight/online/fight_action_data.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "game/core/data/game_configs.h"
#include "game/fight/online/fighter.h"
#include "game/fight/rules/fight_rules.h"
#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

namespace {

// The action's slot on the rooster; none for actions without one.
std::optional<RoosterItemSlot> slotOf(FightAction action) {
    switch (action) {
        case FightAction::FirstWeapon:
            return RoosterItemSlot::FirstWeapon;
        case FightAction::SecondWeapon:
            return RoosterItemSlot::SecondWeapon;
        case FightAction::Consumable:
            return RoosterItemSlot::Consumable;
        default:
            return std::nullopt;
    }
}

const RoosterData* roosterOf(const Fighter* fighter) {
    return fighter != nullptr ? fighter->getRoosterData() : nullptr;
}

}  // namespace

// True only means that the fighter and the action were accepted. With no weapon in the slot the
// result is still true while _valid stays false, so callers have to look at isValid too. A null
// fighter returns before any field is touched, which leaves the values of an earlier init in
// place.
bool FightActionData::init(Fighter* fighter, FightAction action) {
    if (fighter == nullptr) {
        return false;
    }
    _action = action;
    _attacker = fighter;
    // Cleared before the action number is checked, so an object reused with a rejected action
    // can't keep the validity or item value of its previous one.
    _valid = false;
    _hasItem = false;
    _itemValue = 0;
    reset();
    if (!isFightAction(static_cast<int>(action))) {
        return false;
    }
    const RoosterData* rooster = fighter->getRoosterData();
    // A punch needs no slot, so it is valid even without a rooster; race 0 then picks the draw
    // chance.
    if (action == FightAction::Punch) {
        _valid = true;
        _hasItem = true;
        const Race race = rooster != nullptr ? rooster->getRace() : 0;
        _itemValue = FightRules::toInt(
            FightRuleParams::forRace(FightRuleParams::fromGame().punchDrawChance, race));
    } else if (const auto slot = slotOf(action)) {
        // The cast gives null for a null item and for one of another class; either leaves the
        // action invalid, with an item value of 0.
        const auto* item = rooster != nullptr
                               ? dynamic_cast<WeaponShopItem*>(rooster->getAllocatedItem(*slot))
                               : nullptr;
        if (item != nullptr) {
            _valid = true;
            _hasItem = true;
            _itemValue = item->getDrawChance();
        }
    } else if (action == FightAction::Rage) {
        _valid = true;
    }
    return true;
}

// Keeps the action, its fighter, the validity and the item value, so the same action can be graded
// again without a new init.
void FightActionData::reset() {
    _target = nullptr;
    _attackFactor = 0;
    _defenseFactor = 0;
    _storedDamage = 0;
    _finalDamage = 0;
    _hitCount = 0;
}

WeaponShopItem* FightActionData::getActionWeaponItem() const {
    if (!_valid || !_hasItem) {
        return nullptr;
    }
    switch (_action) {
        case FightAction::Punch:
            return FightRules::getPunchItem();
        case FightAction::Rage:
            return FightRules::getRageItem();
        default:
            break;
    }
    // The slot is read again on each call and no pointer is kept, so the item follows a change in
    // the rooster, while _itemValue still holds the draw chance from init.
    const auto slot = slotOf(_action);
    const RoosterData* rooster = roosterOf(_attacker);
    if (!slot || rooster == nullptr) {
        return nullptr;
    }
    return dynamic_cast<WeaponShopItem*>(rooster->getAllocatedItem(*slot));
}

std::string FightActionData::getActionAttackAnimation() const {
    WeaponShopItem* item = getActionWeaponItem();
    return item != nullptr ? item->getAttackAnimation() : std::string();
}

std::string FightActionData::getActionHitAnimation() const {
    const WeaponShopItem* item = getActionWeaponItem();
    return item != nullptr ? item->getHitAnimation() : std::string();
}

int FightActionData::getActionWeaponNumber() const {
    const WeaponShopItem* item = getActionWeaponItem();
    return item != nullptr ? item->getAttackAnimationNumber() : 0;
}

int FightActionData::getActionDamage(const FightRuleParams& params) const {
    const WeaponShopItem* item = getActionWeaponItem();
    const RoosterData* rooster = roosterOf(_attacker);
    if (item == nullptr || rooster == nullptr) {
        return 0;
    }
    const Race race = rooster->getRace();
    const double factor = _attackFactor;
    // The sum is made in long long so that two large ints can't overflow. The division is still an
    // integer one and drops a half: 3 and 6 give 4, not 4.5.
    const auto average = static_cast<double>(
        (static_cast<long long>(item->getMinDamage()) + item->getMaxDamage()) / 2);
    const int subType = item->getSubType();
    if (subType == FightRules::kPunchSubType) {
        return FightRules::toInt(FightRuleParams::forRace(params.punchDamage, race) *
                                 rooster->getRoosterTotalStat(RoosterStat::Strength) * factor);
    }
    // Consumables deal damage by their type, as in the classic fight.
    if (item->getType() == ShopItemType::Consumable) {
        // The race value is an exponent on the level, and the factor scales the whole sum. An
        // average of 12, level 9, exponent 0.5 and factor 1 give (12 + 3) * 1 = 15.
        return FightRules::toInt(
            (average + std::pow(static_cast<double>(rooster->getLevel()),
                                FightRuleParams::forRace(params.consumableDamage, race))) *
            factor);
    }
    switch (subType) {
        case 1:
        case 2:
            return FightRules::toInt(average * FightRuleParams::forRace(params.itemDamage, race) *
                                     factor);
        case FightRules::kRageSubType:
            return _storedDamage;
        default:
            return 0;
    }
}

float FightActionData::getActionDefense(const FightRuleParams& params) const {
    const RoosterData* target = roosterOf(_target);
    if (target == nullptr) {
        return 0;
    }
    const int armour = FightRules::armourOf(target);
    const float c0 = FightRules::toFloat(FightRuleParams::entry(params.defenseRation, 0));
    const float c1 = FightRules::toFloat(FightRuleParams::entry(params.defenseRation, 1));
    const int charisma = target->getRoosterTotalStat(RoosterStat::Charisma);
    // Each stage is converted to int before the next, so merging them can change the result.
    // Charisma 40 with c0 0.5 gives 20, armour 30 with c1 1 adds 30, and a defence factor of 1
    // keeps 50. A race value of 0.4 then makes 50 * 0.4 / 100 = 0.2, a fifth of the damage.
    const int sum =
        FightRules::toInt(static_cast<float>(FightRules::toInt(c0 * static_cast<float>(charisma))) +
                          static_cast<float>(armour) * c1);
    const int value = FightRules::toInt(static_cast<float>(sum) * _defenseFactor);
    const double defense =
        value * FightRuleParams::forRace(params.defense, target->getRace()) / 100.0;
    return defense < 0 ? 0.0f : static_cast<float>(std::min(defense, 0.5));
}

int FightActionData::getActionFinalDamage(const FightRuleParams& params) const {
    const int damage = getActionDamage(params);
    // Zero has to leave here, or the minimum of 1 below would turn an action without damage into a
    // hit.
    if (damage == 0) {
        return 0;
    }
    const float share = 1.0f - getActionDefense(params);
    return std::max(1, FightRules::toInt(static_cast<float>(damage) * share));
}

int FightActionData::getActionFinalDamageDivisor() const {
    // Rounding up means the hits together can exceed the total: 10 over 3 hits is 4 each, 12 in
    // all.
    const int hits = std::max(_hitCount, 1);
    return static_cast<int>(std::ceil(static_cast<double>(_finalDamage) / hits));
}

}  // namespace Galdora
