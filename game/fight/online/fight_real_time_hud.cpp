/*
 * Draws the health display for a pair of fighters: a large bar and race icon for one, a small pair
 * for the other, weapon icons with removal and lock markers, and ability animations. _records
 * holds what is shown, found by race: updateHpBarPercentages copies changed hit points in, and
 * changeActiveRooster moves the bars and icons to the record each should show. The weapon icons
 * are rebuilt from nothing for a new fighter, and the removal and lock state kept in the records
 * lets updateWeaponPart put the markers back.
 */
#include "game/fight/online/fight_real_time_hud.h"

#include "engine/actions/interval_actions.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/data/game_helpers.h"
#include "game/fight/online/fighter.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

namespace {

constexpr const char* kSmallBackFrame = "RFS_smallPartBack.png";
constexpr const char* kSmallBarFrame = "RFS_smallPartColor.png";
constexpr const char* kSmallGlassFrame = "RFS_smallPartGlass.png";
constexpr const char* kLargeBackFrame = "RFS_bigPartBack.png";
constexpr const char* kLargeBarFrame = "RFS_bigPartColor.png";
constexpr const char* kLargeGlassFrame = "RFS_bigPartGlass.png";
constexpr const char* kFightRealTimeHudRaceIconFormat = "SHOP_Race_%d.png";
constexpr const char* kItemContainerFrame = "HUD_ItemContainer.png";
constexpr const char* kFightRealTimeHudItemIconFolder = "item_icons/";

constexpr const char* kHealBackSkeleton = "Abilities/heal/healBack.json";
constexpr const char* kHealBackAtlas = "Abilities/heal/healBack.atlas";
constexpr const char* kAttackBackSkeleton = "Abilities/doubleAttack/attackBack.json";
constexpr const char* kAttackBackAtlas = "Abilities/doubleAttack/attackBack.atlas";
constexpr const char* kHealFrontSkeleton = "Abilities/heal/healFront.json";
constexpr const char* kHealFrontAtlas = "Abilities/heal/healFront.atlas";
constexpr const char* kAttackFrontSkeleton = "Abilities/doubleAttack/attackFront.json";
constexpr const char* kAttackFrontAtlas = "Abilities/doubleAttack/attackFront.atlas";
constexpr const char* kHealFrontAnimation = "Ability_healer_front";
constexpr const char* kHealBackAnimation = "Ability_healer_back";
constexpr const char* kPoisonFrontAnimation = "Ability_poison_front";
constexpr const char* kPoisonBackAnimation = "Ability_poison_back";

// Positions are relative to the parent: the small back sits in the HUD, the large back in the
// small back, and each icon, bar, glass and ability in its own back. Moving the small back
// therefore moves both parts.
const engine::Vec2 kSmallBackPosition(10, 10);
const engine::Vec2 kSmallIconPosition(110.57f, 15.12f);
constexpr float kFightRealTimeHudSmallIconScale = 0.55f;
const engine::Vec2 kSmallBarPosition(53.2f, 12.46f);
const engine::Vec2 kSmallGlassPosition(55.02f, 12.33f);
const engine::Vec2 kBackAbilityPosition(61.19f, 13.23f);
const engine::Vec2 kLargeBackPosition(51.98f, 3.22f);
const engine::Vec2 kLargeIconPosition(52.31f, 18.12f);
constexpr float kLargeIconScale = 0.73f;
const engine::Vec2 kLargeBarPosition(132.61f, 16.5f);
const engine::Vec2 kLargeGlassPosition(130.63f, 16.7f);
const engine::Vec2 kFrontAbilityPosition(105.57f, 18.47f);
const engine::Vec2 kWeaponNodePosition(100, -24);
constexpr float kFightRealTimeHudItemIconScale = 0.35f;
constexpr float kBarSeconds = 0.2f;

// Index i means the same place in kWeaponSlots, kMaskBits, kPlaces and kMarkerTags, so the four
// must keep one order.
constexpr std::array<RoosterItemSlot, 3> kWeaponSlots = {
    RoosterItemSlot::FirstWeapon, RoosterItemSlot::SecondWeapon, RoosterItemSlot::Consumable};
// The bits must not overlap, because updateWeaponPart adds them up and addLockMarkers tests them
// one by one.
constexpr std::array<int, 3> kMaskBits = {FightRealTimeHUD::kFirstWeaponBit,
                                          FightRealTimeHUD::kSecondWeaponBit,
                                          FightRealTimeHUD::kConsumableBit};

std::string fightRealTimeHudRaceFrame(int race) {
    return GameHelpers::formatLocalized(kFightRealTimeHudRaceIconFormat, race);
}

// Returns null and adds nothing when the frame cannot be had, which lets initWithFighters build
// first and check later.
engine::Sprite* fightRealTimeHudAddSprite(engine::Node* parent, const std::string& frame,
                                          const engine::Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) {
        sprite->setPosition(position);
        parent->addChild(sprite);
    }
    return sprite;
}

