#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/runtime/random.h"
#include "game/fight/rules/fight_action.h"
#include "game/fight/rules/fight_rule_params.h"
#include "game/fight/rules/fight_side.h"
#include "game/roosters/shop_item_base.h"

namespace Galdora {

class WeaponShopItem;

// The rules of the classic fight: draw chances and cool-downs, which actions a side may take
// and which one it takes automatically, the attack grade, dodge, critical hit, damage and
// defence, rage and the heals. Pure functions of their arguments; random numbers come from the
// random source handed in (the engine's Mersenne twister in the game, scripted in tests), the
// pick among candidate actions from the lrand48 function handed in.
class FightRules {
  public:
    // The rooster's attacker values that damage depends on.
    struct Attacker {
        Race race = 0;
        int level = 0;
        int strength = 0;
        int agility = 0;
        bool rightSide = false;
    };
    // The defender's values: armour is the sum over its armour slots of (min + max defence) / 2.
    struct Defender {
        Race race = 0;
        int level = 0;
        int charisma = 0;
        int armour = 0;
    };
    // The item of the action (the punch and rage items are catalogue weapons too).
    struct Item {
        ShopItemType type = ShopItemType::Weapon;
        int subType = 0;
        int minDamage = 0;
        int maxDamage = 0;
    };
    struct DamageInput {
        Attacker attacker;
        Defender defender;
        Item item;
        FightAction action = FightAction::Punch;
        // g and d: the grades of the attack and of the defence.
        float attackGrade = 1;
        float defenseGrade = 1;
        // For the healing potion.
        int attackerHp = 0;
        int attackerTotalHp = 0;
    };
    struct DamageResult {
        int damage = 0;
        bool critical = false;
        bool dodged = false;
        // The attacker's HP after a healing potion; none for every other item.
        std::optional<int> healedHp;
    };
    // Who gains rage from an action: the side that was hit.
    struct RageInput {
        bool leftActs = true;
        bool critical = false;
        bool dodged = false;
        // The defender's raised shield turned the action into a dodge.
        bool shieldBlocked = false;
        bool healingPotion = false;
        bool tutorial = false;
        bool rageTutorialFinished = false;
        // UserSystem::getIsRage.
        bool rageEnabled = true;
    };

    static constexpr int kHealingPotionSubType = 31;
    static constexpr int kAnkhSubType = 32;
    static constexpr int kPunchSubType = 0;
    static constexpr int kRageSubType = 3;
    static constexpr int kDrawChanceStep = 10;
    // The rage counter from which rage can be used.
    static constexpr int kRageToUse = 100;
    // The low-health mask's opacity below full HP.
    static constexpr int kLowHealthOpacity = 155;

    // The first catalogue weapon of subtype 0 (the punch) and of subtype 3 (the rage attack);
    // none when the catalogue has none.
    static WeaponShopItem* getPunchItem();
    static WeaponShopItem* getRageItem();

    // A side at the start of a fight: full HP, chances from its agility and items, cool-downs
    // at their maxima (a weapon's maximum is one lower for the right side).
    static FightSide makeSide(const RoosterData* rooster, bool rightSide, bool punchItemExists,
                              const FightRuleParams& params);
    // After an HP loss: the healing potion joins the draw the first time the side falls below
    // half its HP (once per fight, also with no item in the consumable slot). True when it did.
    static bool unlockConsumable(FightSide& side);

    static bool isActionAvailable(const FightSide& attacker, FightAction action, int fightVariety);
    // Varieties 0 and 1: the actions the automatic choice picks among (a raised shield on the
    // defender rules out weapons and the shield; the own shield only once its cool-down is
    // full); the punch joins when nothing but the shield is left, and is alone when nothing is.
    static std::vector<FightAction> automaticCandidates(const FightSide& attacker,
                                                        bool defenderShieldUp, int fightVariety);
    // Other varieties: the roll over the draw chances (punch, first, second weapon, else the
    // consumable); a total of 1 or less punches without drawing.
    static FightAction rollAction(const DrawChanceHolder& chances, engine::RandomSource& random);
    // The automatic choice of the attacker's action. Varieties 0 and 1 pick a candidate with
    // lrand48; others use rage when it can be used, else the roll.
    static FightAction decideAction(const FightSide& attacker, bool defenderShieldUp,
                                    int fightVariety, bool canUseRage, engine::RandomSource& random,
                                    const std::function<long()>& lrand48);
    // A rooster behind in HP attacks with a higher grade: 0.5 at equal HP, within 0..1.
    static float attackGrade(int attackerHp, int defenderHp);

    // The attacker's chances after a completed action. The rage reset of the HUD is the
    // caller's.
    static void updateDrawChances(FightSide& attacker, FightAction lastAction);
    // The attacker's cool-downs after it took an action: a used weapon or shield goes to -1,
    // then every counter below its maximum climbs by one.
    static void applyCooldowns(FightSide& attacker, FightAction action);

    // The values of the damage formula, from the two sides and the action's item.
    static Attacker attackerOf(const FightSide& side);
    static Defender defenderOf(const FightSide& side);
    static Item itemOf(const WeaponShopItem& item);
    // The sum over the rooster's armour slots of (min + max defence) / 2; 0 without a rooster.
    static int armourOf(const RoosterData* rooster);

    // Dodge, critical hit and damage of one action; draws the dodge, then (not dodged) the
    // critical hit, each uniform(0, 100).
    static DamageResult calculateDamage(const DamageInput& input, const FightRuleParams& params,
                                        engine::RandomSource& random);
    // The parts of calculateDamage, for the screens and the tests.
    static int dodgeChance(const DamageInput& input, const FightRuleParams& params);
    static float criticalChance(const DamageInput& input, const FightRuleParams& params);
    static int baseDamage(const DamageInput& input, bool critical, const FightRuleParams& params);
    // The share of the damage that passes the defence: 0.5 to 1.
    static float defenseFactor(const DamageInput& input, const FightRuleParams& params);

    // The rage the hit side gains from an action; 0 when rage is off or nothing hit.
    static int rageGain(const RageInput& input);

    static int healingPotionHp(int hp, int totalHp, const FightRuleParams& params);
    static int ankhReviveHp(int totalHp, const FightRuleParams& params);

    // The HP bar: 0 below 1 HP, at least 5 above it, else the share of the base HP. A base HP of
    // 0 or less shows an empty bar.
    static float hpBarPercent(int hp, int baseHp);
    // 155 while the rooster is below full HP, else 0; 0 for a base HP of 0 or less.
    static int lowHealthMaskOpacity(int hp, int baseHp);

    // Truncates toward zero; NaN gives 0 and values beyond the int range saturate, so that
    // server values can never make a conversion undefined.
    static int toInt(double value);
    // Narrows to a float; values beyond the float range saturate.
    static float toFloat(double value);
};

}  // namespace Galdora
