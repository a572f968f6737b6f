#include "game/fight/pattern/pattern_action_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/roll/fight_roll.h"
#include "game/fight/rules/fight_rules.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

namespace {

constexpr int kChallengeLimitConfig = 106;
constexpr int kRageOpponentConfig = 126;
constexpr int kRageTimeConfig = 127;
constexpr int kRageShareConfig = 128;

constexpr const char* kAttackTarget = "FIGHTSCENE_AttackTarget.png";
constexpr const char* kDefenseTarget = "FIGHTSCENE_DefenseTarget.png";
constexpr const char* kAttackBonusTarget = "FIGHTSCENE_AttackTargetBonus.png";
constexpr const char* kDefenseBonusTarget = "FIGHTSCENE_DefenseTargetBonus.png";
constexpr const char* kRageTarget = "FIGHTSCENE_RageTarget.png";
constexpr const char* kRageStartSound = "Fight/rage_start";
constexpr const char* kRageTapSound = "Fight/rage_tap";
constexpr const char* kStartTargetsKey = "pattern_start_targets";

constexpr float kZoneShiftX = 120;
constexpr float kZoneShiftY = -70;
constexpr float kRollX = 88;
constexpr float kRollY = 96;
constexpr int kRageSpread = 50;
constexpr float kRageMusicShare = 0.2f;
constexpr int kTargetZOrder = 10;

ConfigValue config(int number) {
    return GameConfigs::getInstance()->getConfigQuietly(number);
}

int weaponDamage(const RoosterData* rooster, RoosterItemSlot slot) {
    const auto* weapon = rooster != nullptr
                             ? dynamic_cast<const WeaponShopItem*>(rooster->getAllocatedItem(slot))
                             : nullptr;
    return weapon != nullptr ? weapon->getMaxDamage() : 0;
}

}  // namespace

// --- Construction ----------------------------------------------------------------------------

PatternActionPopup* PatternActionPopup::create(FightScene* fightScene, bool isDefense,
                                               bool tutorial) {
    return engine::createRef(new PatternActionPopup(), [&](PatternActionPopup* popup) {
        return popup->init(fightScene, isDefense, tutorial);
    });
}

bool PatternActionPopup::init(FightScene* fightScene, bool isDefense, bool tutorial) {
    if (fightScene == nullptr ||
        !ActionPopupBase::initWithScene(fightScene, fightScene->getFightVariety())) {
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    _visibleSize = director->getVisibleSize();
    _visibleOrigin = director->getVisibleOrigin();
    _isDefense = isDefense;
    _tutorial = tutorial;
    _targets.clear();
    _grades.clear();
    _currentTarget = 0;
    _qualityTotal = 0;
    _allPerfect = true;
    _rageRunning = false;
    _countTaps = false;

    // Whole seconds.
    _rageTimeLeft = static_cast<float>(static_cast<int>(config(kRageTimeConfig).asDouble()));
    _savedMusicVolume = SoundManager::_musicVolumePercent;
    _targetCentre = engine::Vec2(_visibleSize.width / 2 + (isDefense ? -kZoneShiftX : kZoneShiftX),
                                 _visibleSize.height / 2 + kZoneShiftY) +
                    _visibleOrigin;

    _defaultPatterns = PatternGrading::readList(PatternGrading::kDefaultPatternsConfig);
    _bonusPatterns = PatternGrading::readList(PatternGrading::kBonusPatternsConfig);
    _grading = PatternGrading::fromConfig(isDefense);
    _challengeLimit = config(kChallengeLimitConfig).asFloat();

    GameHelpers::addLocalizedSpriteFrames(kFightSheet);
    _bonus = PatternBonusHolder::create(this, isDefense, _targetCentre);

    if (!tutorial) {
        createStand(false, FightAction::Punch);
    }
    if (_action == FightAction::Rage && !isDefense) {
        if (engine::Sprite* rage = engine::Sprite::createWithSpriteFrameName(kRageTarget)) {
            rage->setPosition(_targetCentre);
            rage->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::EaseExponentialIn::create(engine::ScaleTo::create(0.4f, 1.1f)),
                engine::EaseExponentialOut::create(engine::ScaleTo::create(0.4f, 0.8f)))));
            addChild(rage);
        }
    }
    scheduleUpdate();
    return true;
}

