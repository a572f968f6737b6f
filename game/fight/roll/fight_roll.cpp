/*
 * Builds a wheel of coloured radial bars and turns it until the band of a chosen action lies under
 * the pivot. initWithAction draws the parts and calls createProgressBars, which also works out the
 * band angles and the target rotation. update then eases the wheel towards that target, keeps the
 * icon in step with the passing bands and starts the closing animation once. That animation ends
 * in finish, which runs the callback and removes the node.
 */
#include "game/fight/roll/fight_roll.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/actions/action_ease.h"
#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/base/ref_ptr.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/data/game_helpers.h"
#include "game/core/services/sound_manager.h"
#include "game/fight/roll/action_popup_base.h"

namespace Galdora {

namespace {

constexpr const char* kFightRollSheet = "FightScene";
constexpr const char* kAttackStandFrame = "FIGHTSCENE_AttackModeStand.png";
constexpr const char* kDefenseStandFrame = "FIGHTSCENE_DefenseModeStand.png";
constexpr const char* kFightRollBackgroundFrame = "FIGHTSCENE_RollBg.png";
constexpr const char* kPivotFrame = "FIGHTSCENE_RollPivot.png";
constexpr const char* kRageCircleFrame = "FIGHTSCENE_RageCircle.png";
constexpr const char* kBandFrame = "FIGHTSCENE_RollBar.png";
constexpr const char* kSelectSound = "Fight/roll_item_select";

const engine::Vec2 kAttackBackgroundPosition(-43, -54);
const engine::Vec2 kDefenseBackgroundPosition(43, -54);
const engine::Vec2 kWheelOffset(0, 2.8f);
const engine::Vec2 kPivotOffset(0, 45);
constexpr float kFightRollIconScale = 0.5f;
constexpr float kIconFinishScale = 0.8f;
constexpr float kIconFinishTime = 0.8f;
constexpr float kPivotWobble = 3;
constexpr float kPivotWobbleTime = 0.05f;
constexpr float kPivotReturnTime = 0.2f;
constexpr int kWheelZOrder = 1;
constexpr int kRageCircleZOrder = 2;
constexpr int kFightRollIconZOrder = 3;
constexpr int kPivotZOrder = 4;
constexpr int kTopBandZOrder = 10;
// Four full turns before the wheel settles on its band.
constexpr float kSpinDegrees = 1440;
// The share of the remaining turn the wheel makes each frame.
constexpr float kFightRollSlowDown = 32;
// A frame's step below which the wheel counts as stopped.
constexpr float kStoppedStep = 0.6f;

// One candidate for the wheel. The chance is a weight against the other bands, not a percentage,
// and a band with 0 or less is left out.
struct Band {
    FightAction action;
    int chance;
    engine::Color3B color;
};

engine::Sprite* frame(const char* name) {
    return engine::Sprite::createWithSpriteFrameName(name);
}

}  // namespace

FightRoll* FightRoll::create(FightAction action, const DrawChanceHolder& chances,
                             const RoosterData* rooster, bool attacking) {
    return engine::createRef(new FightRoll(), [&](FightRoll* roll) {
        return roll->initWithAction(action, chances, rooster, attacking);
    });
}

bool FightRoll::initWithAction(FightAction action, const DrawChanceHolder& chances,
                               const RoosterData* rooster, bool attacking) {
    if (!Node::init()) {
        return false;
    }
    _action = action;
    _chances = chances;
    _rooster = rooster;
    _attacking = attacking;

    GameHelpers::addLocalizedSpriteFrames(kFightRollSheet);
    engine::Sprite* stand = frame(attacking ? kAttackStandFrame : kDefenseStandFrame);
    _background = frame(kFightRollBackgroundFrame);
    if (stand == nullptr || _background == nullptr) {
        return false;
    }
    addChild(stand);
    _background->setPosition(attacking ? kAttackBackgroundPosition : kDefenseBackgroundPosition);
    addChild(_background);
    const engine::Vec2 centre = _background->getPosition();

    const bool rage = action == FightAction::Rage;
    _shownAction = rage ? FightAction::Rage : FightAction::Punch;
    _icon = ActionPopupBase::getActionIcon(rooster, _shownAction);
    if (_icon != nullptr) {
        _icon->setPosition(centre);
        _icon->setScale(rage ? 1.0f : kFightRollIconScale);
        addChild(_icon, kFightRollIconZOrder);
    }

    if (!createProgressBars()) {
        return false;
    }

    _pivot = frame(kPivotFrame);
    if (_pivot == nullptr) {
        return false;
    }
    _pivot->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_TOP);
    _pivot->setPosition(centre + kPivotOffset);
    addChild(_pivot, kPivotZOrder);
    _pivot->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseExponentialOut::create(
                                     engine::RotateTo::create(kPivotWobbleTime, kPivotWobble)),
                                 engine::EaseExponentialOut::create(
                                     engine::RotateTo::create(kPivotWobbleTime, -kPivotWobble)))));

    // A rage roll has no bands to point at, so the pivot gives way to a circle that makes one turn
    // a second; the roll still works when the circle's picture is missing.
    if (rage) {
        _pivot->setVisible(false);
        if (engine::Sprite* circle = frame(kRageCircleFrame)) {
            circle->setPosition(centre);
            addChild(circle, kRageCircleZOrder);
            circle->runAction(
                engine::RepeatForever::create(engine::RotateBy::create(1.0f, -360.0f)));
        }
    }
    scheduleUpdate();
    return true;
}

