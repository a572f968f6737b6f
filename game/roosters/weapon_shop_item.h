#pragma once

#include <memory>
#include <string>

#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

class WeaponPatternData;

// A weapon: damage range, draw chance, its animations and the target pattern of the pattern
// mini-game.
class WeaponShopItem : public RoosterShopItem {
  public:
    WeaponShopItem();
    ~WeaponShopItem() override;

    std::unique_ptr<ShopItemBase> createBlank() const override {
        return std::make_unique<WeaponShopItem>();
    }
    // The attack sound that goes with the attack animation chosen last.
    std::string getAttackSfx() override;

    // A random attack animation, remembered for getAttackSfx; empty when there is none.
    std::string getAttackAnimation();
    // Empty when out of range.
    std::string getAttackAnimation(int index) const;
    std::string getHitAnimation() const;
    std::string getDodgeAnimation() const;
    const std::string& getStanceAnimation() const { return _stanceAnimation; }

    int getMinDamage() const { return _minDamage; }
    int getMaxDamage() const { return _maxDamage; }
    int getDrawChance() const { return _drawChance; }
    // None when the item has no pattern or its text did not read.
    const WeaponPatternData* getPattern() const { return _pattern.get(); }

  protected:
    void readMembers(const Members& members) override;

  private:
    int _minDamage = 0;
    int _maxDamage = 0;
    int _drawChance = 0;
    // Attack, dodge and hit animations, in that order.
    enum AnimationList : size_t { kAttacks, kDodges, kHits, kAnimationLists };
    StringLists<kAnimationLists> _animations;
    std::string _stanceAnimation;
    std::unique_ptr<WeaponPatternData> _pattern;
    int _lastAttackIndex = -1;
};

}  // namespace Galdora
