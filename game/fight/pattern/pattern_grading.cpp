/*
 * Reads the grading rules from the configuration, judges how close a target is to the centre
 * point, and shows the ring for a perfect run. A caller passes the result of grade to quality and
 * then picks the entry for score itself, because that choice also depends on whether the target is
 * a bonus one. The rules are read once by fromConfig and then stay fixed in the struct.
 */
#include "game/fight/pattern/pattern_grading.h"

#include <algorithm>

#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/data/game_configs.h"

namespace Galdora {

namespace {

constexpr const char* kAttackBonusHolder = "FIGHTSCENE_AttackBonusHolder.png";
constexpr const char* kDefenseBonusHolder = "FIGHTSCENE_DefenseBonusHolder.png";
constexpr const char* kAttackBonusBar = "FIGHTSCENE_AttackBonusHolderBar.png";
constexpr const char* kDefenseBonusBar = "FIGHTSCENE_DefenseBonusHolderBar.png";

ConfigValue patternGradingConfig(int number) {
    return GameConfigs::getInstance()->getConfigQuietly(number);
}

}  // namespace

PatternGrading PatternGrading::fromConfig(bool defence) {
    PatternGrading grading;
    grading.missLimit = patternGradingConfig(kMissLimitConfig).asFloat();
    grading.perfectLimit = patternGradingConfig(kPerfectLimitConfig).asFloat();
    grading.radius = patternGradingConfig(kRadiusConfig).asInt();
    // The order of the list is kept because score looks its entries up by position.
    for (const ConfigValue& value :
         patternGradingConfig(defence ? kDefenseScoreConfig : kAttackScoreConfig).asList()) {
        grading.scores.push_back(value.asFloat());
    }
    return grading;
}

std::unique_ptr<WeaponPatternData> PatternGrading::readList(int configNumber) {
    auto list = std::make_unique<WeaponPatternData>();
    // A null list is a normal result here, so callers check for it before use.
    if (!list->initFromJson(patternGradingConfig(configNumber).asString())) {
        return nullptr;
    }
    return list;
}

float PatternGrading::grade(const engine::Node* target, const engine::Vec2& centre) const {
    // A target that is still waiting for its start is hidden and therefore grades 0.
    if (target == nullptr || !target->isVisible()) {
        return 0;
    }
    // The position is relative to the target's parent, so the centre must be given in that
    // parent's coordinates too.
    const float distance = target->getPosition().distance(centre);
    // Without a radius there is nothing to divide by, and only an exact hit counts.
    if (radius <= 0) {
        return distance <= 0 ? 1.0f : 0.0f;
    }
    // With a radius of 50, a distance of 10 grades 0.8, and 50 or more grades 0.
    return 1 - std::min(distance / static_cast<float>(radius), 1.0f);
}

// A grade equal to a limit gets the better quality: exactly perfectLimit is already Perfect.
PatternGrading::Quality PatternGrading::quality(float grade) const {
    if (grade < missLimit) {
        return Bad;
    }
    if (grade < perfectLimit) {
        return Good;
    }
    return Perfect;
}

float PatternGrading::score(int index) const {
    return index >= 0 && static_cast<size_t>(index) < scores.size()
               ? scores[static_cast<size_t>(index)]
               : 0.0f;
}

PatternBonusHolder PatternBonusHolder::create(engine::Node* parent, bool defence,
                                              const engine::Vec2& centre) {
    PatternBonusHolder made;
    made.holder = engine::Sprite::createWithSpriteFrameName(defence ? kDefenseBonusHolder
                                                                    : kAttackBonusHolder);
    // Both pointers are then null, which show accepts, so the series goes on without a ring.
    if (made.holder == nullptr) {
        return made;
    }
    made.holder->setPosition(centre);
    made.holder->setVisible(false);
    parent->addChild(made.holder);
    made.bar = engine::ui::ProgressTimer::create(
        engine::Sprite::createWithSpriteFrameName(defence ? kDefenseBonusBar : kAttackBonusBar));
    if (made.bar != nullptr) {
        made.bar->setType(engine::ui::ProgressTimer::Type::RADIAL);
        made.bar->setMidpoint(engine::Vec2(0.5f, 0.5f));
        // The bar is a child of the holder, so its centre is half the holder's size and not the
        // screen point.
        const engine::Size size = made.holder->getContentSize();
        made.bar->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        made.holder->addChild(made.bar);
    }
    return made;
}

void PatternBonusHolder::show(bool shown, float percentage) const {
    if (holder == nullptr) {
        return;
    }
    holder->setVisible(shown);
    // Hiding leaves the bar's last percentage as it was.
    if (shown && bar != nullptr) {
        bar->setPercentage(percentage);
    }
}

}  // namespace Galdora
