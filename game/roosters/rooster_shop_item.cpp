/*
 * Fills a shop item from its parsed catalogue entry and answers questions about it: which slot it
 * takes, which sound to play, and which item id stands for each level of its upgrade class. The
 * base class reads its share first, then the optional members are read here, and those that are
 * absent are skipped. The upgrade class maps a level to an item id and starts at level 2. Lookups
 * that find nothing return 0 or an empty string instead of failing.
 */
#include "game/roosters/rooster_shop_item.h"

#include "engine/runtime/random.h"
#include "game/core/data/parser_helper.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// The item itself is level 1; entry k of "v" is level k + 2.
constexpr int kFirstClassMemberLevel = 2;

}  // namespace

void RoosterShopItem::readMembers(const Members& members) {
    ShopItemBase::readMembers(members);
    readOptional(members.sr, _raceRestriction);
    int rarity = 0;
    readOptional(members.rr, rarity);
    _rarity = static_cast<CardRarity>(rarity);
    // The array position gives the level, so a non-positive id leaves a gap without shifting later
    // ones. With [501, 0, 503], level 2 is 501, level 3 has no entry and level 4 is 503.
    if (members.v) {
        const Json& classMembers = ParserHelper::getArray(*members.v);
        for (unsigned k = 0; k < classMembers.Size(); ++k) {
            const int member = ParserHelper::getValue<int>(classMembers[k]);
            if (member > 0) {
                addItemToClass(member, static_cast<int>(k) + kFirstClassMemberLevel);
            }
        }
    }
    // The numbers sit one array deeper, in the first element: [[10, 5, 60]] means 10 uses, then 5
    // gold and 60 seconds of repair per use.
    if (members.i) {
        const Json& info = ParserHelper::getValue<const Json&>(*members.i);
        const Json& uses = ParserHelper::getArrayItem<const Json&>(info, 0);
        _maxUses = ParserHelper::getArrayItem<int>(uses, 0);
        _repairGoldPerUse = ParserHelper::getArrayItem<int>(uses, 1);
        _repairSecondsPerUse = ParserHelper::getArrayItem<int>(uses, 2);
    }
    readOptional(members.ano, _attackAnimationNumber);
    // Read in the order base item id, class level, cards needed, gold cost, with 0 passed as the
    // fallback for each position.
    if (members.upi) {
        const Json& upgrade = ParserHelper::getArray(*members.upi);
        _baseItemId = ParserHelper::tryGetArrayItem<int>(upgrade, 0, 0);
        _classLevel = ParserHelper::tryGetArrayItem<int>(upgrade, 1, 0);
        _cardsToUpgrade = ParserHelper::tryGetArrayItem<int>(upgrade, 2, 0);
        _upgradeGoldCost = ParserHelper::tryGetArrayItem<int>(upgrade, 3, 0);
    }
    if (members.s) {
        _sounds.read(ParserHelper::getValue<const Json&>(*members.s));
    }
}

bool RoosterShopItem::updateWithUserData(const Json& entry) {
    return ShopItemBase::updateWithUserData(entry);
}

void RoosterShopItem::oneSecondUpdate(float elapsed) {
    ShopItemBase::oneSecondUpdate(elapsed);
}

// The empty check must come first, since a modulo by a size of zero is undefined. Otherwise the
// remainder is a valid index: a draw of 17 on five entries picks index 2.
std::string RoosterShopItem::randomEntry(std::span<const std::string> list) {
    if (list.empty()) {
        return {};
    }
    return list[static_cast<size_t>(engine::Random::lrand48()) % list.size()];
}

// Draws anew on each call, so a caller that needs the same sound twice must keep the returned
// string.
std::string RoosterShopItem::getAttackSfx() {
    return randomEntry(_sounds[kAttackSounds]);
}

std::string RoosterShopItem::getHitSfx() const {
    return randomEntry(_sounds[kHitSounds]);
}

std::string RoosterShopItem::getDodgeSfx() const {
    return randomEntry(_sounds[kDodgeSounds]);
}

std::string RoosterShopItem::getEquipSfx() const {
    return randomEntry(_sounds[kEquipSounds]);
}

// An armour subtype other than the first two falls to ThirdArmor, and a type that is neither
// armour nor weapon to Consumable. firstWeaponSlot matters for weapons only.
int RoosterShopItem::getRoosterSlotIndex(bool firstWeaponSlot) const {
    switch (getType()) {
        case ShopItemType::Armor:
            if (getSubType() == static_cast<int>(ShopItemSubType::FirstArmor)) {
                return static_cast<int>(RoosterItemSlot::FirstArmor);
            }
            if (getSubType() == static_cast<int>(ShopItemSubType::SecondArmor)) {
                return static_cast<int>(RoosterItemSlot::SecondArmor);
            }
            return static_cast<int>(RoosterItemSlot::ThirdArmor);
        case ShopItemType::Weapon:
            return static_cast<int>(firstWeaponSlot ? RoosterItemSlot::FirstWeapon
                                                    : RoosterItemSlot::SecondWeapon);
        default:
            return static_cast<int>(RoosterItemSlot::Consumable);
    }
}

// Returns 0 for a level without a member, which cannot clash with a real id because readMembers
// stores positive ids only.
int RoosterShopItem::getItemFromClass(int level) const {
    const auto it = _upgradeClass.find(level);
    return it == _upgradeClass.end() ? 0 : it->second;
}

// emplace keeps an existing entry, so the first id stored for a level wins and a later one is
// ignored.
void RoosterShopItem::addItemToClass(int itemId, int level) {
    _upgradeClass.emplace(level, itemId);
}

// The range check guards the array index, since stats can be numbered beyond the four named ones;
// stat 4, for example, gives 0.
int RoosterShopItem::getEffectiveStat(RoosterStat stat) const {
    const int index = static_cast<int>(stat);
    return index >= 0 && index < 4 ? _effectiveStats[static_cast<size_t>(index)] : 0;
}

}  // namespace Galdora
