/*
 * Runs one series of tap targets from start to multiplier. init comes first, then selectPatterns,
 * then start, which launches the targets of the list together; their own delays spread them out. A
 * target that ends its path is reported to the owner through _onTargetEnded, and tap grades it,
 * adds to _total and counts _currentTarget up. When that counter reaches the pattern count, the
 * bonus targets start or _onFinished is called, and finish turns the total into the result.
 * _targets holds the nodes still in play, and every removal must keep it in step with the scene.
 */
#include "game/fight/pattern/pattern_series.h"

#include <algorithm>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

namespace {

constexpr const char* kTargetName = "target";
constexpr const char* kAttackTarget = "FIGHTSCENE_AttackTarget.png";
constexpr const char* kDefenseTarget = "FIGHTSCENE_DefenseTarget.png";
constexpr const char* kAttackBonusTarget = "FIGHTSCENE_AttackTargetBonus.png";
constexpr const char* kDefenseBonusTarget = "FIGHTSCENE_DefenseTargetBonus.png";
constexpr const char* kRageTarget = "FIGHTSCENE_RageTarget.png";

// The target point sits this far right of the screen's centre for the attacker, left for the
// defender, and this far below it.
constexpr float kCentreShiftX = 120;
constexpr float kCentreShiftY = -70;
constexpr int kTargetZOrder = 10;

}  // namespace

void PatternSeries::init(engine::Node* owner, bool defence, TargetEnded onTargetEnded,
                         Finished onFinished, SpeedLevel speedLevel) {
    _owner = owner;
    _defence = defence;
    _onTargetEnded = std::move(onTargetEnded);
    _onFinished = std::move(onFinished);
    _speedLevel = std::move(speedLevel);
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // With a visible area of 480 by 320 and no origin offset, the attacker's point is (360, 90)
    // and the defender's (120, 90). It is set before the bonus holder is made, which is placed on
    // it.
    _targetCentre = engine::Vec2(visible.width / 2 + (defence ? -kCentreShiftX : kCentreShiftX),
                                 visible.height / 2 + kCentreShiftY) +
                    director->getVisibleOrigin();
    // Either list may come back null; patternCount and showBonusPattern treat that as an empty
    // list.
    _defaultPatterns = PatternGrading::readList(PatternGrading::kDefaultPatternsConfig);
    _bonusPatterns = PatternGrading::readList(PatternGrading::kBonusPatternsConfig);
    _grading = PatternGrading::fromConfig(defence);
    _bonus = PatternBonusHolder::create(owner, defence, _targetCentre);
}

void PatternSeries::selectPatterns(const RoosterShopItem* item) {
    _patterns = _defaultPatterns.get();
    // The cast gives null for a null item as well as for one that is not a weapon, so both keep
    // the default list. A weapon's list is only borrowed, so the weapon must live as long as the
    // series uses it.
    if (const auto* weapon = dynamic_cast<const WeaponShopItem*>(item)) {
        if (weapon->getPattern() != nullptr) {
            _patterns = weapon->getPattern();
        }
    }
}

void PatternSeries::addRageTarget() const {
    if (engine::Sprite* rage = engine::Sprite::createWithSpriteFrameName(kRageTarget)) {
        rage->setPosition(_targetCentre);
        // Grows to 1.1 and shrinks to 0.8 without end. This sprite is not in _targets, so tap
        // ignores it and removeTargets leaves it in place.
        rage->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::EaseExponentialIn::create(engine::ScaleTo::create(0.4f, 1.1f)),
            engine::EaseExponentialOut::create(engine::ScaleTo::create(0.4f, 0.8f)))));
        _owner->addChild(rage);
    }
}

// --- The targets -----------------------------------------------------------------------------

void PatternSeries::start() {
    if (patternCount() == 0) {
        // The callback runs inside start, so the owner must be ready for the end before it calls
        // start.
        _onFinished();
        return;
    }
    startTargets(*_patterns, _defence ? kDefenseTarget : kAttackTarget, -1);
}

void PatternSeries::startTargets(const WeaponPatternData& list, const char* frame, int sharedTag) {
    // Read once, so that the whole batch runs at the same speed even if the combo changes
    // meanwhile.
    const int speedLevel = _speedLevel();
    for (int i = 0; i < list.getPatternsCount(); ++i) {
        engine::Sprite* target = engine::Sprite::createWithSpriteFrameName(frame);
        if (target == nullptr) {
            // An empty sprite stands in when the picture is not found, so the pattern still gets
            // its target and the count holds.
            target = engine::Sprite::create();
        }
        target->setName(kTargetName);
        target->setTag(sharedTag >= 0 ? sharedTag : i);
        target->setVisible(false);
        // The target is the owner's child: its movement never outlives the owner.
        engine::FiniteTimeAction* movement = list.getAction(
            [](engine::Node* node) { node->setVisible(true); },
            [this](engine::Node* node) { _onTargetEnded(node); }, i, _defence, speedLevel);
        _owner->addChild(target, kTargetZOrder);
        // The target is listed before its movement starts, because tap ignores a node that is not
        // in _targets.
        _targets.push_back(target);
        if (movement != nullptr) {
            target->runAction(movement);
        }
    }
}

