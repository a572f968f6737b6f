/*
 * Decides the actions of a fight and works out what they do. makeSide sets up a side, decideAction
 * picks its action, and calculateDamage combines the dodge, the critical hit, the base damage and
 * the defence into one result. updateDrawChances and applyCooldowns then carry the action over
 * into the side for its next turn. What changes between turns is held in the FightSide the caller
 * passes in, and random numbers come from the caller's source.
 */
#include "game/fight/rules/fight_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "game/core/data/game_configs.h"
#include "game/roosters/armor_shop_item.h"
#include "game/roosters/shop_system.h"
#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

namespace {

// Weapons and consumables carry their damage and draw chance as weapon items.
const WeaponShopItem* weaponIn(const FightSide& side, RoosterItemSlot slot) {
    // The cast gives null for an empty slot as well as for an item of another class, so one null
    // test covers both.
    return dynamic_cast<const WeaponShopItem*>(side.getItem(slot));
}

// The first match in the shop's list order wins; null when the sub type has no weapon item.
WeaponShopItem* firstWeaponOfSubType(int subType) {
    for (ShopItemBase* item :
         ShopSystem::getInstance()->getItemsByTypeAndSubType(ShopItemType::Weapon, subType)) {
        if (auto* weapon = dynamic_cast<WeaponShopItem*>(item)) {
            return weapon;
        }
    }
    return nullptr;
}

// The consumable slot holds an item the side may use now: never the ankh, and the healing
// potion only below half HP.
bool consumableAvailable(const FightSide& side) {
    const RoosterShopItem* item = side.getItem(RoosterItemSlot::Consumable);
    if (item == nullptr || item->getSubType() == FightRules::kAnkhSubType) {
        return false;
    }
    if (item->getSubType() == FightRules::kHealingPotionSubType) {
        // Half is a whole number here: with a total of 101 the limit is 50, so 49 HP allows the
        // potion and 50 does not.
        return side.hp < side.getTotalHp() / 2;
    }
    return true;
}

}  // namespace

// The rules convert through this instead of a plain cast, whose result C++ leaves undefined for
// infinity, NaN or a number outside int. The logarithms below can give such values: an agility of
// 0 yields minus infinity.
int FightRules::toInt(double value) {
    return ConfigValue(value).asInt();
}

