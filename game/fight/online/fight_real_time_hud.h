#pragma once

#include <array>
#include <string>

#include "engine/scene/node.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
namespace ui {
class ProgressTimer;
}
}  // namespace engine

namespace Galdora {

class Fighter;
class RoosterShopItem;

// The status box of one team of the online fight: the team's two roosters (the active one
// large, the other small) with race icons and hit-point bars, the active rooster's weapon and
// consumable icons with the removed and locked markers, and the heal and poison ability
// animations. The fight overlay builds one per team, the opponent's mirrored.
class FightRealTimeHUD : public engine::Node {
  public:
    // What the box shows of one rooster of the team.
    struct RoosterUIData {
        int race = 0;
        int hitPoints = 0;
        int maxHitPoints = 0;
        // 3 or 4 once that weapon was removed, else 0.
        int removedSlot = 0;
        bool weaponLocked = false;
    };
    enum class HUDProgressType : int { Large = 0, Small = 1 };

    static constexpr const char* kRFightSheet = "RFightScene";
    static constexpr const char* kShopSheet = "ShopScene";
    static constexpr const char* kWeaponNodeName = "weapon_node";
    static constexpr const char* kRemoveMarkerName = "weapon_remove";
    static constexpr const char* kLockFrame = "RFS_weaponLock.png";
    static constexpr const char* kRemoveFrame = "RFS_weaponRemove.png";
    // Item mask bits of the weapon node.
    static constexpr int kFirstWeaponBit = 2;
    static constexpr int kSecondWeaponBit = 4;
    static constexpr int kConsumableBit = 8;
    // The places (x on the weapon node) of slots 3, 4 and 5; their markers carry the tags 35,
    // 70 and 105.
    static constexpr std::array<float, 3> kPlaces = {-35, -70, -105};
    static constexpr std::array<int, 3> kMarkerTags = {35, 70, 105};
    static constexpr int kHealTrack = 0;
    static constexpr int kDamageTrack = 1;

    // The team's first and second fighter, not owned. Null when either is missing or a part of
    // the box (sheets' pictures, ability skeletons) cannot be built.
    static FightRealTimeHUD* create(Fighter* first, Fighter* second);

    // smallIsSecond: record 1 is drawn small and record 0 large (the fight passes true when
    // the team's first fighter is active); false the reverse. The bars run to their records'
    // hit points, the icons show their races; with a fighter its weapons are drawn again.
    void changeActiveRooster(bool smallIsSecond, Fighter* fighter);
    // Takes the fighters' current hit points into the records; redraws when one changed.
    void updateHpBarPercentages(Fighter* first, Fighter* second);
    // Draws the fighter's weapon and consumable icons, and the markers its record keeps.
    void updateWeaponPart(Fighter* fighter);
    // An item's icon at a place of the weapon node; nothing without an item or weapon node.
    void addIcon(const RoosterShopItem* item, float place);
    // The item frame with the item's icon in it, as the online fight draws items; null without
    // an item or the frame's picture.
    static engine::Sprite* createItemIcon(const RoosterShopItem* item);
    // Only slots 3 and 4: the record of the race keeps the slot, its place shows the marker.
    void setWeaponRemoveAbility(int race, int slot);
    // Locking marks every occupied place; unlocking clears every record's lock and marker.
    // Nothing without a weapon node or with no item drawn.
    void setWeaponLockAbility(int race, bool locked);
    void playHealAnimations();
    void playDamageAnimations();

    // Hit points over maximum x 100; 0 without two records or without a maximum.
    float getPercentage(int record) const;
    const std::array<RoosterUIData, 2>& getRecords() const { return _records; }
    bool getSmallIsSecond() const { return _smallIsSecond; }
    int getItemMask() const { return _itemMask; }
    engine::Node* getWeaponNode() const { return _weaponNode; }
    engine::ui::ProgressTimer* getBar(HUDProgressType type) const;
    engine::Sprite* getLargeRaceIcon() const { return _largeIcon; }
    engine::Sprite* getSmallRaceIcon() const { return _smallIcon; }
    engine::SkeletonAnimation* getHealFront() const { return _healFront; }
    engine::SkeletonAnimation* getHealBack() const { return _healBack; }
    engine::SkeletonAnimation* getAttackFront() const { return _attackFront; }
    engine::SkeletonAnimation* getAttackBack() const { return _attackBack; }

    const char* getTypeName() const override { return "FightRealTimeHUD"; }

  private:
    FightRealTimeHUD() = default;
    bool initWithFighters(Fighter* first, Fighter* second);
    RoosterUIData* recordOfRace(int race);
    void addLockMarkers();
    void abilityFinished(int track);

    std::array<RoosterUIData, 2> _records;
    bool _smallIsSecond = true;
    int _itemMask = 0;
    // Children (or grandchildren) of this node.
    engine::ui::ProgressTimer* _largeBar = nullptr;
    engine::ui::ProgressTimer* _smallBar = nullptr;
    engine::Sprite* _largeIcon = nullptr;
    engine::Sprite* _smallIcon = nullptr;
    engine::Node* _weaponNode = nullptr;
    engine::SkeletonAnimation* _healFront = nullptr;
    engine::SkeletonAnimation* _healBack = nullptr;
    engine::SkeletonAnimation* _attackFront = nullptr;
    engine::SkeletonAnimation* _attackBack = nullptr;
};

}  // namespace Galdora