void PatternSeries::removeTargets() {
    for (engine::Node* target : _targets) {
        // Stopping the actions first keeps the end callback from firing. The node is not touched
        // after the removal, which may free it.
        target->stopAllActions();
        target->removeFromParent();
    }
    _targets.clear();
}

engine::Node* PatternSeries::getTarget(int tag) const {
    for (engine::Node* target : _targets) {
        if (target->getTag() == tag) {
            return target;
        }
    }
    return nullptr;
}

int PatternSeries::patternCount() const {
    return _patterns != nullptr ? _patterns->getPatternsCount() : 0;
}

float PatternSeries::grade(const engine::Node* target) const {
    return _grading.grade(target, _targetCentre);
}

// --- Grading ---------------------------------------------------------------------------------

void PatternSeries::tap(engine::Node* target,
                        const std::function<void(PatternGrading::Quality)>& showFeedback) {
    // The search compares pointers only, so a second call for a target that has been removed does
    // nothing and never reads the node.
    if (target == nullptr ||
        std::find(_targets.begin(), _targets.end(), target) == _targets.end()) {
        return;
    }
    const int count = patternCount();
    const float grade = this->grade(target);
    // Stored as a whole percentage, cut and not rounded: 0.876 becomes 87. The number of entries
    // also drives the ring below.
    _grades.push_back(static_cast<int>(grade * 100));
    const PatternGrading::Quality quality = _grading.quality(grade);
    switch (quality) {
        case PatternGrading::Bad:
        case PatternGrading::Good:
            // On a bonus target _currentTarget has reached the count, so a poor tap there adds
            // nothing and takes nothing away.
            if (_currentTarget < count) {
                _total += _grading.score(quality == PatternGrading::Bad ? 0 : 1);
            }
            _perfect = false;
            break;
        case PatternGrading::Perfect:
            // A perfect bonus target is worth the whole series again.
            _total += _currentTarget == count ? _grading.score(3) * static_cast<float>(count)
                                              : _grading.score(2);
            break;
    }
    // Called while the target is still in the scene, so its position can be read. The callback
    // must leave the target in _targets, because the erase below has to find it.
    showFeedback(quality);

    _targets.erase(std::find(_targets.begin(), _targets.end(), target));
    target->stopAllActions();
    target->removeFromParent();
    // With 4 patterns, the second perfect tap fills the ring to 50. The first tap that is not
    // perfect hides it for the rest of the series.
    _bonus.show(_perfect, count > 0
                              ? static_cast<float>(_grades.size()) / static_cast<float>(count) * 100
                              : 0);
    startNextPattern();
}

void PatternSeries::startNextPattern() {
    // With 4 patterns, the fourth tap brings the counter to 4 and, if all were perfect, starts the
    // bonus. A bonus tap brings it to 5 and finishes; each further bonus target calls _onFinished
    // again.
    ++_currentTarget;
    const int count = patternCount();
    if (_currentTarget < count) {
        return;
    }
    if (_currentTarget == count && _perfect) {
        showBonusPattern();
    } else {
        _onFinished();
    }
}

void PatternSeries::showBonusPattern() {
    // No bonus list: the series ends with what it earned.
    if (_bonusPatterns == nullptr || _bonusPatterns->getPatternsCount() == 0) {
        _onFinished();
        return;
    }
    _bonusStarted = true;
    // The pattern count serves as the shared tag because no target of the main list has it: their
    // tags end one below.
    startTargets(*_bonusPatterns, _defence ? kDefenseBonusTarget : kAttackBonusTarget,
                 patternCount());
}

// A total of 3 over 4 patterns gives 0.75, and a total of 5 gives 1.25, cut to 1.1. Only the
// counter is reset; the total, the grades and the perfect flag stay readable.
float PatternSeries::finish() {
    _currentTarget = 0;
    const int count = patternCount();
    // A series without patterns has nothing to grade: it counts as a plain action.
    return count > 0
               ? std::clamp(_total / static_cast<float>(count), 0.0f, PatternGrading::kMaxQuality)
               : 1.0f;
}

}  // namespace Galdora
