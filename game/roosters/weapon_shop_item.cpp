#include "game/roosters/weapon_shop_item.h"

#include "engine/runtime/random.h"
#include "game/core/data/parser_helper.h"
#include "game/fight/pattern/weapon_pattern_data.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

std::string entryAt(const std::vector<std::string>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)]
                                                                  : std::string();
}

}  // namespace

WeaponShopItem::WeaponShopItem() = default;
WeaponShopItem::~WeaponShopItem() = default;

bool WeaponShopItem::initFromJson(const Json& json) {
    if (!RoosterShopItem::initFromJson(json)) {
        return false;
    }
    return readsWithoutError([&] {
        if (const Json* info = ParserHelper::findMember(json, "i")) {
            const Json& damage = ParserHelper::getArrayItem<const Json&>(*info, 1);
            _minDamage = ParserHelper::getArrayItem<int>(damage, 0);
            _maxDamage = ParserHelper::getArrayItem<int>(damage, 1);
            _drawChance = ParserHelper::getArrayItem<int>(damage, 2);
        }
        if (const Json* animationsMember = ParserHelper::findMember(json, "an")) {
            const Json& animations = ParserHelper::getValue<const Json&>(*animationsMember);
            std::vector<std::string>* lists[] = {&_attackAnimations, &_dodgeAnimations,
                                                 &_hitAnimations};
            for (unsigned i = 0; i < 3; ++i) {
                *lists[i] = readArrayItems<std::string>(
                    ParserHelper::getArrayItem<const Json&>(animations, i));
            }
        }
        _stanceAnimation = entryAt(_attackAnimations, 0);
        readOptional(json, "sa", _stanceAnimation);
        if (const Json* patternMember = ParserHelper::findMember(json, "pt")) {
            auto pattern = std::make_unique<WeaponPatternData>();
            if (pattern->initFromJson(ParserHelper::getValue<std::string>(*patternMember))) {
                _pattern = std::move(pattern);
            }
        }
    });
}

std::string WeaponShopItem::getAttackAnimation() {
    if (_attackAnimations.empty()) {
        return {};
    }
    _lastAttackIndex =
        static_cast<int>(static_cast<size_t>(engine::Random::lrand48()) % _attackAnimations.size());
    return _attackAnimations[static_cast<size_t>(_lastAttackIndex)];
}

std::string WeaponShopItem::getAttackAnimation(int index) const {
    return entryAt(_attackAnimations, index);
}

std::string WeaponShopItem::getHitAnimation() const {
    return randomEntry(_hitAnimations);
}

std::string WeaponShopItem::getDodgeAnimation() const {
    return randomEntry(_dodgeAnimations);
}

std::string WeaponShopItem::getAttackSfx() {
    return entryAt(getAttackSounds(), _lastAttackIndex);
}

}  // namespace Galdora
