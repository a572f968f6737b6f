/*
 * Runs one action of the online fight from the roll to its result. createStand shows the roll,
 * whose finish callback (or a scheduled call when there is no roll) leads to startTargetActions;
 * that starts the pattern series, reports a consumable at once, or begins the rage time. Taps go
 * through onTap to the series, which calls onFinishied at its end, while a rage ends in update.
 * These ways meet in emit, which uses _finished to report to the session once, then restores the
 * music volume and removes the challenge.
 */
#include "game/fight/online/fight_pattern_challenge.h"

#include <array>

#include "engine/events/event.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/sound_manager.h"
#include "game/fight/online/fight_action_data.h"
#include "game/fight/online/fight_overlay.h"
#include "game/fight/online/fight_session.h"
#include "game/fight/online/fighter.h"
#include "game/fight/roll/fight_roll.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

namespace {

constexpr const char* kFightPatternChallengeRageStartSound = "Fight/rage_start";
constexpr const char* kFightPatternChallengeStartTargetsKey = "challenge_start_targets";

constexpr float kFightPatternChallengeRollX = 88;
constexpr float kFightPatternChallengeRollY = 96;
constexpr float kFightPatternChallengeRageMusicShare = 0.2f;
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
    // The attacker is checked here because createStand and getDrawChanceHolder use it without a
    // check of their own.
    if (fight == nullptr || fight->getAttacker() == nullptr ||
        !ActionPopupBase::initWithScene(nullptr, 0)) {
        return false;
    }
    _fight = fight;
    _action = action;
    _defence = defence;
    _ability = ability;
    _excludedAction = excludedAction;
    // Wired before createStand, which already selects the patterns. The last callback asks the
    // session for the combo count when the series needs it, so the series does not work with a
    // count taken at creation.
    _series.init(
        this, defence, [this](engine::Node* target) { onTap(target); }, [this] { onFinishied(); },
        [this] { return _fight->getComboCount(); });
    // Must be read before createStand: a rage starts inside that call and lowers the volume. emit
    // writes this value back.
    _savedMusicVolume = SoundManager::_musicVolumePercent;

    if (!createStand(false, action)) {
        return false;
    }
    // Only the attacking side gets the rage target; a defending side just waits for the time to
    // run out.
    if (action == FightAction::Rage && !defence) {
        _series.addRageTarget();
    }
    // Drives update, which counts the rage time down; emit stops it.
    scheduleUpdate();
    return true;
}

// Null when the session has no overlay or the overlay has no layer; createStand then goes on
// without a roll.
engine::Node* FightPatternChallenge::fightScreen() const {
    FightOverlay* ui = _fight->getUI();
    return ui != nullptr ? ui->getOverlayLayer() : nullptr;
}

DrawChanceHolder FightPatternChallenge::getDrawChanceHolder() const {
    DrawChanceHolder chances;
    // The lock is decided first, so neither the fighter's own chances nor the excluded action are
    // looked at.
    if (_ability == FightAbility::LockWeapons) {
        chances.initialPunch = kLockedPunchChance;
        return chances;
    }
    const Fighter* attacker = _fight->getAttacker();
    // The excluded action is compared by its enum number: with _excludedAction at 1, the action
    // numbered 1 gets 0 and the others keep their item values. An action without valid data also
    // gets 0.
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
    // initWithFight passes false because _action is already set; with true the challenge changes
    // over to the given action.
    if (fromCaller) {
        _action = action;
    }
    RoosterData* attacker = _fight->getAttacker()->getRoosterData();
    engine::Node* screen = fightScreen();
    // A rage has no roll: it is not drawn by chance here and starts at the end of this method.
    FightRoll* roll = screen != nullptr && _action != FightAction::Rage
                          ? FightRoll::create(_action, getDrawChanceHolder(), attacker, !_defence)
                          : nullptr;
    if (roll != nullptr) {
        const float width = engine::Director::getInstance()->getVisibleSize().width;
        roll->setName(kRollName);
        // Mirrored by side: on a visible width of 960 the roll is at x 88 when attacking and at
        // 872 when defending.
        roll->setPosition(engine::Vec2(
            _defence ? width - kFightPatternChallengeRollX : kFightPatternChallengeRollX,
            kFightPatternChallengeRollY));
        // The roll is a child of the overlay's layer, not of this challenge, and may outlast it.
        // The captured reference keeps the object valid, and the callback skips a challenge that
        // has finished or left the scene.
        engine::RefPtr<FightPatternChallenge> self(this);
        roll->setFinishCallback([self] {
            if (!self->_finished && self->getParent() != nullptr) {
                self->startTargetActions();
            }
        });
        screen->addChild(roll, kRollZOrder);
    } else if (_action != FightAction::Rage) {
        // Without the roll the targets start on the next frame.
        scheduleOnce([this](float) { startTargetActions(); }, 0,
                     kFightPatternChallengeStartTargetsKey);
    }

    // The item and its patterns must be in place before any targets start, and a rage starts a few
    // lines below.
    _actionItem = actionItemOf(attacker, _action);
    _series.selectPatterns(_actionItem);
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
    // Drops a start that is still pending, so that the targets do not start a second time on the
    // next frame.
    unschedule(kFightPatternChallengeStartTargetsKey);
    switch (_action) {
        case FightAction::Rage:
            // A repeated call must not reset the time that is left or play the sound again.
            if (!_rage) {
                _rage = true;
                // Taken from the saved volume, not the current one: 80 becomes 16.
                SoundManager::_musicVolumePercent = static_cast<int>(
                    static_cast<float>(_savedMusicVolume) * kFightPatternChallengeRageMusicShare);
                SoundManager::playSound(kFightPatternChallengeRageStartSound);
                // The configured time is cut to whole seconds: 4.9 gives 4.
                _rageTimeLeft = static_cast<float>(static_cast<int>(
                    GameConfigs::getInstance()->getConfigQuietly(kRageTimeConfig).asDouble()));
            }
            return;
        case FightAction::Consumable:
            // Nothing is graded, so both factors are neutral and the result is not perfect.
            emit(1.0f, 1.0f, FightActionType::Attack, false);
            return;
        default:
            break;
    }
    // Clears what an earlier start may have left before the series begins.
    _series.removeTargets();
    _series.start();
}