// A bar that fills from the midpoint's end.
engine::ui::ProgressTimer* fightRealTimeHudAddBar(engine::Node* parent, const char* frame,
                                                  const engine::Vec2& position,
                                                  const engine::Vec2& midpoint) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    auto* bar = sprite != nullptr ? engine::ui::ProgressTimer::create(sprite) : nullptr;
    if (bar != nullptr) {
        bar->setType(engine::ui::ProgressTimer::Type::BAR);
        bar->setMidpoint(midpoint);
        // Only the width changes with the percentage; the midpoint's x, 0 or 1, picks the end that
        // stays in place.
        bar->setBarChangeRate(engine::Vec2(1, 0));
        bar->setPosition(position);
        parent->addChild(bar);
    }
    return bar;
}

// Added hidden: the play methods show the skeleton and abilityFinished hides it again.
engine::SkeletonAnimation* addAbility(engine::Node* parent, const char* skeleton, const char* atlas,
                                      const engine::Vec2& position) {
    auto* node = engine::SkeletonAnimation::createWithJsonFile(skeleton, atlas);
    if (node != nullptr) {
        node->setPosition(position);
        node->setVisible(false);
        parent->addChild(node);
    }
    return node;
}

// Copies the numbers instead of keeping the fighter, because updateHpBarPercentages finds a change
// by comparing the fighter with these older values. Without rooster data the maximum is 0, which
// getPercentage shows as an empty bar.
FightRealTimeHUD::RoosterUIData recordOf(const Fighter& fighter) {
    FightRealTimeHUD::RoosterUIData record;
    const RoosterData* rooster = fighter.getRoosterData();
    record.race = rooster != nullptr ? rooster->getRace() : 0;
    record.hitPoints = fighter.getHitPoints();
    record.maxHitPoints = rooster != nullptr ? rooster->getRoosterTotalStat(RoosterStat::HP) : 0;
    return record;
}

}  // namespace

FightRealTimeHUD* FightRealTimeHUD::create(Fighter* first, Fighter* second) {
    return engine::createRef(new FightRealTimeHUD(), [&](FightRealTimeHUD* hud) {
        return hud->initWithFighters(first, second);
    });
}