bool PatternActionPopup::createStand(bool fromCaller, FightAction action) {
    FightScene* fight = getFightScene();
    _action = fromCaller ? action : fight->decideAttackingRoosterAction();
    RoosterData* attacker = fight->getAttackerRooster();

    if (FightRoll* roll =
            FightRoll::create(_action, fight->getAttackerDrawChance(), attacker, !_isDefense)) {
        roll->setPosition(engine::Vec2(_isDefense ? _visibleSize.width - kRollX : kRollX, kRollY));
        engine::RefPtr<PatternActionPopup> self(this);
        roll->setFinishCallback([self] {
            if (!self->_finished && self->getParent() != nullptr) {
                self->startTargetActions();
            }
        });
        roll->setName(kRollName);
        fight->addChild(roll, kRollZOrder);
    } else if (_action != FightAction::Rage) {
        // Without the roll's art the targets start on the next frame.
        scheduleOnce([this](float) { startTargetActions(); }, 0, kStartTargetsKey);
    }

    switch (_action) {
        case FightAction::Punch:
            _actionItem = FightRules::getPunchItem();
            break;
        case FightAction::FirstWeapon:
            _actionItem = attacker->getAllocatedItem(RoosterItemSlot::FirstWeapon);
            break;
        case FightAction::SecondWeapon:
            _actionItem = attacker->getAllocatedItem(RoosterItemSlot::SecondWeapon);
            break;
        case FightAction::Consumable:
            _actionItem = attacker->getAllocatedItem(RoosterItemSlot::Consumable);
            break;
        default:
            _actionItem = nullptr;
            break;
    }
    if (_action == FightAction::Rage) {
        _rageDamage = 0;
        _rageTaps = 0;
        const float levelFactor = static_cast<float>(attacker->getLevel()) / 100 + 1;
        const int damage = fight->getPunchDamage() +
                           weaponDamage(attacker, RoosterItemSlot::FirstWeapon) +
                           weaponDamage(attacker, RoosterItemSlot::SecondWeapon);
        _rageDamageCap = static_cast<int>(levelFactor * static_cast<float>(damage));
        startTargetActions();
    }

    _patterns = _defaultPatterns.get();
    const int variety = getFightVariety();
    if ((variety == 3 || variety == 4) && _actionItem != nullptr) {
        if (const auto* weapon = dynamic_cast<const WeaponShopItem*>(_actionItem)) {
            if (weapon->getPattern() != nullptr) {
                _patterns = weapon->getPattern();
            }
        }
    }
    return true;
}

// --- The targets -----------------------------------------------------------------------------

void PatternActionPopup::startTargetActions() {
    if (_finished) {
        return;
    }
    unschedule(kStartTargetsKey);
    FightScene* fight = getFightScene();
    switch (_action) {
        case FightAction::Rage:
            startRage();
            return;
        case FightAction::Consumable:
            fight->doAction(FightAction::Consumable, 1.0f, 1.0f);
            returnToFightScene();
            return;
        default:
            break;
    }
    stopAllActions();
    fight->toggleGrayLayer(true);
    fight->toggleGlow(true);
    if (patternCount() == 0) {
        onFinishied();
        return;
    }
    startTargets(*_patterns, _isDefense ? kDefenseTarget : kAttackTarget, -1);
}

void PatternActionPopup::startTargets(const WeaponPatternData& list, const char* frame,
                                      int sharedTag) {
    const int speedLevel = getFightScene()->getComboCount();
    for (int i = 0; i < list.getPatternsCount(); ++i) {
        engine::Sprite* target = engine::Sprite::createWithSpriteFrameName(frame);
        if (target == nullptr) {
            target = engine::Sprite::create();
        }
        target->setName(kTargetName);
        target->setTag(sharedTag >= 0 ? sharedTag : i);
        target->setVisible(false);
        // The target is this popup's child: its movement never outlives the popup.
        engine::FiniteTimeAction* movement =
            list.getAction([](engine::Node* node) { node->setVisible(true); },
                           [this](engine::Node* node) { onTap(node); }, i, _isDefense, speedLevel);
        addChild(target, kTargetZOrder);
        _targets.push_back(target);
        target->runAction(movement);
    }
}