bool FightRoll::createProgressBars() {
    _wheel = engine::Node::create();
    _wheel->setPosition(_background->getPosition() + kWheelOffset);
    addChild(_wheel, kWheelZOrder);
    // This list holds one entry more than _bandActions: band i runs from entry i down to entry i +
    // 1.
    _bandAngles = {360};
    _bandActions.clear();
    _targetRotation = 0;
    if (_action == FightAction::Rage) {
        return true;
    }

    const int punch = _chances.getInitialPunch();
    const int sum = std::max(_chances.initialFirstWeapon, 0) +
                    std::max(_chances.initialSecondWeapon, 0) + std::max(punch, 0);
    const int whole = sum + std::max(_chances.initialConsumable, 0);
    const std::array<Band, 4> bands = {{
        {FightAction::Punch, punch, engine::Color3B(255, 0, 0)},
        {FightAction::FirstWeapon, _chances.initialFirstWeapon, engine::Color3B(255, 255, 0)},
        {FightAction::SecondWeapon, _chances.initialSecondWeapon, engine::Color3B(255, 165, 0)},
        {FightAction::Consumable, _chances.initialConsumable, engine::Color3B(0, 0, 255)},
    }};
    float start = 0;
    for (size_t i = 0; i < bands.size(); ++i) {
        const Band& band = bands[i];
        // Chances below 0 have no share of the whole either.
        if (band.chance <= 0) {
            // This also keeps a whole of 0 out of the division below, since then no band has a
            // chance above 0.
            continue;
        }
        auto* bar = engine::ui::ProgressTimer::create(frame(kBandFrame));
        if (bar == nullptr) {
            return false;
        }
        // With punch 2, first weapon 1 and consumable 1 the ends are 0.5, 0.75 and 1, and
        // _bandAngles becomes 360, 180, 90, 0.
        const float end = start + static_cast<float>(band.chance) / static_cast<float>(whole);
        bar->setType(engine::ui::ProgressTimer::Type::RADIAL);
        bar->setColor(band.color);
        // Each bar is filled from the start of the circle to its own end, not just over its share.
        // Earlier bands lie on top, so 50, 75 and 100 percent show as one half and two quarters.
        bar->setPercentage(end * 100.0f);
        _wheel->addChild(bar, kTopBandZOrder - static_cast<int>(i));
        _bandAngles.push_back(static_cast<int>((1.0f - end) * 360.0f));
        _bandActions.push_back(band.action);
        if (band.action == _action) {
            // Aims at the middle of the band, counted backwards as the angles are: for the first
            // weapon above, 1440 + 360 * (1 - 0.625) = 1575, which is 135 after the full turns and
            // so lies between 180 and 90.
            _targetRotation = kSpinDegrees + 360.0f * (1.0f - (start + end) / 2.0f);
        }
        start = end;
    }
    return true;
}

void FightRoll::changeIcon(FightAction action) {
    if (_icon == nullptr) {
        return;
    }
    // The new sprite only lends its picture: its frame, or its texture when it has no frame.
    engine::Sprite* picture = ActionPopupBase::getActionIcon(_rooster, action);
    if (picture == nullptr) {
        return;
    }
    if (picture->getSpriteFrame() != nullptr) {
        _icon->setSpriteFrame(picture->getSpriteFrame());
    } else {
        _icon->setTexture(picture->getTexture());
    }
    _shownAction = action;
}

void FightRoll::update(float dt) {
    Node::update(dt);
    const float rotation = _wheel->getRotation();
    // Each call covers 1/32 of what is left, whatever dt is: from 0 towards 1575 the first step is
    // about 49 degrees, and the steps shrink from there.
    const float step = (_targetRotation - rotation) / kFightRollSlowDown;
    _wheel->setRotation(rotation + step);

    const int turned = (static_cast<int>(_wheel->getRotation()) % 360 + 360) % 360;
    // A band takes in its upper angle but not its lower one, so two neighbours cannot both match.
    // At exactly 0 none matches and the icon stays as it is.
    for (size_t i = 0; i + 1 < _bandAngles.size(); ++i) {
        const bool underPivot = _bandAngles[i] >= turned && turned > _bandAngles[i + 1];
        if (underPivot && _bandActions[i] != _shownAction) {
            changeIcon(_bandActions[i]);
        }
    }
    // A step below 0.6 means that less than 19.2 degrees were left. The wheel still creeps on
    // during the closing animation, because update keeps turning it. A wheel with a single band
    // has nothing to choose and counts as stopped at once.
    const bool stopped = std::abs(step) < kStoppedStep || _bandActions.size() == 1;
    if (stopped && _action != FightAction::Rage && !_finished) {
        _finished = true;
        startFinishAction();
    }
}

void FightRoll::startFinishAction() {
    if (_icon == nullptr) {
        return;
    }
    SoundManager::playSound(kSelectSound);
    // The captured reference keeps the roll alive until the action has called finish.
    _icon->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(
            engine::ScaleTo::create(kIconFinishTime, kIconFinishScale)),
        engine::CallFunc::create([roll = engine::RefPtr<FightRoll>(this)] { roll->finish(); })));
    // The endless wobble has to stop first, or it would go on turning the pivot against the return
    // to 0.
    _pivot->stopAllActions();
    _pivot->runAction(
        engine::EaseExponentialOut::create(engine::RotateTo::create(kPivotReturnTime, 0)));
}

void FightRoll::finish() {
    if (!_finishCallback) {
        return;
    }
    // The callback may drop the last other reference to the roll or set a new callback; this
    // reference and the copy keep both valid until removeFromParent has run.
    engine::RefPtr<FightRoll> keep(this);
    const FinishCallback callback = _finishCallback;
    callback();
    removeFromParent();
}

}  // namespace Galdora