bool FightRealTimeHUD::initWithFighters(Fighter* first, Fighter* second) {
    if (first == nullptr || second == nullptr || first->getRoosterData() == nullptr ||
        second->getRoosterData() == nullptr || !engine::Node::init()) {
        return false;
    }
    // Filled before any widget is made: the icons take their race and the bars their percentage
    // from here. At the start record 0 is in the large part and record 1 in the small one.
    _records = {recordOf(*first), recordOf(*second)};
    // Both sheets are needed before the first sprite below is looked up by frame name.
    GameHelpers::addLocalizedSpriteFrames(kRFightSheet);
    GameHelpers::addLocalizedSpriteFrames(kShopSheet);

    engine::Sprite* small = fightRealTimeHudAddSprite(this, kSmallBackFrame, kSmallBackPosition);
    if (small == nullptr) {
        return false;
    }
    _smallIcon = fightRealTimeHudAddSprite(small, fightRealTimeHudRaceFrame(_records[1].race),
                                           kSmallIconPosition);
    // Midpoint x 1: the small bar empties towards its right end, the large one below, with 0,
    // towards its left.
    _smallBar =
        fightRealTimeHudAddBar(small, kSmallBarFrame, kSmallBarPosition, engine::Vec2(1, 0));
    // Added after the bar, so that the glass is drawn over it.
    engine::Sprite* smallGlass =
        fightRealTimeHudAddSprite(small, kSmallGlassFrame, kSmallGlassPosition);
    _healBack = addAbility(small, kHealBackSkeleton, kHealBackAtlas, kBackAbilityPosition);
    _attackBack = addAbility(small, kAttackBackSkeleton, kAttackBackAtlas, kBackAbilityPosition);

    // A child of the small back and added after its other parts, so the large part is drawn over
    // the small one.
    engine::Sprite* large = fightRealTimeHudAddSprite(small, kLargeBackFrame, kLargeBackPosition);
    if (large == nullptr) {
        return false;
    }
    _largeIcon = fightRealTimeHudAddSprite(large, fightRealTimeHudRaceFrame(_records[0].race),
                                           kLargeIconPosition);
    _largeBar =
        fightRealTimeHudAddBar(large, kLargeBarFrame, kLargeBarPosition, engine::Vec2(0, 0));
    engine::Sprite* largeGlass =
        fightRealTimeHudAddSprite(large, kLargeGlassFrame, kLargeGlassPosition);
    _healFront = addAbility(large, kHealFrontSkeleton, kHealFrontAtlas, kFrontAbilityPosition);
    _attackFront =
        addAbility(large, kAttackFrontSkeleton, kAttackFrontAtlas, kFrontAbilityPosition);

    // Checked together, since the animation methods and abilityFinished later use these pointers
    // without a check.
    if (_smallIcon == nullptr || _smallBar == nullptr || smallGlass == nullptr ||
        _largeIcon == nullptr || _largeBar == nullptr || largeGlass == nullptr ||
        _healBack == nullptr || _attackBack == nullptr || _healFront == nullptr ||
        _attackFront == nullptr) {
        return false;
    }
    _smallIcon->setScale(kFightRealTimeHudSmallIconScale);
    _smallIcon->setFlippedX(true);
    _largeIcon->setScale(kLargeIconScale);
    _largeIcon->setFlippedX(true);
    // The first values are set directly; later changes slide there through changeActiveRooster.
    _smallBar->setPercentage(getPercentage(1));
    _largeBar->setPercentage(getPercentage(0));

    // One listener serves the four skeletons; the track index tells abilityFinished which pair has
    // ended.
    for (engine::SkeletonAnimation* ability : {_healFront, _healBack, _attackFront, _attackBack}) {
        // The skeletons are children of this node: their listeners never outlive it.
        ability->setCompleteListener(
            [this](engine::TrackEntry* entry, int) { abilityFinished(entry->getTrackIndex()); });
    }
    // Comes after the records are filled, because it looks up the fighter's record for markers to
    // restore.
    updateWeaponPart(first);
    return true;
}

// With 45 of 60 hit points the result is 75. The conversion to float comes before the division, as
// whole numbers would give 0 there. A record other than 0 or 1, or a maximum of 0 or less, gives 0
// instead of a division by zero. The result is not clamped here.
float FightRealTimeHUD::getPercentage(int record) const {
    if (record < 0 || record > 1) {
        return 0;
    }
    const RoosterUIData& data = _records[static_cast<size_t>(record)];
    if (data.maxHitPoints <= 0) {
        return 0;
    }
    return static_cast<float>(data.hitPoints) / static_cast<float>(data.maxHitPoints) * 100.0f;
}

engine::ui::ProgressTimer* FightRealTimeHUD::getBar(HUDProgressType type) const {
    return type == HUDProgressType::Large ? _largeBar : _smallBar;
}

// The pointer goes into _records, so writing through it changes what the bars show next. Null when
// neither record has the race; of two records with the same race the first is found.
FightRealTimeHUD::RoosterUIData* FightRealTimeHUD::recordOfRace(int race) {
    for (RoosterUIData& record : _records) {
        if (record.race == race) {
            return &record;
        }
    }
    return nullptr;
}

// With smallIsSecond true, record 0 fills the large part and record 1 the small one; false swaps
// them. A null fighter leaves the weapon icons as they are, which suits a change of hit points
// alone.
void FightRealTimeHUD::changeActiveRooster(bool smallIsSecond, Fighter* fighter) {
    if (_largeBar == nullptr || _smallBar == nullptr || _largeIcon == nullptr ||
        _smallIcon == nullptr) {
        return;
    }
    // Remembered so that updateHpBarPercentages can redraw later without changing which fighter is
    // large.
    _smallIsSecond = smallIsSecond;
    const int largeRecord = smallIsSecond ? 0 : 1;
    const int smallRecord = 1 - largeRecord;
    // A slide still running would keep setting the percentage against the new one.
    _largeBar->stopAllActions();
    _largeBar->runAction(engine::ProgressTo::create(kBarSeconds, getPercentage(largeRecord)));
    _smallBar->stopAllActions();
    _smallBar->runAction(engine::ProgressTo::create(kBarSeconds, getPercentage(smallRecord)));
    // The icons change at once, while the bars take kBarSeconds to reach their new values.
    _largeIcon->setSpriteFrame(
        fightRealTimeHudRaceFrame(_records[static_cast<size_t>(largeRecord)].race));
    _smallIcon->setSpriteFrame(
        fightRealTimeHudRaceFrame(_records[static_cast<size_t>(smallRecord)].race));
    if (fighter != nullptr) {
        updateWeaponPart(fighter);
    }
}

