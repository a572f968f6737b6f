// The visual side of the classic fight: background, camera moves, dimming, combo counter,
// feedback sprites, damage labels, glow and the rage hit effect. Nothing here changes the
// fight's state.

#include <string>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/media/skeleton_animation.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"
#include "game/fight/classic/fight_hud.h"
#include "game/fight/classic/fight_scene.h"
#include "game/fight/fight_effects.h"
#include "game/fight/online/fight_background.h"
#include "game/roosters/drawing/rooster_skeleton.h"

namespace Galdora {

namespace {

constexpr const char* kMusicFormat = "music/bgm_%d.mp3";

constexpr const char* kLoadingSheet = "Loading";
constexpr const char* kWaitFrame = "LWait.png";
constexpr int kWaitZOrder = 10;

constexpr float kFocusTime = 0.5f;
constexpr float kFocusAngle = 5;
constexpr float kFocusScale = 1.3f;
constexpr float kFocusShift = 50;

constexpr float kFeedbackRise = 160;

std::string fightScenePresentationNumbered(const char* format, int number) {
    return GameHelpers::formatLocalized(format, number);
}

}  // namespace

// Draws a number from 1 up to the configured maximum; std::max keeps that range valid when the
// setting is 0 or negative, where it becomes 1 to 1. Raids and pattern training then replace the
// draw. Picture and music are both built from the final number, so they always belong together.
// The result is false when the background layers could not be added.
bool FightScene::initBackground() {
    const int maximum = std::max(
        1, GameConfigs::getInstance()->getConfig(FightBackground::kMaxBackgroundsConfig).asInt());
    _backgroundNumber = engine::Random::uniformInt(1, maximum);
    if (getGameType() == GameType::Raid) {
        const int raid = ServiceHooks::get().raidBackgroundNumber();
        // A raid's number counts only inside the configured range. With a maximum of 8, raid
        // number 3 is used, while 0 or 12 leaves the random number standing.
        if (raid >= 1 && raid <= maximum) {
            _backgroundNumber = raid;
        }
    } else if (getGameType() == GameType::PatternTraining) {
        _backgroundNumber = 1;
    }
    _musicPath = fightScenePresentationNumbered(kMusicFormat, _backgroundNumber);

    const engine::Size size = _cameraNode->getContentSize();
    _background = FightBackground::addLayers(_cameraNode, _backgroundNumber,
                                             engine::Vec2(size.width / 2, size.height / 2));
    return _background != nullptr;
}

// Keeps the two nodes that showCombo later passes back to FightEffects, so this has to run before
// the first combo is shown.
void FightScene::initCombo() {
    const FightEffects::Combo combo = FightEffects::addCombo(this);
    _comboSprite = combo.sprite;
    _comboLabel = combo.label;
}

void FightScene::showCombo() {
    FightEffects::showCombo({_comboSprite, _comboLabel}, _comboCount);
}

// The sprite hangs on the background under kWaitingSpriteTag, and removeWaitingSprite finds it by
// that tag alone; both must keep using the same tag and parent. Without a background there is
// nothing to hang it on, and the call does nothing.
void FightScene::showWaitingSprite() {
    if (_background == nullptr) {
        return;
    }
    GameHelpers::addLocalizedSpriteFrames(kLoadingSheet);
    engine::Sprite* wait = engine::Sprite::createWithSpriteFrameName(kWaitFrame);
    if (wait == nullptr) {
        return;
    }
    const engine::Size size = _background->getContentSize();
    wait->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    // Half a turn one way in a second, then half a turn back. The pair ends at the angle it began
    // with, so the endless repeat shows no jump.
    wait->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateBy::create(1, 180)),
        engine::EaseSineInOut::create(engine::RotateBy::create(1, -180)))));
    _background->addChild(wait, kWaitZOrder, kWaitingSpriteTag);
}

void FightScene::removeWaitingSprite() {
    if (_background != nullptr) {
        _background->removeChildByTag(kWaitingSpriteTag);
    }
}