// Narrowing a double beyond float's range is undefined, so it is clamped first: infinity becomes
// the largest float, while NaN passes through unchanged.
float FightRules::toFloat(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

WeaponShopItem* FightRules::getPunchItem() {
    return firstWeaponOfSubType(kPunchSubType);
}

WeaponShopItem* FightRules::getRageItem() {
    return firstWeaponOfSubType(kRageSubType);
}

FightSide FightRules::makeSide(const RoosterData* rooster, bool rightSide, bool punchItemExists,
                               const FightRuleParams& params) {
    FightSide side;
    side.rooster = rooster;
    side.rightSide = rightSide;
    side.hp = side.getTotalHp();
    const int agility = rooster != nullptr ? rooster->getRoosterTotalStat(RoosterStat::Agility) : 0;
    const auto weaponChance = [&](RoosterItemSlot slot) {
        const WeaponShopItem* weapon = weaponIn(side, slot);
        // Each point of agility adds 1/200 of the weapon's own chance: agility 50 turns a draw
        // chance of 20 into 1.25 * 20 = 25.
        return weapon != nullptr ? toInt((static_cast<float>(agility) / 200.0f + 1.0f) *
                                         static_cast<float>(weapon->getDrawChance()))
                                 : 0;
    };
    DrawChanceHolder& chances = side.chances;
    chances.firstWeapon = weaponChance(RoosterItemSlot::FirstWeapon);
    chances.secondWeapon = weaponChance(RoosterItemSlot::SecondWeapon);
    // The catalogue carries no weapon cool-down, so a weapon is ready again after one action.
    const int weaponCooldown = rightSide ? -1 : 0;
    side.firstWeapon = {weaponCooldown, weaponCooldown};
    side.secondWeapon = {weaponCooldown, weaponCooldown};

    const WeaponShopItem* consumable = weaponIn(side, RoosterItemSlot::Consumable);
    // The healing potion stays out of the draw at the start; unlockConsumable brings it in once HP
    // has fallen below half.
    if (consumable != nullptr && consumable->getSubType() != kHealingPotionSubType) {
        chances.consumable = consumable->getDrawChance();
        side.consumableId = rooster->getAssignedItemId(RoosterItemSlot::Consumable);
        side.consumableDrawable = true;
    }
    // The shield starts fully charged, so automaticCandidates can offer it from the first turn.
    side.shield = {params.defenseCooldown, params.defenseCooldown};
    // Without a punch item the stored chance stays as it was, 0, which getPunch still counts as 1
    // in the roll.
    if (punchItemExists && rooster != nullptr) {
        chances.punch = toInt(FightRuleParams::forRace(params.punchDrawChance, rooster->getRace()));
    }
    // Copied last, once the four current chances are final, because updateDrawChances goes back to
    // these values.
    chances.initialPunch = chances.punch;
    chances.initialFirstWeapon = chances.firstWeapon;
    chances.initialSecondWeapon = chances.secondWeapon;
    chances.initialConsumable = chances.consumable;
    return side;
}

// Returns true only on the call that unlocks, so the caller can react to it once. The flag is set
// even when the slot holds no weapon item, which ends the checks for that side too.
bool FightRules::unlockConsumable(FightSide& side) {
    if (side.consumableDrawable) {
        return false;
    }
    // A rooster without base HP has an empty bar: it counts as below half, without a division.
    const int totalHp = side.getTotalHp();
    const float share =
        totalHp > 0 ? static_cast<float>(side.hp) / static_cast<float>(totalHp) : 0.0f;
    // Exactly half keeps it locked: 50 of 100 HP gives 0.5 and returns, 49 of 100 goes on.
    if (!(share < 0.5f)) {
        return false;
    }
    if (const WeaponShopItem* item = weaponIn(side, RoosterItemSlot::Consumable)) {
        // The item's own draw chance is used as it is, without the agility factor that makeSide
        // gives to weapons.
        side.chances.consumable = item->getDrawChance();
        side.chances.initialConsumable = item->getDrawChance();
        side.consumableId = side.rooster->getAssignedItemId(RoosterItemSlot::Consumable);
    }
    side.consumableDrawable = true;
    return true;
}

bool FightRules::isActionAvailable(const FightSide& attacker, FightAction action,
                                   int fightVariety) {
    switch (action) {
        case FightAction::Punch:
            return true;
        case FightAction::FirstWeapon:
            return attacker.hasItem(RoosterItemSlot::FirstWeapon);
        case FightAction::SecondWeapon:
            return attacker.hasItem(RoosterItemSlot::SecondWeapon);
        case FightAction::Shield:
            return fightVariety == 0 || fightVariety == 1;
        case FightAction::Consumable:
            return consumableAvailable(attacker);
        default:
            return false;
    }
}

// The returned list is never empty, which decideAction needs for its remainder. Against a raised
// shield, weapons and the own shield drop out, leaving the consumable or, failing that, the punch.
std::vector<FightAction> FightRules::automaticCandidates(const FightSide& attacker,
                                                         bool defenderShieldUp, int fightVariety) {
    std::vector<FightAction> candidates;
    if (!defenderShieldUp) {
        for (FightAction action : {FightAction::FirstWeapon, FightAction::SecondWeapon}) {
            if (isActionAvailable(attacker, action, fightVariety)) {
                candidates.push_back(action);
            }
        }
        // The shield waits for its cool-down, as the player's shield button does; otherwise a
        // rooster with nothing else raises it every turn and the fight never ends.
        if (isActionAvailable(attacker, FightAction::Shield, fightVariety) &&
            attacker.shield.current >= attacker.shield.maximum) {
            candidates.push_back(FightAction::Shield);
        }
    }
    if (isActionAvailable(attacker, FightAction::Consumable, fightVariety)) {
        candidates.push_back(FightAction::Consumable);
    }
    // A rooster with nothing to attack with still punches now and then, also when its shield
    // has no cool-down at all.
    if (candidates.empty() || candidates == std::vector<FightAction>{FightAction::Shield}) {
        candidates.push_back(FightAction::Punch);
    }
    return candidates;
}

// Lays the four chances end to end and sees where one number falls. With punch 10, weapons 20 and
// 30 and consumable 5, the bounds are 10, 30, 60 and 65, so a roll of 12 gives the first weapon. A
// negative chance has no band and cuts into the next one: punch -10 with a first weapon of 30
// leaves that weapon the rolls 0 to 19.
FightAction FightRules::rollAction(const DrawChanceHolder& chances, engine::RandomSource& random) {
    // Sums in 64 bits: the chances come from server values.
    const long long punch = chances.getPunch();
    const long long first = punch + chances.firstWeapon;
    const long long second = first + chances.secondWeapon;
    const long long total = second + chances.consumable;
    // Covers the lone punch share of 1 and sums that negative chances pull to zero or below; no
    // random number is drawn then.
    if (total <= 1) {
        return FightAction::Punch;
    }
    // The sum is limited before it is narrowed to int, so a very large total cannot wrap to a
    // negative bound.
    const long long roll =
        random.uniformInt(0, static_cast<int>(std::min<long long>(total, INT_MAX) - 1));
    if (roll < punch) {
        return FightAction::Punch;
    }
    if (roll < first) {
        return FightAction::FirstWeapon;
    }
    if (roll < second) {
        return FightAction::SecondWeapon;
    }
    return FightAction::Consumable;
}

// Varieties 0 and 1 pick evenly among the candidates and look at neither the draw chances nor
// canUseRage. In the others rage comes before everything when it is ready, and otherwise the
// chances decide; the shield is never chosen there.
FightAction FightRules::decideAction(const FightSide& attacker, bool defenderShieldUp,
                                     int fightVariety, bool canUseRage,
                                     engine::RandomSource& random,
                                     const std::function<long()>& lrand48) {
    if (fightVariety == 0 || fightVariety == 1) {
        const std::vector<FightAction> candidates =
            automaticCandidates(attacker, defenderShieldUp, fightVariety);
        const long count = static_cast<long>(candidates.size());
        long pick = lrand48() % count;
        // The remainder takes the sign of the left operand in C++, so a source that returns -1
        // with three candidates gives -1, moved here to index 2.
        if (pick < 0) {
            pick += count;
        }
        return candidates[static_cast<size_t>(pick)];
    }
    if (canUseRage) {
        return FightAction::Rage;
    }
    return rollAction(attacker.chances, random);
}

// Grades an attack by how far the attacker is behind. Equal HP gives 0.5 and each point adds or
// takes 1/64, so 32 HP behind reaches 1 and 32 ahead reaches 0. The difference is taken in 64 bits
// so it cannot overflow.
float FightRules::attackGrade(int attackerHp, int defenderHp) {
    const auto behind = static_cast<float>(static_cast<long long>(defenderHp) - attackerHp);
    return std::clamp(behind * 0.015625f + 0.5f, 0.0f, 1.0f);
}

// Shifts the chances away from what was just used, so that repeats grow less likely. Run it after
// the action, with the HP and items as they then stand, since the checks at the end read both.
void FightRules::updateDrawChances(FightSide& attacker, FightAction lastAction) {
    DrawChanceHolder& chances = attacker.chances;
    switch (lastAction) {
        case FightAction::Punch:
            // Counts down from getPunch, not from the stored value, so a stored -1 is taken as 1
            // before the step comes off.
            chances.punch = chances.getPunch() - kDrawChanceStep;
            chances.firstWeapon = chances.initialFirstWeapon;
            chances.secondWeapon = chances.initialSecondWeapon;
            chances.consumable += kDrawChanceStep;
            break;
        case FightAction::FirstWeapon:
        case FightAction::SecondWeapon:
            chances.resetPunchChance();
            chances.consumable += kDrawChanceStep;
            // Both weapons lose a step whichever was used; a punch is what brings them back to
            // their initial chances.
            chances.firstWeapon -= kDrawChanceStep;
            chances.secondWeapon -= kDrawChanceStep;
            break;
        case FightAction::Consumable:
            chances.consumable = 0;
            chances.initialConsumable = 0;
            break;
        default:
            break;
    }
    // These checks must follow the switch, which raises and restores chances without looking at
    // the slots. A punch, for one, adds a step to the consumable even when the side has none.
    if (!attacker.hasItem(RoosterItemSlot::FirstWeapon)) {
        chances.firstWeapon = 0;
        chances.initialFirstWeapon = 0;
    }
    if (!attacker.hasItem(RoosterItemSlot::SecondWeapon)) {
        chances.secondWeapon = 0;
        chances.initialSecondWeapon = 0;
    }
    if (!consumableAvailable(attacker)) {
        chances.consumable = 0;
        chances.initialConsumable = 0;
    }
}

// Starts the cool-down of what was used, then moves all three on by one action. Call it once per
// action of this side, since each call counts as a turn.
void FightRules::applyCooldowns(FightSide& attacker, FightAction action) {
    if (action == FightAction::Shield) {
        attacker.shield.current = -1;
    } else if (action == FightAction::FirstWeapon &&
               attacker.hasItem(RoosterItemSlot::FirstWeapon)) {
        attacker.firstWeapon.current = -1;
    } else if (action == FightAction::SecondWeapon &&
               attacker.hasItem(RoosterItemSlot::SecondWeapon)) {
        attacker.secondWeapon.current = -1;
    }
    // Runs after the reset to -1, so a weapon with maximum 0 is back at 0 at once. A shield with
    // maximum 3 stands at 0 after its own turn and needs three more actions to fill.
    for (Cooldown* cooldown : {&attacker.firstWeapon, &attacker.secondWeapon, &attacker.shield}) {
        if (cooldown->current < cooldown->maximum) {
            ++cooldown->current;
        }
    }
}

FightRules::Attacker FightRules::attackerOf(const FightSide& side) {
    Attacker attacker;
    attacker.rightSide = side.rightSide;
    if (side.rooster != nullptr) {
        attacker.race = side.rooster->getRace();
        attacker.level = side.rooster->getLevel();
        attacker.strength = side.rooster->getRoosterTotalStat(RoosterStat::Strength);
        attacker.agility = side.rooster->getRoosterTotalStat(RoosterStat::Agility);
    }
    return attacker;
}

FightRules::Defender FightRules::defenderOf(const FightSide& side) {
    Defender defender;
    if (side.rooster != nullptr) {
        defender.race = side.rooster->getRace();
        defender.level = side.rooster->getLevel();
        defender.charisma = side.rooster->getRoosterTotalStat(RoosterStat::Charisma);
        defender.armour = armourOf(side.rooster);
    }
    return defender;
}

FightRules::Item FightRules::itemOf(const WeaponShopItem& item) {
    // The values go in by position and must follow the order of Item's fields.
    return {item.getType(), item.getSubType(), item.getMinDamage(), item.getMaxDamage()};
}

int FightRules::armourOf(const RoosterData* rooster) {
    if (rooster == nullptr) {
        return 0;
    }
    long long armour = 0;
    for (RoosterItemSlot slot :
         {RoosterItemSlot::FirstArmor, RoosterItemSlot::SecondArmor, RoosterItemSlot::ThirdArmor}) {
        if (const auto* item =
                dynamic_cast<const ArmorShopItem*>(rooster->getAllocatedItem(slot))) {
            // Each piece adds the whole-number middle of its range, so 3 and 6 add 4; slots
            // without an armour item add nothing.
            armour += (static_cast<long long>(item->getMinDefense()) + item->getMaxDefense()) / 2;
        }
    }
    return toInt(static_cast<double>(armour));
}

// Adds a logarithm of agility, a flat part and a share of agility, then lets the grades override
// the sum. With base 2, flat part 3 and divisor 20, agility 80 gives 6 + 3 + 4 = 13. The base is
// made a whole number before its logarithm is taken, unlike in criticalChance.
int FightRules::dodgeChance(const DamageInput& input, const FightRuleParams& params) {
    const std::vector<double>& dodge = params.dodgeChance;
    const auto agility = static_cast<double>(input.attacker.agility);
    const int logPart = toInt(
        std::log(agility) / std::log(static_cast<double>(toInt(FightRuleParams::entry(dodge, 0)))));
    const float sum = static_cast<float>(logPart) +
                      static_cast<float>(toInt(FightRuleParams::entry(dodge, 1))) +
                      static_cast<float>(agility) / toFloat(FightRuleParams::entry(dodge, 2));
    int chance = toInt(sum);
    if (input.action == FightAction::Rage) {
        chance = 0;
    }
    // The acting side decides which grade counts. A left attack of grade 1 or more cannot be
    // dodged. For a right attack the defence grade rules: up to 0.7 gives no dodge, above 0.7 up
    // to 1 the plain chance, and above 1 the bonus on top.
    if (!input.attacker.rightSide) {
        if (input.attackGrade >= 1.0f) {
            chance = 0;
        }
    } else if (input.defenseGrade <= 0.7f) {
        chance = 0;
    } else if (input.defenseGrade > 1.0f) {
        chance = toInt(static_cast<double>(chance) + toInt(FightRuleParams::entry(dodge, 3)));
    }
    return chance;
}

// Scales the whole sum by the attack grade before the cap. With divisor 20, flat part 1 and base
// 2, agility 80 gives 4 + 1 + 6 = 11, and grade 0.5 makes it 5.5. The divisor is the one from the
// dodge list, so changing that entry moves both chances.
float FightRules::criticalChance(const DamageInput& input, const FightRuleParams& params) {
    const std::vector<double>& critical = params.criticalChance;
    const int agility = input.attacker.agility;
    // A zero divisor from the server would divide by zero: that part counts as 0.
    const int divisor = toInt(FightRuleParams::entry(params.dodgeChance, 2));
    const long long agilityPart = divisor != 0 ? static_cast<long long>(agility) / divisor : 0;
    const int logPart = toInt(toFloat(std::log(static_cast<double>(agility)) /
                                      std::log(FightRuleParams::entry(critical, 0))));
    const float chance =
        toFloat(static_cast<double>(agilityPart) + FightRuleParams::entry(critical, 1) + logPart) *
        input.attackGrade;
    // A list too short to hold the cap makes it 0, and then no critical hit can be drawn.
    return std::min(chance, toFloat(FightRuleParams::entry(critical, 3)));
}

// Gives the damage before defence. The number is made whole after nearly every factor, so changing
// the order of grade, critical and side factor can change the result by a point or more.
int FightRules::baseDamage(const DamageInput& input, bool critical, const FightRuleParams& params) {
    const Attacker& attacker = input.attacker;
    const float grade = input.attackGrade;
    const long long average =
        (static_cast<long long>(input.item.minDamage) + input.item.maxDamage) / 2;
    int damage = 0;
    // Tested before the item type, so a punch takes its damage from strength and race and ignores
    // the item's own range.
    if (input.item.subType == kPunchSubType) {
        damage = toInt(toFloat(
            static_cast<double>(grade) *
            (FightRuleParams::forRace(params.punchDamage, attacker.race) * attacker.strength)));
    } else if (input.item.type == ShopItemType::Consumable) {
        // The level is raised to the race's exponent and added: average 20, level 4 and exponent
        // 1.5 give 20 + 8 = 28, and grade 0.5 leaves 14.
        const int raw =
            toInt(static_cast<double>(average) +
                  std::pow(static_cast<double>(attacker.level),
                           FightRuleParams::forRace(params.consumableDamage, attacker.race)));
        damage = toInt(static_cast<float>(raw) * grade);
    } else {
        const int raw = toInt(static_cast<double>(average) *
                              FightRuleParams::forRace(params.itemDamage, attacker.race));
        damage = toInt(static_cast<float>(raw) * grade);
    }
    if (critical) {
        damage = toInt(static_cast<float>(damage) * params.criticalMult);
    }
    if (attacker.rightSide) {
        damage = toInt(static_cast<float>(damage) * params.opponentDamageFactor);
    }
    return damage;
}

// Returns the share of the damage that gets through, from 0.5 to 1. With charisma 20 at factor 1
// and armour 40 at factor 0.5 the value is 40; grade 0.5 makes it 20, and a race factor of 1 gives
// a ratio of 0.2, so 0.8 of the damage remains.
float FightRules::defenseFactor(const DamageInput& input, const FightRuleParams& params) {
    const Defender& defender = input.defender;
    const std::vector<double>& ration = params.defenseRation;
    int base = toInt(FightRuleParams::entry(ration, 0) * defender.charisma);
    // Only a higher defender gains: three levels above with a boost of 2 adds 6, while a lower
    // level costs nothing.
    if (defender.level > input.attacker.level) {
        base = toInt(static_cast<float>(base) +
                     static_cast<float>(defender.level - input.attacker.level) *
                         params.defenseLevelBoost);
    }
    const int value = toInt(
        static_cast<float>(toInt(base + defender.armour * FightRuleParams::entry(ration, 1))) *
        input.defenseGrade);
    const auto ratio =
        toFloat(value * FightRuleParams::forRace(params.defense, defender.race) / 100.0);
    // A negative ratio counts as no defence instead of raising the damage, and the cap keeps
    // defence from stopping more than half.
    return ratio < 0.0f ? 1.0f : 1.0f - std::min(ratio, 0.5f);
}

// Resolves one action in a fixed order: potion, dodge, critical hit, rage, damage. The order also
// sets how many random numbers are used: none for the potion, one for a dodged attack, two
// otherwise. Rage takes its two as well, so moving its test up would shift all later draws from
// the same source.
FightRules::DamageResult FightRules::calculateDamage(const DamageInput& input,
                                                     const FightRuleParams& params,
                                                     engine::RandomSource& random) {
    DamageResult result;
    if (input.item.subType == kHealingPotionSubType) {
        result.healedHp = healingPotionHp(input.attackerHp, input.attackerTotalHp, params);
        return result;
    }
    result.dodged = random.uniformInt(0, 100) < dodgeChance(input, params);
    if (!result.dodged) {
        result.critical =
            static_cast<float>(random.uniformInt(0, 100)) < criticalChance(input, params);
    }
    if (input.action == FightAction::Rage) {
        // The rage attack deals the grade it was given, past every draw and the defence.
        return {toInt(input.attackGrade), false, false, std::nullopt};
    }
    if (result.dodged) {
        return result;
    }
    const int damage = baseDamage(input, result.critical, params);
    // An attack that is not dodged costs at least 1 HP, even when a tiny grade or the defence
    // brings the product to 0.
    result.damage = std::max(1, toInt(static_cast<float>(damage) * defenseFactor(input, params)));
    return result;
}

// Anything that stops the blow gives 0 before the other cases are looked at. The tutorial amounts
// ignore critical hits, and once the rage tutorial is finished a turn of the right side gives the
// usual 24 or 36 again.
int FightRules::rageGain(const RageInput& input) {
    if (!input.rageEnabled || input.shieldBlocked || input.healingPotion || input.dodged) {
        return 0;
    }
    if (input.leftActs && input.tutorial) {
        return 2;
    }
    if (!input.leftActs && input.tutorial && !input.rageTutorialFinished) {
        return 41;
    }
    return input.critical ? 36 : 24;
}

// Returns the new HP, not the amount gained, and stops at the total: with a share of 0.5 and a
// total of 100, 20 HP becomes 70 and 60 HP becomes 100.
int FightRules::healingPotionHp(int hp, int totalHp, const FightRuleParams& params) {
    const float healed =
        static_cast<float>(hp) + params.healthPotionRestorePercentage * static_cast<float>(totalHp);
    return static_cast<float>(totalHp) > healed ? toInt(healed) : totalHp;
}

int FightRules::ankhReviveHp(int totalHp, const FightRuleParams& params) {
    // Depends on the total alone: a share of 0.3 of 200 HP revives with 60.
    return toInt(params.ankhRestorePercentage * static_cast<float>(totalHp));
}

float FightRules::hpBarPercent(int hp, int baseHp) {
    if (hp < 1 || baseHp <= 0) {
        return 0.0f;
    }
    const float share = static_cast<float>(hp) / static_cast<float>(baseHp);
    // Keeps a sliver visible for a rooster still alive: 3 of 100 HP shows 5, 7 of 100 shows 7.
    // There is no upper limit, so HP above the base gives more than 100.
    return share < 0.05f ? 5.0f : share * 100.0f;
}

int FightRules::lowHealthMaskOpacity(int hp, int baseHp) {
    // Has to come before the whole-number division below, which a base of 0 would break.
    if (baseHp <= 0) {
        return 0;
    }
    return hp / baseHp == 0 ? kLowHealthOpacity : 0;
}

}  // namespace Galdora
