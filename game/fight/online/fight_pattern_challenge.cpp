#include "game/fight/online/fight_pattern_challenge.h"

#include <algorithm>
#include <array>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/events/event.h"
#include "engine/runtime/director.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/sound_manager.h"
#include "game/fight/online/fight_action_data.h"
#include "game/fight/online/fight_overlay.h"
#include "game/fight/online/fight_session.h"
#include "game/fight/online/fighter.h"
#include "game/fight/roll/fight_roll.h"
#include "game/fight/rules/fight_rules.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/weapon_shop_item.h"

namespace Galdora {

namespace {

constexpr const char* kAttackTarget = "FIGHTSCENE_AttackTarget.png";
constexpr const char* kDefenseTarget = "FIGHTSCENE_DefenseTarget.png";
constexpr const char* kAttackBonusTarget = "FIGHTSCENE_AttackTargetBonus.png";
constexpr const char* kDefenseBonusTarget = "FIGHTSCENE_DefenseTargetBonus.png";
constexpr const char* kRageTarget = "FIGHTSCENE_RageTarget.png";
constexpr const char* kRageStartSound = "Fight/rage_start";
constexpr const char* kStartTargetsKey = "challenge_start_targets";

constexpr float kCentreShiftX = 120;
constexpr float kCentreShiftY = -70;
constexpr float kRollX = 88;
constexpr float kRollY = 96;
constexpr float kRageMusicShare = 0.2f;
constexpr int kTargetZOrder = 10;
// The roll's chance of the punch while the opponent's lock holds the attacker to it.
constexpr int kLockedPunchChance = 360;

// The feedback of each grade (FightFeedbackType).
constexpr std::array<int, 3> kFeedbackOfQuality = {0, 1, 2};

}  // namespace

FightPatternChallenge* FightPatternChallenge::create(FightAction action, FightSession* fight,
                                                     bool defence, FightAbility ability,
                                                     int excludedAction) {
    return engine::createRef(new FightPatternChallenge(), [&](FightPatternChallenge* challenge) {
        return challenge->initWithFight(action, fight, defence, ability, excludedAction);
    });
}

bool FightPatternChallenge::initWithFight(FightAction action, FightSession* fight, bool defence,
                                          FightAbility ability, int excludedAction) {
    GameHelpers::addLocalizedSpriteFrames(kFightSheet);
    if (fight == nullptr || fight->getAttacker() == nullptr ||
        !ActionPopupBase::initWithScene(nullptr, 0)) {
        return false;
    }
    _fight = fight;
    _action = action;
    _defence = defence;
    _ability = ability;
    _excludedAction = excludedAction;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    _targetCentre = engine::Vec2(visible.width / 2 + (defence ? -kCentreShiftX : kCentreShiftX),
                                 visible.height / 2 + kCentreShiftY) +
                    director->getVisibleOrigin();
    _defaultPatterns = PatternGrading::readList(PatternGrading::kDefaultPatternsConfig);
    _bonusPatterns = PatternGrading::readList(PatternGrading::kBonusPatternsConfig);
    _grading = PatternGrading::fromConfig(defence);
    _savedMusicVolume = SoundManager::_musicVolumePercent;
    _bonus = PatternBonusHolder::create(this, defence, _targetCentre);

    if (!createStand(false, action)) {
        return false;
    }
    if (action == FightAction::Rage && !defence) {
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

engine::Node* FightPatternChallenge::fightScreen() const {
    FightOverlay* ui = _fight->getUI();
    return ui != nullptr ? ui->getOverlayLayer() : nullptr;
}

DrawChanceHolder FightPatternChallenge::getDrawChanceHolder() const {
    DrawChanceHolder chances;
    if (_ability == FightAbility::LockWeapons) {
        chances.initialPunch = kLockedPunchChance;
        return chances;
    }
    const Fighter* attacker = _fight->getAttacker();
    const auto chanceOf = [&](FightAction action) {
        const FightActionData* data = attacker->getActionData(action);
        return static_cast<int>(action) == _excludedAction || data == nullptr || !data->isValid()
                   ? 0
                   : data->getItemValue();
    };
    chances.initialPunch = chanceOf(FightAction::Punch);
    chances.initialFirstWeapon = chanceOf(FightAction::FirstWeapon);
    chances.initialSecondWeapon = chanceOf(FightAction::SecondWeapon);
    chances.initialConsumable = chanceOf(FightAction::Consumable);
    return chances;
}

bool FightPatternChallenge::createStand(bool fromCaller, FightAction action) {
    if (fromCaller) {
        _action = action;
    }
    RoosterData* attacker = _fight->getAttacker()->getRoosterData();
    engine::Node* screen = fightScreen();
    FightRoll* roll = screen != nullptr && _action != FightAction::Rage
                          ? FightRoll::create(_action, getDrawChanceHolder(), attacker, !_defence)
                          : nullptr;
    if (roll != nullptr) {
        const float width = engine::Director::getInstance()->getVisibleSize().width;
        roll->setName(kRollName);
        roll->setPosition(engine::Vec2(_defence ? width - kRollX : kRollX, kRollY));
        engine::RefPtr<FightPatternChallenge> self(this);
        roll->setFinishCallback([self] {
            if (!self->_finished && self->getParent() != nullptr) {
                self->startTargetActions();
            }
        });
        screen->addChild(roll, kRollZOrder);
    } else if (_action != FightAction::Rage) {
        // Without the roll the targets start on the next frame.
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
    _patterns = _defaultPatterns.get();
    if (const auto* weapon = dynamic_cast<const WeaponShopItem*>(_actionItem)) {
        if (weapon->getPattern() != nullptr) {
            _patterns = weapon->getPattern();
        }
    }
    if (_action == FightAction::Rage) {
        startTargetActions();
    }
    return true;
}

// --- The targets -----------------------------------------------------------------------------

void FightPatternChallenge::startTargetActions() {
    if (_finished) {
        return;
    }
    unschedule(kStartTargetsKey);
    switch (_action) {
        case FightAction::Rage:
            if (!_rage) {
                _rage = true;
                SoundManager::_musicVolumePercent =
                    static_cast<int>(static_cast<float>(_savedMusicVolume) * kRageMusicShare);
                SoundManager::playSound(kRageStartSound);
                _rageTimeLeft = static_cast<float>(static_cast<int>(
                    GameConfigs::getInstance()->getConfigQuietly(kRageTimeConfig).asDouble()));
            }
            return;
        case FightAction::Consumable:
            emit(1.0f, 1.0f, FightActionType::Attack, false);
            return;
        default:
            break;
    }
    removeTargets();
    if (patternCount() == 0) {
        onFinishied();
        return;
    }
    startTargets(*_patterns, _defence ? kDefenseTarget : kAttackTarget, -1);
}

void FightPatternChallenge::startTargets(const WeaponPatternData& list, const char* frame,
                                         int sharedTag) {
    const int comboCount = _fight->getComboCount();
    for (int i = 0; i < list.getPatternsCount(); ++i) {
        engine::Sprite* target = engine::Sprite::createWithSpriteFrameName(frame);
        if (target == nullptr) {
            target = engine::Sprite::create();
        }
        target->setName(kTargetName);
        target->setTag(sharedTag >= 0 ? sharedTag : i);
        target->setVisible(false);
        // The target is this challenge's child: its movement never outlives the challenge.
        engine::FiniteTimeAction* movement =
            list.getAction([](engine::Node* node) { node->setVisible(true); },
                           [this](engine::Node* node) { onTap(node); }, i, _defence, comboCount);
        addChild(target, kTargetZOrder);
        _targets.push_back(target);
        if (movement != nullptr) {
            target->runAction(movement);
        }
    }
}

void FightPatternChallenge::removeTargets() {
    for (engine::Node* target : _targets) {
        target->stopAllActions();
        target->removeFromParent();
    }
    _targets.clear();
}

engine::Node* FightPatternChallenge::getTarget(int tag) const {
    for (engine::Node* target : _targets) {
        if (target->getTag() == tag) {
            return target;
        }
    }
    return nullptr;
}

int FightPatternChallenge::patternCount() const {
    return _patterns != nullptr ? _patterns->getPatternsCount() : 0;
}

float FightPatternChallenge::getTargetGrade(const engine::Node* target) const {
    return _grading.grade(target, _targetCentre);
}

void FightPatternChallenge::onTap(engine::Node* target) {
    FightOverlay* ui = _fight->getUI();
    if (_finished || ui == nullptr || target == nullptr ||
        std::find(_targets.begin(), _targets.end(), target) == _targets.end()) {
        return;
    }
    const int count = patternCount();
    const float grade = getTargetGrade(target);
    _grades.push_back(static_cast<int>(grade * 100));
    const PatternGrading::Quality quality = _grading.quality(grade);
    switch (quality) {
        case PatternGrading::Bad:
        case PatternGrading::Good:
            if (_currentTarget < count) {
                _total += _grading.score(quality == PatternGrading::Bad ? 0 : 1);
            }
            _perfect = false;
            break;
        case PatternGrading::Perfect:
            _total += _currentTarget == count ? _grading.score(3) * static_cast<float>(count)
                                              : _grading.score(2);
            break;
    }
    const Fighter* defender = _fight->getDefender();
    const engine::Vec2 above =
        (defender != nullptr ? defender->getPosition() : engine::Vec2::ZERO) +
        engine::Vec2(0, kFeedbackRise);
    ui->showFeedback(above, kFeedbackOfQuality[static_cast<size_t>(quality)]);

    _targets.erase(std::find(_targets.begin(), _targets.end(), target));
    target->stopAllActions();
    target->removeFromParent();
    _bonus.show(_perfect, count > 0
                              ? static_cast<float>(_grades.size()) / static_cast<float>(count) * 100
                              : 0);
    startNextPattern();
}

void FightPatternChallenge::startNextPattern() {
    ++_currentTarget;
    const int count = patternCount();
    if (_currentTarget < count) {
        return;
    }
    if (_currentTarget == count && _perfect) {
        showBonusPattern();
    } else {
        onFinishied();
    }
}

void FightPatternChallenge::showBonusPattern() {
    // No bonus list: the series ends with what it earned.
    if (_bonusPatterns == nullptr || _bonusPatterns->getPatternsCount() == 0) {
        onFinishied();
        return;
    }
    _bonusStarted = true;
    startTargets(*_bonusPatterns, _defence ? kDefenseBonusTarget : kAttackBonusTarget,
                 patternCount());
}

void FightPatternChallenge::onFinishied() {
    if (_finished) {
        return;
    }
    _currentTarget = 0;
    const int count = patternCount();
    // A series without patterns has nothing to grade: a plain action, never a perfect one.
    const bool graded = !_grades.empty();
    const float multiplier = count > 0 ? std::clamp(_total / static_cast<float>(count), 0.0f,
                                                    PatternGrading::kMaxQuality)
                                       : 1.0f;
    const bool perfect = _perfect && graded;
    if (_action != FightAction::Punch && graded &&
        ((!_defence && perfect) || (_defence && !perfect))) {
        _fight->setPassTurn(false);
    }
    if (_defence) {
        emit(1.0f, multiplier, FightActionType::Defense, perfect);
    } else {
        emit(multiplier, 1.0f, FightActionType::Attack, perfect);
    }
}

void FightPatternChallenge::emit(float attackFactor, float defenceFactor, FightActionType type,
                                 bool perfect) {
    if (_finished) {
        return;
    }
    _finished = true;
    removeTargets();
    engine::RefPtr<FightPatternChallenge> keep(this);
    _fight->emitAction(_action, attackFactor, defenceFactor, type, perfect);
    SoundManager::_musicVolumePercent = _savedMusicVolume;
    unscheduleUpdate();
    unschedule(kStartTargetsKey);
    removeFromParent();
}

// --- Frames and touches ----------------------------------------------------------------------

void FightPatternChallenge::update(float dt) {
    ActionPopupBase::update(dt);
    if (!_rage || _finished) {
        return;
    }
    // The rage has no targets to grade: after its time it counts as a plain action.
    _rageTimeLeft -= dt;
    if (_rageTimeLeft < 0) {
        emit(1.0f, 1.0f, _defence ? FightActionType::Defense : FightActionType::Attack, false);
    }
}

bool FightPatternChallenge::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!_finished && !(_rage && !_defence)) {
        if (engine::Node* target = getTarget(_currentTarget)) {
            onTap(target);
        }
    }
    return ActionPopupBase::onTouchBegan(touch, event);
}

}  // namespace Galdora