// The flag picks a side and does not switch the focus off: true leans the camera by 5 degrees and
// shifts it by 50, false by -5 and -50, both at scale 1.3. unFocus is what takes the camera back.
// In the tutorial, a call with false also halts the fight for the rage step until
// _rageTutorialFinished is set.
void FightScene::focusOnRooster(bool on) {
    if (!on && UserSystem::getInstance()->getIsTutorial() && !_rageTutorialFinished) {
        engine::Director* director = engine::Director::getInstance();
        // The director is paused and the time scale set to 0 before the step starts. Both have to
        // be undone together, as the branch for a step that did not start does.
        director->pause();
        director->getScheduler()->setTimeScale(0);
        std::vector<engine::Node*> nodes;
        if (_hud != nullptr && _hud->getLeftRageBarBg() != nullptr) {
            nodes.push_back(_hud->getLeftRageBarBg());
        }
        ServiceHooks& hooks = ServiceHooks::get();
        if (hooks.startTutorialStep(kRageTutorialStep, this, nodes)) {
            _rageTutorialShown = true;
            // The callback holds a counted reference, so the scene stays alive for as long as the
            // hook keeps the callback.
            engine::RefPtr<FightScene> self(this);
            hooks.setTutorialCloseCallback(
                [self](int step, const std::vector<engine::Node*>& closed) {
                    self->setTimeScaleToNormal(step, closed);
                });
        } else {
            // Nothing would ever resume a fight whose tutorial step did not start.
            director->resume();
            director->getScheduler()->setTimeScale(1);
        }
    }
    const engine::Size size = _cameraNode->getContentSize();
    const engine::Vec2 middle(size.width / 2, size.height / 2);
    const float direction = on ? 1.0f : -1.0f;
    // A move still running would go on changing the same rotation, scale and position as the new
    // one. The new actions have absolute targets, so starting from a half-finished move still ends
    // in the exact pose.
    _cameraNode->stopAllActions();
    _cameraNode->runAction(engine::Spawn::create(
        engine::EaseSineIn::create(engine::RotateTo::create(kFocusTime, direction * kFocusAngle)),
        engine::EaseSineIn::create(engine::ScaleTo::create(kFocusTime, kFocusScale)),
        engine::EaseSineIn::create(engine::MoveTo::create(
            kFocusTime, middle + engine::Vec2(direction * kFocusShift, 0)))));
}

// Returns to angle 0, scale 1 and the middle of the camera node's content from whatever pose the
// camera has, so it needs no record of which side was in focus.
void FightScene::unFocus() {
    const engine::Size size = _cameraNode->getContentSize();
    _cameraNode->stopAllActions();
    _cameraNode->runAction(
        engine::Spawn::create(engine::EaseSineOut::create(engine::RotateTo::create(kFocusTime, 0)),
                              engine::EaseSineOut::create(engine::ScaleTo::create(kFocusTime, 1)),
                              engine::EaseSineOut::create(engine::MoveTo::create(
                                  kFocusTime, engine::Vec2(size.width / 2, size.height / 2)))));
}

// A critical hit is announced in the middle of the visible area, the other types 160 above the
// defender's position.
void FightScene::showFeedback(FeedbackType type) {
    engine::Vec2 point;
    if (type == FeedbackType::Critical) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        point = engine::Vec2(visible.width / 2, visible.height / 2);
    } else if (RoosterSkeleton* target = defenderSkeleton()) {
        point = target->getPosition() + engine::Vec2(0, kFeedbackRise);
    }
    FightEffects::addFeedback(this, static_cast<int>(type), point, kEffectZOrder);
}

void FightScene::showDamageLabel(const engine::Vec2& point, int value, bool critical) {
    FightEffects::addDamageLabel(this, point, value, critical, kEffectZOrder);
}

void FightScene::toggleGlow(bool on) {
    if (RoosterSkeleton* target = defenderSkeleton()) {
        target->toggleGlow(on, getLeftAttacks());
    }
}

// There is no null check here: the dimming layer must have been created before the first call.
void FightScene::toggleGrayLayer(bool on) {
    _dimmingLayer->setVisible(on);
}

// The effect takes its point relative to the skeleton. A hit at (300, 200) on a skeleton standing
// at (250, 120) is passed on as (50, 80).
void FightScene::addRageHitEffect(bool left, const engine::Vec2& point) {
    if (RoosterSkeleton* skeleton = getSkeleton(left)) {
        skeleton->showRageHitEffect(point - skeleton->getPosition());
    }
}

}  // namespace Galdora