// The arguments need not be in the order of the records: first is found by its race and second
// gets whichever record is left. Nothing changes when first's race is in neither record.
void FightRealTimeHUD::updateHpBarPercentages(Fighter* first, Fighter* second) {
    if (first == nullptr || second == nullptr || first->getRoosterData() == nullptr ||
        second->getRoosterData() == nullptr) {
        return;
    }
    RoosterUIData* firstRecord = recordOfRace(first->getRoosterData()->getRace());
    if (firstRecord == nullptr) {
        return;
    }
    RoosterUIData& otherRecord = firstRecord == &_records[0] ? _records[1] : _records[0];
    bool changed = false;
    // The maximum is read again only when the hit points differ.
    if (firstRecord->hitPoints != first->getHitPoints()) {
        firstRecord->hitPoints = first->getHitPoints();
        firstRecord->maxHitPoints = first->getRoosterData()->getRoosterTotalStat(RoosterStat::HP);
        changed = true;
    }
    if (otherRecord.hitPoints != second->getHitPoints()) {
        // The race is written only here: this record was taken as the remaining one, while the
        // first was matched by race and already has the right value.
        otherRecord.race = second->getRoosterData()->getRace();
        otherRecord.hitPoints = second->getHitPoints();
        otherRecord.maxHitPoints = second->getRoosterData()->getRoosterTotalStat(RoosterStat::HP);
        changed = true;
    }
    // Redrawing only on a change keeps repeated calls with the same hit points from restarting a
    // slide. The null fighter spares the weapon icons.
    if (changed) {
        changeActiveRooster(_smallIsSecond, nullptr);
    }
}

void FightRealTimeHUD::updateWeaponPart(Fighter* fighter) {
    // The icons and markers are children of this node and go with it. The pointer is cleared
    // because the method may return below without making a new node.
    if (_weaponNode != nullptr) {
        _weaponNode->removeFromParent();
        _weaponNode = nullptr;
    }
    // The mask describes the icons of the current node, so it starts again at 0 with them.
    _itemMask = 0;
    const RoosterData* rooster = fighter != nullptr ? fighter->getRoosterData() : nullptr;
    if (rooster == nullptr) {
        return;
    }
    _weaponNode = engine::Node::create();
    _weaponNode->setName(kWeaponNodeName);
    _weaponNode->setPosition(kWeaponNodePosition);
    addChild(_weaponNode);
    for (size_t i = 0; i < kWeaponSlots.size(); ++i) {
        // Each item keeps its fixed place, so an empty slot leaves a gap and the later icons do
        // not move up.
        if (const RoosterShopItem* item = rooster->getAllocatedItem(kWeaponSlots[i])) {
            addIcon(item, kPlaces[i]);
            // Each bit is added at most once to a mask that began at 0, so the sum acts like a
            // bitwise or. A first weapon and a consumable give kFirstWeaponBit + kConsumableBit.
            _itemMask += kMaskBits[i];
        }
    }
    // The old markers went with the old node. They are put back after the loop, because the lock
    // needs the finished mask.
    if (RoosterUIData* record = recordOfRace(rooster->getRace())) {
        // A copy, since the two calls below write to the record itself.
        const RoosterUIData kept = *record;
        if (kept.removedSlot == 3 || kept.removedSlot == 4) {
            setWeaponRemoveAbility(kept.race, kept.removedSlot);
        }
        if (kept.weaponLocked) {
            setWeaponLockAbility(kept.race, true);
        }
    }
}

void FightRealTimeHUD::addIcon(const RoosterShopItem* item, float place) {
    if (_weaponNode == nullptr) {
        return;
    }
    if (engine::Sprite* holder = createItemIcon(item)) {
        holder->setPosition(engine::Vec2(place, 0));
        _weaponNode->addChild(holder);
    }
}

