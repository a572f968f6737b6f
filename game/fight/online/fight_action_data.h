#pragma once

#include <string>

#include "game/fight/rules/fight_action.h"
#include "game/fight/rules/fight_rule_params.h"

namespace Galdora {

class Fighter;
class WeaponShopItem;

// One action of one fighter of the online fight (punch, weapons, consumable, rage): its item,
// the grades the fight session sets from an action event, and its damage, the target's
// defence and the damage of each hit. The forms without parameters read the running game's
// server values.
class FightActionData {
  public:
    // False without a fighter or for an action above 6.
    bool init(Fighter* fighter, FightAction action);
    // Forgets the target, the grades, the hit count and both damages.
    void reset();

    // The item of the action: the catalogue punch or rage weapon, or the attacker's weapon or
    // consumable; none unless the action is valid and has an item.
    WeaponShopItem* getActionWeaponItem() const;
    // Empty without an item.
    std::string getActionAttackAnimation() const;
    std::string getActionHitAnimation() const;
    // The item's attack-animation number; 0 without an item.
    int getActionWeaponNumber() const;

    int getActionDamage(const FightRuleParams& params) const;
    int getActionDamage() const { return getActionDamage(FightRuleParams::fromGame()); }
    // The share of the damage the target's defence removes: 0 to 0.5.
    float getActionDefense(const FightRuleParams& params) const;
    float getActionDefense() const { return getActionDefense(FightRuleParams::fromGame()); }
    // At least 1 when the damage is not 0.
    int getActionFinalDamage(const FightRuleParams& params) const;
    int getActionFinalDamage() const { return getActionFinalDamage(FightRuleParams::fromGame()); }
    void calculateAction(const FightRuleParams& params) {
        _finalDamage = getActionFinalDamage(params);
    }
    void calculateAction() { calculateAction(FightRuleParams::fromGame()); }
    // The damage of one hit: the final damage over the hit count (1 for none), rounded up.
    int getActionFinalDamageDivisor() const;

    FightAction getAction() const { return _action; }
    Fighter* getAttacker() const { return _attacker; }
    Fighter* getTarget() const { return _target; }
    void setTarget(Fighter* target) { _target = target; }
    int getItemValue() const { return _itemValue; }
    bool isValid() const { return _valid; }
    bool hasItem() const { return _hasItem; }
    float getAttackFactor() const { return _attackFactor; }
    void setAttackFactor(float factor) { _attackFactor = factor; }
    float getDefenseFactor() const { return _defenseFactor; }
    void setDefenseFactor(float factor) { _defenseFactor = factor; }
    int getHitCount() const { return _hitCount; }
    void setHitCount(int count) { _hitCount = count; }
    int getStoredDamage() const { return _storedDamage; }
    void setStoredDamage(int damage) { _storedDamage = damage; }
    int getFinalDamage() const { return _finalDamage; }

  private:
    FightAction _action = FightAction::Punch;
    Fighter* _attacker = nullptr;
    Fighter* _target = nullptr;
    int _itemValue = 0;
    bool _valid = false;
    bool _hasItem = false;
    float _attackFactor = 0;
    float _defenseFactor = 0;
    int _hitCount = 0;
    int _storedDamage = 0;
    int _finalDamage = 0;
};

}  // namespace Galdora