float FightPatternChallenge::getTargetGrade(const engine::Node* target) const {
    return _series.grade(target);
}

void FightPatternChallenge::onTap(engine::Node* target) {
    FightOverlay* ui = _fight->getUI();
    // Without an overlay the tap is dropped ungraded, since the callback below uses ui directly.
    if (_finished || ui == nullptr) {
        return;
    }
    // The series grades and scores the tap; the callback only shows the quality it found.
    _series.tap(target, [this, ui](PatternGrading::Quality quality) {
        const Fighter* defender = _fight->getDefender();
        // Without a defender the feedback shows 160 above the origin.
        const engine::Vec2 above =
            (defender != nullptr ? defender->getPosition() : engine::Vec2::ZERO) +
            engine::Vec2(0, kFeedbackRise);
        ui->showFeedback(above, kFeedbackOfQuality[static_cast<size_t>(quality)]);
    });
}

void FightPatternChallenge::startNextPattern() {
    _series.startNextPattern();
}

void FightPatternChallenge::showBonusPattern() {
    _series.showBonusPattern();
}

void FightPatternChallenge::onFinishied() {
    if (_finished) {
        return;
    }
    const float multiplier = _series.finish();
    // A series without patterns has nothing to grade: a plain action, never a perfect one.
    const bool graded = !_series.getGrades().empty();
    const bool perfect = _series.getPerfect() && graded;
    // The turn stays with the attacker after a perfect attack by this side, or after a defence by
    // this side that was not perfect. A punch or an ungraded series leaves the session's flag
    // alone.
    if (_action != FightAction::Punch && graded &&
        ((!_defence && perfect) || (_defence && !perfect))) {
        _fight->setPassTurn(false);
    }
    // The multiplier goes into this side's factor and the other stays neutral: 1.5 is sent as
    // (1.5, 1) when attacking and as (1, 1.5) when defending.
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
    // Set before the session is called, so that a call back into this challenge during emitAction
    // cannot report a second time.
    _finished = true;
    _series.removeTargets();
    // emitAction or removeFromParent may release the last other reference, while the lines below
    // still use members.
    engine::RefPtr<FightPatternChallenge> keep(this);
    _fight->emitAction(_action, attackFactor, defenceFactor, type, perfect);
    SoundManager::_musicVolumePercent = _savedMusicVolume;
    unscheduleUpdate();
    unschedule(kFightPatternChallengeStartTargetsKey);
    removeFromParent();
}

// --- Frames and touches ----------------------------------------------------------------------

void FightPatternChallenge::update(float dt) {
    ActionPopupBase::update(dt);
    // Only a running rage is timed here; a pattern series ends through its own callback.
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
    // A touch anywhere counts as a tap on the current target, wherever that target is, since its
    // grade comes from the target's distance and not the finger's. An attacker's rage passes no
    // taps to the series here.
    if (!_finished && !(_rage && !_defence)) {
        if (engine::Node* target = getTarget(getCurrentTarget())) {
            onTap(target);
        }
    }
    // The base class gets the touch in each case, also when it was not used above.
    return ActionPopupBase::onTouchBegan(touch, event);
}

}  // namespace Galdora
