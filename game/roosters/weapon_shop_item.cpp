/*
 * Reads a weapon's members after those of its base class and picks its fight animations at random.
 * The attack pick is remembered by index, so that getAttackSfx, called afterwards, returns the
 * sound at the same position.
 */
#include "game/roosters/weapon_shop_item.h"

#include "engine/runtime/random.h"
#include "game/core/data/parser_helper.h"
#include "game/fight/pattern/weapon_pattern_data.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

std::string entryAt(std::span<const std::string> list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : std::string();
}

}  // namespace

WeaponShopItem::WeaponShopItem() = default;
WeaponShopItem::~WeaponShopItem() = default;

void WeaponShopItem::readMembers(const Members& members) {
    RoosterShopItem::readMembers(members);
    if (members.i) {
        // Entry 1 is itself an array: [5, 9, 30] gives minimum 5, maximum 9 and draw chance 30.
        const Json& damage = ParserHelper::getArrayItem<const Json&>(*members.i, 1);
        _minDamage = ParserHelper::getArrayItem<int>(damage, 0);
        _maxDamage = ParserHelper::getArrayItem<int>(damage, 1);
        _drawChance = ParserHelper::getArrayItem<int>(damage, 2);
    }
    if (members.an) {
        _animations.read(ParserHelper::getValue<const Json&>(*members.an));
    }
    if (members.sa) {
        _stanceAnimation = ParserHelper::getValue<std::string>(*members.sa);
    } else {
        // Falls back to the first attack animation, so the lists must be read before this point.
        _stanceAnimation = entryAt(_animations[kAttacks], 0);
    }
    if (members.pt) {
        // Parsed into a separate object, so text that does not read leaves _pattern as it was.
        auto pattern = std::make_unique<WeaponPatternData>();
        if (pattern->initFromJson(ParserHelper::getValue<std::string>(*members.pt))) {
            _pattern = std::move(pattern);
        }
    }
}

std::string WeaponShopItem::getAttackAnimation() {
    const auto attacks = _animations[kAttacks];
    if (attacks.empty()) {
        return {};
    }
    // The empty check above also guards the modulo: a draw of 17 with 5 attacks picks index 2.
    _lastAttackIndex =
        static_cast<int>(static_cast<size_t>(engine::Random::lrand48()) % attacks.size());
    return attacks[static_cast<size_t>(_lastAttackIndex)];
}

std::string WeaponShopItem::getAttackAnimation(int index) const {
    return entryAt(_animations[kAttacks], index);
}

std::string WeaponShopItem::getHitAnimation() const {
    return randomEntry(_animations[kHits]);
}

std::string WeaponShopItem::getDodgeAnimation() const {
    return randomEntry(_animations[kDodges]);
}

// Empty while no random attack has been picked (index -1) and when the sound list is too short for
// the pick.
std::string WeaponShopItem::getAttackSfx() {
    return entryAt(getAttackSounds(), _lastAttackIndex);
}

}  // namespace Galdora
