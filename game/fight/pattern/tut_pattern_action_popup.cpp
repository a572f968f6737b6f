/*
 * Runs the pattern popup along a numbered tutorial phase, kept both in the fight scene and in this
 * popup and moved in both together. init picks the phase and the action, and startTargetActions
 * either opens a tutorial step or hands over to the base popup. A closing step comes back through
 * tutorialSystemCallback, which moves the script on. update bends the director's time scale by the
 * grade of the current target, and onTouchBegan passes a tap on, swallows it or opens an early-tap
 * step.
 */
#include "game/fight/pattern/tut_pattern_action_popup.h"

#include <algorithm>

#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/scene/sprite.h"
#include "game/core/data/game_helpers.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/fight/classic/fight_scene.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

namespace {

constexpr int kPerfectHitStep = 9;
constexpr int kComboStep = 10;
constexpr int kEarlyAttackTapStep = 11;
constexpr int kDefenseStep = 12;
constexpr int kEarlyDefenseTapStep = 13;
constexpr int kLastTextStep = 14;
constexpr int kPerfectOnlyPhase = 5;
constexpr float kSlowDown = 4;
constexpr float kFreezeDown = 8;
constexpr float kRunningScale = 0.2f;
constexpr float kCrawlScale = 0.1f;
constexpr float kHandStep = 0.04f;
constexpr float kHandMax = 1.1f;
constexpr float kHandMin = 0.9f;
constexpr int kHandZOrder = 20;

engine::Scheduler* tutPatternActionScheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

TutPatternActionPopup* TutPatternActionPopup::create(FightScene* fightScene, bool isDefense) {
    return engine::createRef(new TutPatternActionPopup(), [&](TutPatternActionPopup* popup) {
        return popup->init(fightScene, isDefense);
    });
}

bool TutPatternActionPopup::init(FightScene* fightScene, bool isDefense) {
    if (fightScene == nullptr) {
        return false;
    }
    // A new popup normally moves the script one phase on: a scene at 0 gives phase 1, and one left
    // at 3 gives phase 4. Phases 2 and 7 are kept: 2 still has its defense step to open, and 7 is
    // the end of the script.
    const int phase = fightScene->tutorialFightPhase;
    if (phase != 2 && phase != kFinishedPhase) {
        fightScene->tutorialFightPhase = phase + 1;
        _popupPhase = phase + 1;
    } else {
        _popupPhase = phase;
    }
    if (!PatternActionPopup::init(fightScene, isDefense, true)) {
        return false;
    }

    const RoosterData* attacker = fightScene->getAttackerRooster();
    const bool firstWeapon =
        attacker != nullptr && attacker->getAllocatedItem(RoosterItemSlot::FirstWeapon) != nullptr;
    FightAction action = FightAction::Punch;
    if (_popupPhase == 1) {
        action = firstWeapon ? FightAction::FirstWeapon : FightAction::Punch;
    } else if (_popupPhase != 2) {
        action = fightScene->decideAttackingRoosterAction();
    }
    // The tutorial's attacks show the first weapon (when the rooster has one to show).
    if (!isDefense && action != FightAction::Rage && firstWeapon) {
        action = FightAction::FirstWeapon;
    }
    createStand(true, action);

    GameHelpers::addLocalizedSpriteFrames(kHandSheet);
    _hand = engine::Sprite::createWithSpriteFrameName(kHandFrame);
    if (_hand != nullptr) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        _hand->setPosition(engine::Vec2(visible.width / 2, visible.height / 2 + kHandRise));
        _hand->setVisible(false);
        addChild(_hand, kHandZOrder);
    }
    return true;
}

void TutPatternActionPopup::setPhase(int phase) {
    getFightScene()->tutorialFightPhase = phase;
    _popupPhase = phase;
}

void TutPatternActionPopup::advancePhase() {
    ++getFightScene()->tutorialFightPhase;
    ++_popupPhase;
}

// Both ways out end in tutorialSystemCallback: through the close callback when the step is shown,
// or directly within this call when it is not. The phase and the time scale must therefore be set
// before the call.
void TutPatternActionPopup::startStep(int step) {
    _stepShowing = true;
    ServiceHooks& hooks = ServiceHooks::get();
    if (!hooks.startTutorialStep(step, this, {})) {
        tutorialSystemCallback(step);
        return;
    }
    // The callback holds a reference that keeps the popup alive while the step is open; replacing
    // the callback lets it go.
    engine::RefPtr<TutPatternActionPopup> self(this);
    hooks.setTutorialCloseCallback([self](int closed, const std::vector<engine::Node*>&) {
        self->tutorialSystemCallback(closed);
    });
}

void TutPatternActionPopup::startTargetActions() {
    if (isFinished()) {
        return;
    }
    // A phase that opens a step returns without starting targets. The step's close handling
    // changes the phase to 5, 7 or 3 and calls this method again; those phases have no case here,
    // so the second pass reaches the base popup.
    switch (_popupPhase) {
        case 6:
            if (getIsDefense()) {
                break;
            }
            startStep(kComboStep);
            return;
        case 4:
            if (getIsDefense()) {
                break;
            }
            startStep(kPerfectHitStep);
            return;
        case 2:
            ScreenOpeners::get().closeTutorialNow();
            // The clock stops before startStep because a step that is not shown closes inside that
            // call and sets the scale back to 1; in the other order time would be stopped after
            // the step had closed.
            tutPatternActionScheduler()->setTimeScale(0);
            startStep(kDefenseStep);
            return;
        default:
            break;
    }
    PatternActionPopup::startTargetActions();
    if (hasLiveTargets()) {
        _lastTargetTag = getPatternList()->getPatternsCount() - 1;
    }
}