// Returns a holder without a parent, which the caller must add. Null without an item or a
// container frame; when only the item's picture fails to load, the empty container is still
// returned.
engine::Sprite* FightRealTimeHUD::createItemIcon(const RoosterShopItem* item) {
    engine::Sprite* holder =
        item != nullptr ? engine::Sprite::createWithSpriteFrameName(kItemContainerFrame) : nullptr;
    if (holder == nullptr) {
        return nullptr;
    }
    if (engine::Sprite* icon =
            engine::Sprite::create(kFightRealTimeHudItemIconFolder + item->getIcon())) {
        const engine::Size size = holder->getContentSize();
        // Centred in the container's own size, since the icon is its child.
        icon->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        icon->setScale(kFightRealTimeHudItemIconScale);
        holder->addChild(icon);
    }
    return holder;
}

void FightRealTimeHUD::setWeaponRemoveAbility(int race, int slot) {
    // Slot 3 is place 0 and slot 4 is place 1. Any other value returns here and leaves the record
    // and the markers as they were.
    if (slot != 3 && slot != 4) {
        return;
    }
    // Stored even when there is no weapon node now, so that updateWeaponPart can show the marker
    // once that fighter's icons are built.
    if (RoosterUIData* record = recordOfRace(race)) {
        record->removedSlot = slot;
    }
    if (_weaponNode == nullptr) {
        return;
    }
    const size_t place = slot == 3 ? 0 : 1;
    // A lock marker at this place carries this tag and gives way to the removal marker.
    _weaponNode->removeChildByTag(kMarkerTags[place]);
    if (engine::Sprite* marker =
            fightRealTimeHudAddSprite(_weaponNode, kRemoveFrame, engine::Vec2(kPlaces[place], 0))) {
        marker->setName(kRemoveMarkerName);
    }
}

void FightRealTimeHUD::setWeaponLockAbility(int race, bool locked) {
    // Without icons there is nothing to put a lock on.
    if (_weaponNode == nullptr || _itemMask == 0) {
        return;
    }
    // Clearing first means that locking twice does not pile up markers; for an unlock it is the
    // visible part of the work.
    for (int tag : kMarkerTags) {
        _weaponNode->removeChildByTag(tag);
    }
    if (!locked) {
        // An unlock clears both records, whatever race was passed, so the lock does not come back
        // when the other fighter's icons are built.
        for (RoosterUIData& record : _records) {
            record.weaponLocked = false;
        }
        return;
    }
    if (RoosterUIData* record = recordOfRace(race)) {
        record->weaponLocked = true;
    }
    addLockMarkers();
}

// Marks only the places that have an icon: with a first weapon and a consumable, places 0 and 2
// get a lock and 1 stays bare. Relies on its caller to have checked _weaponNode.
void FightRealTimeHUD::addLockMarkers() {
    for (size_t i = 0; i < kPlaces.size(); ++i) {
        if ((_itemMask & kMaskBits[i]) == 0) {
            continue;
        }
        if (engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(kLockFrame)) {
            marker->setPosition(engine::Vec2(kPlaces[i], 0));
            // Order 1 draws the lock over the icons, which are added at the default order; the tag
            // lets a later call find and remove it.
            _weaponNode->addChild(marker, 1, kMarkerTags[i]);
        }
    }
}

// Front and back are separate skeletons started together, so that the bars' two parts show one
// effect. The false plays each once, and its end on kHealTrack leads to abilityFinished, which
// hides them.
void FightRealTimeHUD::playHealAnimations() {
    _healFront->setVisible(true);
    _healFront->setAnimation(kHealTrack, kHealFrontAnimation, false);
    _healBack->setVisible(true);
    _healBack->setAnimation(kHealTrack, kHealBackAnimation, false);
}

// Works like the heal but on kDamageTrack, with the poison animations of the attack skeletons.
void FightRealTimeHUD::playDamageAnimations() {
    _attackFront->setVisible(true);
    _attackFront->setAnimation(kDamageTrack, kPoisonFrontAnimation, false);
    _attackBack->setVisible(true);
    _attackBack->setAnimation(kDamageTrack, kPoisonBackAnimation, false);
}

// Called for the front and for the back skeleton; whichever ends first hides both. Any track other
// than kHealTrack counts as damage.
void FightRealTimeHUD::abilityFinished(int track) {
    const bool heal = track == kHealTrack;
    (heal ? _healFront : _attackFront)->setVisible(false);
    (heal ? _healBack : _attackBack)->setVisible(false);
}

}  // namespace Galdora
