/*
 * Carries one rooster through an online fight: it picks an attack, plays it, and on impact hands
 * the action to the session for damage. One-shot animations go through setAnimation, which marks
 * the fighter busy; animationFinishedCallback ends that state, drops the current action and
 * applies what was put off meanwhile, such as a change of visibility or the losing animation.
 * _currentAction decides what an impact means: with one set it is an attack, without one an
 * ability.
 */
#include "game/fight/online/fighter.h"

#include <algorithm>

#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "game/core/data/outside_number.h"
#include "game/fight/online/fight_action_data.h"
#include "game/fight/online/fight_session.h"

namespace Galdora {

Fighter::Fighter() = default;

Fighter::~Fighter() {
    finalize();
}

bool Fighter::init(std::unique_ptr<RoosterData> rooster, int team, bool isLocal) {
    if (rooster == nullptr) {
        return false;
    }
    _rooster = std::move(rooster);
    _team = team;
    _isLocal = isLocal;
    _currentAction = nullptr;
    // The actions are built after the rooster, team and side are set, because each record is
    // initialised with this fighter.
    if (!initActions()) {
        return false;
    }
    _hitPoints = getTotalHitPoints();
    _skeleton = RoosterSkeleton::create(_rooster.get());
    if (!_skeleton) {
        return false;
    }
    // The drawing is reference-counted and may outlive the fighter, so the callback checks the
    // weak pointer before it uses this.
    _skeleton->setImpactCallback([alive = std::weak_ptr<int>(_lifetime), this](int impacts) {
        if (!alive.expired()) {
            impactEvent(impacts);
        }
    });
    return true;
}

void Fighter::finalize() {
    if (_skeleton) {
        _skeleton->setImpactCallback(nullptr);
    }
    _skeleton = nullptr;
    _shield = nullptr;
}

bool Fighter::initActions() {
    // _currentAction points into this map, so it is cleared along with it.
    _actions.clear();
    _currentAction = nullptr;
    for (int value = 0; value < kFightActionCount; ++value) {
        auto data = std::make_unique<FightActionData>();
        if (data->init(this, static_cast<FightAction>(value))) {
            _actions[static_cast<FightAction>(value)] = std::move(data);
        }
    }
    return !_actions.empty();
}

FightActionData* Fighter::getActionData(FightAction action) const {
    const auto found = _actions.find(action);
    return found == _actions.end() ? nullptr : found->second.get();
}

int Fighter::getTotalHitPoints() const {
    return _rooster ? _rooster->getRoosterTotalStat(RoosterStat::HP) : 0;
}

void Fighter::startFight() {
    setAnimation(0, kStartAnimation, false, true);
}

bool Fighter::setAnimation(int track, const std::string& name, bool loop, bool force,
                           std::function<void()> completed) {
    if (!_skeleton || (_animating && !force)) {
        return false;
    }
    engine::TrackEntry* entry = _skeleton->setAnimation(track, name, loop);
    if (entry == nullptr) {
        return false;
    }
    _animating = true;
    entry->setCompleteListener([alive = std::weak_ptr<int>(_lifetime), this,
                                completed = std::move(completed)](engine::TrackEntry*, int) {
        if (alive.expired()) {
            return;
        }
        // animationFinishedCallback clears _animating, so the value is read first: completed runs
        // just for a completion that found the fighter busy. It runs last, when the finished
        // action has been dropped, so it can begin the next move.
        const bool wasAnimating = _animating;
        animationFinishedCallback();
        if (wasAnimating && completed) {
            completed();
        }
    });
    return true;
}

FightAction Fighter::decideAction() const {
    int excluded = kNoExcludedAction;
    if (_fightSession != nullptr && _rooster != nullptr) {
        const int removed = _fightSession->getLocalRemovedWeaponAction();
        // Ids are compared whole: a removal recorded for another rooster never applies here.
        if (_fightSession->getLocalRemovedWeaponRoosterId() == _rooster->getId() &&
            (removed == 1 || removed == 2)) {
            excluded = removed;
        }
    }
    const auto usable = [&](FightAction action) {
        const FightActionData* data = getActionData(action);
        return data != nullptr && data->isValid() && data->hasItem();
    };
    // A usable Rage is returned before any draw, whatever the weights are and whichever weapon was
    // removed.
    if (usable(FightAction::Rage)) {
        return FightAction::Rage;
    }
    struct Slot {
        FightAction action;
        int end;
    };
    std::vector<Slot> slots;
    // Weights come from the item records: summed in 64 bits and the spans held to the draw's
    // int range, so that huge weights cannot overflow.
    int64_t sum = 0;
    for (int value = 0; value < kFightActionCount; ++value) {
        const auto action = static_cast<FightAction>(value);
        if (value == excluded || !usable(action)) {
            continue;
        }
        const int weight = getActionData(action)->getItemValue();
        if (weight <= 0) {
            continue;
        }
        // Each slot ends at the running sum. Weights 10, 30 and 60 give the ends 10, 40 and 100
        // and a draw from 0 to 99; a draw of 35 is not below 10 but is below 40, so the second
        // action is taken. Weights of 0 or less were skipped, as they would make empty or backward
        // slots.
        sum += weight;
        slots.push_back({action, OutsideNumber::clamp<int>(sum)});
    }
    if (sum <= 0) {
        return FightAction::Punch;
    }
    const int drawn = engine::Random::uniformInt(0, OutsideNumber::clamp<int>(sum - 1));
    for (const Slot& slot : slots) {
        if (drawn < slot.end) {
            return slot.action;
        }
    }
    return FightAction::Punch;
}

void Fighter::doAction(FightActionData* data) {
    if (data == nullptr) {
        return;
    }
    // Set before an impact can arrive: impactEvent would otherwise take the attack for an ability.
    _currentAction = data;
    data->calculateAction();
    if (_skeleton) {
        _skeleton->setLocalZOrder(kAttackerZOrder);
    }
    Fighter* target = data->getTarget();
    if (target != nullptr && target->getSkeleton() != nullptr) {
        target->getSkeleton()->setLocalZOrder(kTargetZOrder);
    }
    const std::string animation = data->getActionAttackAnimation();
    if (_skeleton && !animation.empty()) {
        // Once the animation starts, the impact comes later through the callback set in init, so
        // the direct call below is skipped.
        _skeleton->attackNumber = data->getActionWeaponNumber();
        if (setAnimation(0, animation, false, true)) {
            return;
        }
    }
    // An attack that cannot be drawn still lands, as one hit, on both phones alike.
    impactEvent(1);
}

void Fighter::hitAction(FightActionData* data) {
    if (data == nullptr) {
        return;
    }
    const std::string animation = data->getActionHitAnimation();
    if (!animation.empty()) {
        setAnimation(0, animation, false, true);
    }
}

void Fighter::impactEvent(int impacts) {
    if (_currentAction == nullptr) {
        // The impact of an ability animation.
        if (_fightSession != nullptr) {
            _fightSession->abilityImpact(this);
        }
        return;
    }
    _currentAction->setHitCount(impacts == 0 ? 1 : impacts);
    if (_fightSession != nullptr) {
        _fightSession->inflictDamage(_currentAction);
    }
}

void Fighter::decreaseHitpoint(int amount) {
    // A hit of 50 on 30 points takes just 30. wasAlive lets die run on the hit that brings the
    // points to 0 and not on later ones.
    const bool wasAlive = _hitPoints > 0;
    // A negative damage heals nobody.
    _hitPoints -= std::max(0, std::min(amount, _hitPoints));
    if (_hitPoints <= 0) {
        _hitPoints = 0;
        if (wasAlive) {
            die();
        }
    }
}

void Fighter::increaseHitpoint(int amount) {
    // Never above the total, and a negative heal is none.
    const int64_t healed = int64_t{_hitPoints} + std::max(amount, 0);
    // The sum is made in 64 bits, so a huge heal cannot overflow before it is cut: 90 of 100
    // points plus 25 gives 100.
    _hitPoints = static_cast<int>(std::min<int64_t>(healed, getTotalHitPoints()));
}

// The share is a fraction of the total, not of the points left: 0.25 of 130 is 32.5 and heals 32.
void Fighter::increaseHitpointPercent(float share) {
    increaseHitpoint(OutsideNumber::clampDouble<int>(static_cast<double>(
        static_cast<float>(getTotalHitPoints()) * OutsideNumber::clampFloat(share))));
}

void Fighter::decreaseHitpointPercent(float share) {
    decreaseHitpoint(OutsideNumber::clampDouble<int>(static_cast<double>(
        static_cast<float>(getTotalHitPoints()) * OutsideNumber::clampFloat(share))));
}

void Fighter::die() {
    // A busy fighter finishes its animation first; animationFinishedCallback then calls this
    // again, because _loseShown is still false.
    if (_animating) {
        return;
    }
    setAnimation(0, kLoseAnimation, false, false);
    _loseShown = true;
}

engine::Vec2 Fighter::getPosition() const {
    return _skeleton ? _skeleton->getPosition() : engine::Vec2();
}

void Fighter::setFighterActive(bool active) {
    _active = active;
    if (_skeleton && !_animating) {
        _skeleton->setVisible(active);
    }
}

void Fighter::setShieldAnimation(bool on) {
    if (!on) {
        // The shield is hidden rather than destroyed, so a later call can show the same one again.
        if (_shield) {
            _shield->clearTrack(0);
            _shield->setVisible(false);
        }
        return;
    }
    if (!_skeleton) {
        return;
    }
    if (!_shield) {
        const float scale = 1.0f / engine::Director::getInstance()->getContentScaleFactor();
        _shield =
            engine::SkeletonAnimation::createWithJsonFile(kShieldSkeleton, kShieldAtlas, scale);
        if (!_shield) {
            return;
        }
        _shield->setScale(kShieldScale);
        _shield->setPosition(engine::Vec2(kShieldX, kShieldY));
        _skeleton->addChild(_shield.get(), 0);
    }
    _shield->setVisible(true);
    _shield->setAnimation(0, kShieldAnimation, true);
}

void Fighter::setDefenseAnimation(const std::string& name) {
    setAnimation(0, name, false, true);
    if (_skeleton) {
        _skeleton->addAnimation(0, kIdleAnimation, true);
    }
}

void Fighter::animationFinishedCallback() {
    if (!_animating) {
        return;
    }
    _animating = false;
    if (getFighterAlive() && _skeleton) {
        // Idle goes straight to the drawing and not through setAnimation, which would mark the
        // fighter busy again.
        _skeleton->setAnimation(0, kIdleAnimation, true);
    }
    if (_currentAction != nullptr) {
        _currentAction->reset();
        _currentAction = nullptr;
    }
    if (_skeleton) {
        _skeleton->setVisible(_active);
    }
    // Picks up a death that came during the animation: _animating is already false here, so die
    // can play. After the losing animation itself, _loseShown prevents a repeat.
    if (!getFighterAlive() && !_loseShown) {
        die();
    }
}

}  // namespace Galdora