engine::Node* PatternActionPopup::getTarget(int tag) const {
    for (engine::Node* target : _targets) {
        if (target->getTag() == tag) {
            return target;
        }
    }
    return nullptr;
}

float PatternActionPopup::getTargetGrade(engine::Node* target) const {
    return _grading.grade(target, _targetCentre);
}

PatternActionPopup::PatternQuality PatternActionPopup::determinePatternQuality(float grade) const {
    return static_cast<PatternQuality>(_grading.quality(grade));
}

float PatternActionPopup::score(int index) const {
    return _grading.score(index);
}

int PatternActionPopup::patternCount() const {
    return _patterns != nullptr ? _patterns->getPatternsCount() : 0;
}

void PatternActionPopup::onTap(engine::Node* target) {
    if (_finished || target == nullptr ||
        std::find(_targets.begin(), _targets.end(), target) == _targets.end()) {
        return;
    }
    FightScene* fight = getFightScene();
    const int count = patternCount();
    const float grade = getTargetGrade(target);
    _grades.push_back(static_cast<int>(grade * 100));
    switch (determinePatternQuality(grade)) {
        case Bad:
            fight->showFeedback(FightScene::FeedbackType::Bad);
            if (_currentTarget < count) {
                _qualityTotal += score(0);
            }
            if (!_isDefense) {
                ++fight->badAttackTaps;
            }
            _allPerfect = false;
            break;
        case Good:
            fight->showFeedback(FightScene::FeedbackType::Good);
            if (_currentTarget < count) {
                _qualityTotal += score(1);
            }
            _allPerfect = false;
            break;
        case Perfect:
            fight->showFeedback(FightScene::FeedbackType::Perfect);
            _qualityTotal +=
                _currentTarget == count ? score(3) * static_cast<float>(count) : score(2);
            break;
    }

    _targets.erase(std::find(_targets.begin(), _targets.end(), target));
    target->stopAllActions();
    target->removeFromParent();
    _bonus.show(
        _allPerfect,
        count > 0 ? static_cast<float>(_grades.size()) / static_cast<float>(count) * 100 : 0);
    startNextPattern();
}

void PatternActionPopup::startNextPattern() {
    ++_currentTarget;
    const int count = patternCount();
    if (_currentTarget < count) {
        return;
    }
    if (_currentTarget == count && _allPerfect) {
        showBonusPattern();
    } else {
        onFinishied();
    }
}

void PatternActionPopup::showBonusPattern() {
    // No bonus list: the series ends with what it earned.
    if (_bonusPatterns == nullptr || _bonusPatterns->getPatternsCount() == 0) {
        onFinishied();
        return;
    }
    _bonusStarted = true;
    startTargets(*_bonusPatterns, _isDefense ? kDefenseBonusTarget : kAttackBonusTarget,
                 patternCount());
}

void PatternActionPopup::stopAllActions() {
    for (engine::Node* target : _targets) {
        target->stopAllActions();
        target->removeFromParent();
    }
    _targets.clear();
}

bool PatternActionPopup::isValidDefenseCombo() const {
    const FightScene* fight = getFightScene();
    if (fight->getGameType() != GameType::Raid) {
        return true;
    }
    const int limit = ServiceHooks::get().raidDefenseComboLimit();
    return limit <= 0 || fight->getComboCount() < limit;
}

void PatternActionPopup::onFinishied() {
    if (_finished) {
        return;
    }
    _finished = true;
    FightScene* fight = getFightScene();
    _currentTarget = 0;
    const int count = patternCount();
    // A series without patterns has nothing to grade: it counts as a plain action.
    const float quality = count > 0 ? std::clamp(_qualityTotal / static_cast<float>(count), 0.0f,
                                                 PatternGrading::kMaxQuality)
                                    : 1.0f;
    const float attackQuality = _isDefense ? 1.0f : quality;
    const float defenseQuality = _isDefense ? quality : 1.0f;
    if (_actionItem != nullptr) {
        fight->getFightAnalytics().addFightStep(FightAnalyticsType::Pattern, -1,
                                                static_cast<int>(_actionItem->getId()), _grades,
                                                !_isDefense);
    }
    const bool decideCombo = _action != FightAction::Punch && !_grades.empty() &&
                             !(_tutorial && fight->tutorialFightPhase <= 3);
    if (decideCombo) {
        if (!_isDefense && _allPerfect) {
            fight->setSwitchAttacker(false);
        } else if (_isDefense && !_allPerfect && isValidDefenseCombo()) {
            fight->setSwitchAttacker(false);
        }
    }
    stopAllActions();
    engine::RefPtr<PatternActionPopup> keep(this);
    fight->doAction(_action, attackQuality, defenseQuality);
    returnToFightScene();
}

