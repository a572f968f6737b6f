#pragma once

#include <array>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "game/roosters/json_reading.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/shop_item_base.h"

namespace Galdora {

// An item a rooster can equip: rarity, race restriction, uses and repair costs, its upgrade
// class and its sounds.
class RoosterShopItem : public ShopItemBase {
  public:
    std::unique_ptr<ShopItemBase> createBlank() const override {
        return std::make_unique<RoosterShopItem>();
    }
    bool updateWithUserData(const rapidjson::Value& entry) override;
    void oneSecondUpdate(float elapsed) override;
    // A random attack sound (empty when there is none).
    virtual std::string getAttackSfx();

    // The item slot the item goes into: armour subtype 20 -> 0, 21 -> 1, any other armour -> 2;
    // weapons 3 (first) or 4; anything else 5.
    int getRoosterSlotIndex(bool firstWeaponSlot) const;
    // The id of the class member at a level (2 and up), 0 when absent.
    int getItemFromClass(int level) const;
    // Adds a member unless the level is taken.
    void addItemToClass(int itemId, int level);
    const std::map<int, int>& getUpgradeClass() const { return _upgradeClass; }
    bool getIsBaseCard() const { return _baseItemId == getId(); }
    int getCardsToUpgrade() const { return _cardsToUpgrade; }
    int getEffectiveStat(RoosterStat stat) const;

    std::string getHitSfx() const;
    std::string getDodgeSfx() const;
    std::string getEquipSfx() const;

    Race getRaceRestriction() const { return _raceRestriction; }
    CardRarity getRarity() const { return _rarity; }
    int getMaxUses() const { return _maxUses; }
    int getRepairGoldPerUse() const { return _repairGoldPerUse; }
    int getRepairSecondsPerUse() const { return _repairSecondsPerUse; }
    int getAttackAnimationNumber() const { return _attackAnimationNumber; }
    int getBaseItemId() const { return _baseItemId; }
    int getClassLevel() const { return _classLevel; }
    int getUpgradeGoldCost() const { return _upgradeGoldCost; }

  protected:
    // A random entry (lrand48), empty for an empty list.
    static std::string randomEntry(std::span<const std::string> list);
    std::span<const std::string> getAttackSounds() const { return _sounds[kAttackSounds]; }
    void readMembers(const Members& members) override;

  private:
    Race _raceRestriction = 0;
    CardRarity _rarity = CardRarity::None;
    // Class level -> member id; the item itself is level 1.
    std::map<int, int> _upgradeClass;
    int _maxUses = 0;
    int _repairGoldPerUse = 0;
    int _repairSecondsPerUse = 0;
    int _attackAnimationNumber = 0;
    int _baseItemId = 0;
    int _classLevel = 0;
    int _cardsToUpgrade = 0;
    int _upgradeGoldCost = 0;
    std::array<int, 4> _effectiveStats{};
    // Attack, dodge, hit and equip sounds, in that order.
    enum SoundList : size_t { kAttackSounds, kDodgeSounds, kHitSounds, kEquipSounds, kSoundLists };
    StringLists<kSoundLists> _sounds;
};

}  // namespace Galdora