void TutPatternActionPopup::tutorialSystemCallback(int step) {
    _stepShowing = false;
    if (step == kPerfectHitStep || step == kEarlyAttackTapStep || step == kDefenseStep) {
        ServiceHooks::get().setTutorialCloseCallback({});
    }
    switch (step) {
        case kPerfectHitStep:
        case kDefenseStep:
            tutPatternActionScheduler()->setTimeScale(1);
            advancePhase();
            startTargetActions();
            break;
        case kLastTextStep:
            tutPatternActionScheduler()->setTimeScale(1);
            [[fallthrough]];
        case kComboStep:
            setPhase(kFinishedPhase);
            ScreenOpeners::get().closeTutorialNow();
            startTargetActions();
            break;
        case kEarlyAttackTapStep:
        case kEarlyDefenseTapStep:
            tutorialCallback();
            break;
        default:
            break;
    }
}

// In phase 1 the fight variety picks what follows: 2 and 3 lead to phase 3, so the next popup
// starts at 4, and the rest lead to phase 2, which the next popup keeps and opens with the defense
// step. The tap that was held back then goes to the current target, if there is one.
void TutPatternActionPopup::tutorialCallback() {
    tutPatternActionScheduler()->setTimeScale(1);
    FightScene* fight = getFightScene();
    if (fight->tutorialFightPhase == 1) {
        const int variety = fight->getFightVariety();
        setPhase(variety == 2 || variety == 3 ? 3 : 2);
    }
    if (engine::Node* target = getTarget(getCurrentTarget())) {
        onTap(target);
    }
}

// The -1 for no target lies below kSlowGrade, so update treats it like a target far from the zone
// and hides the hand.
float TutPatternActionPopup::currentGrade() const {
    engine::Node* target = getTarget(getCurrentTarget());
    return target != nullptr ? getTargetGrade(target) : -1;
}

void TutPatternActionPopup::update(float dt) {
    PatternActionPopup::update(dt);
    // While a step shows, the scale must stay as it was set for the step; without this return a
    // low grade would start the clock again under the text.
    if (isFinished() || _stepShowing) {
        return;
    }
    engine::Scheduler* time = tutPatternActionScheduler();
    const float grade = currentGrade();
    const bool scripted = _popupPhase <= kLastScriptedPhase;
    if (grade < kSlowGrade) {
        if (_hand != nullptr) {
            _hand->setVisible(false);
        }
        if (getAction() != FightAction::Rage) {
            time->setTimeScale(1);
        }
    } else if (grade < kPerfectGrade) {
        if (scripted && time->getTimeScale() > kRunningScale) {
            time->setTimeScale(time->getTimeScale() - kSlowDown * dt);
        }
    } else if (scripted) {
        // A clock still above kRunningScale drops straight to 0.1, and later frames wear that down
        // to a full stop: with a dt of 0.01 it goes 0.1, 0.02, 0. The clamp keeps the scale from
        // turning negative.
        if (time->getTimeScale() > kRunningScale) {
            time->setTimeScale(kCrawlScale);
        } else {
            time->setTimeScale(std::max(0.0f, time->getTimeScale() - kFreezeDown * dt));
        }
        if (_hand != nullptr) {
            _hand->setVisible(true);
        }
    }
    updateHand();
}

void TutPatternActionPopup::updateHand() {
    if (_hand == nullptr || !_hand->isVisible()) {
        return;
    }
    // The pulse moves by a fixed amount per call, not by dt, and turns round at 0.9 and 1.1.
    float scale = _hand->getScale() + (_handGrowing ? kHandStep : -kHandStep);
    if (scale >= kHandMax) {
        scale = kHandMax;
        _handGrowing = false;
    } else if (scale <= kHandMin) {
        scale = kHandMin;
        _handGrowing = true;
    }
    _hand->setScale(scale);
}

bool TutPatternActionPopup::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (isFinished()) {
        return PatternActionPopup::onTouchBegan(touch, event);
    }
    const int current = getCurrentTarget();
    if (hasLiveTargets()) {
        engine::Node* last = getTarget(_lastTargetTag);
        const float lastGrade = last != nullptr ? getTargetGrade(last) : 0;
        // With a last tag of 2, a tap while target 0 or 1 is current goes to the base popup
        // whatever its grade, and so does one on target 2 graded 0.95. One graded 0.7 is ignored
        // in phase 5 and otherwise goes on to the code below.
        if (current == _lastTargetTag && last != nullptr && lastGrade < kPerfectGrade) {
            if (_popupPhase == kPerfectOnlyPhase) {
                // Only a perfect tap on the last target counts here.
                return true;
            }
        } else if (current < _lastTargetTag ||
                   (current == _lastTargetTag && lastGrade >= kPerfectGrade)) {
            tutPatternActionScheduler()->setTimeScale(1);
            return PatternActionPopup::onTouchBegan(touch, event);
        }
    }
    if (_hand != nullptr) {
        _hand->setVisible(false);
    }
    ScreenOpeners::get().closeTutorialNow();
    // The stopped clock holds the target at its grade while the early-tap text is read;
    // tutorialCallback starts time again and taps that target.
    tutPatternActionScheduler()->setTimeScale(0);
    if (_popupPhase == 3) {
        startStep(kEarlyDefenseTapStep);
        return true;
    }
    if (_popupPhase == 1) {
        startStep(kEarlyAttackTapStep);
        return true;
    }
    tutPatternActionScheduler()->setTimeScale(1);
    return PatternActionPopup::onTouchBegan(touch, event);
}

}  // namespace Galdora