void PatternActionPopup::returnToFightScene() {
    _finished = true;
    // Only the rage spree changes it.
    if (SoundManager::_musicVolumePercent != _savedMusicVolume) {
        SoundManager::setMusicVolume(_savedMusicVolume);
    }
    if (FightScene* fight = getFightScene()) {
        fight->toggleGrayLayer(false);
    }
    unscheduleUpdate();
    removeFromParent();
}

// --- Rage ------------------------------------------------------------------------------------

void PatternActionPopup::startRage() {
    FightScene* fight = getFightScene();
    _rageRunning = true;
    const int ownTime = static_cast<int>(fight->rageTimeLimit);
    _countTaps = ownTime >= 1;
    if (_countTaps) {
        _rageTimeLeft = static_cast<float>(ownTime);
    }
    SoundManager::setMusicVolume(
        static_cast<int>(static_cast<float>(_savedMusicVolume) * kRageMusicShare));
    SoundManager::playSound(kRageStartSound);
    fight->toggleGrayLayer(true);
    fight->toggleGlow(true);
    if (!_isDefense) {
        fight->focusOnRooster(false);
    }
}

void PatternActionPopup::rageTap(const engine::Vec2& point) {
    FightScene* fight = getFightScene();
    SoundManager::playSound(kRageTapSound);
    const int damage = static_cast<int>(
        std::ceil(config(kRageShareConfig).asDouble() * static_cast<double>(_rageDamageCap)));
    const int dx = engine::Random::uniformInt(-kRageSpread, kRageSpread);
    const int dy = engine::Random::uniformInt(-kRageSpread, kRageSpread);
    fight->showDamageLabel(
        _targetCentre + engine::Vec2(static_cast<float>(dx), static_cast<float>(kRageSpread + dy)),
        damage, true);
    fight->addRageHitEffect(_isDefense, point);
    _rageDamage += damage;
    ++_rageTaps;
}

void PatternActionPopup::finishRage() {
    FightScene* fight = getFightScene();
    _rageRunning = false;
    const int value = _countTaps ? _rageTaps : _rageDamage;
    engine::RefPtr<PatternActionPopup> keep(this);
    _finished = true;
    fight->doAction(FightAction::Rage, static_cast<float>(value), 1.0f);
    returnToFightScene();
    fight->removeChildByName(kRollName);
}

void PatternActionPopup::update(float dt) {
    ActionPopupBase::update(dt);
    if (!_rageRunning) {
        return;
    }
    if (_isDefense && (_rageDamage < _rageDamageCap || _countTaps)) {
        // A chance below 1 means the opponent never taps.
        const int chance = config(kRageOpponentConfig).asInt();
        if (chance >= 1 && engine::Random::uniformInt(1, chance) == 1) {
            const int dx = engine::Random::uniformInt(-kRageSpread, kRageSpread);
            const int dy = engine::Random::uniformInt(-kRageSpread, kRageSpread);
            rageTap(_targetCentre + engine::Vec2(static_cast<float>(dx), static_cast<float>(dy)));
        }
    }
    _rageTimeLeft -= dt;
    if (_rageTimeLeft < 0) {
        finishRage();
    }
}

bool PatternActionPopup::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!_finished) {
        if (_rageRunning && !_isDefense) {
            const engine::Vec2 point = touch->getLocation();
            if (point.distance(_targetCentre) < kRageTapRadius &&
                (_rageDamage < _rageDamageCap || _countTaps)) {
                rageTap(point);
            }
        } else if (engine::Node* target = getTarget(_currentTarget)) {
            onTap(target);
        }
    }
    return ActionPopupBase::onTouchBegan(touch, event);
}

}  // namespace Galdora
