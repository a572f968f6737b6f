/*
 * Starting records the target, stepping an interval turns elapsed seconds into a progress for
 * update(), and an instant action passes 1 and is then done.
 */
#include "engine/actions/action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

void Action::stop() {
    _target = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    _duration = std::max(0.0f, duration);
    _elapsed = 0;
    _started = false;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _started = false;
}

bool ActionInterval::isDone() const {
    // Without _started, an action of zero duration would count as done before its first step,
    // since 0 >= 0 holds.
    return _started && _elapsed >= _duration;
}

void ActionInterval::step(float dt) {
    _started = true;
    _elapsed += dt;
    // With duration 2, an elapsed 0.5 gives 0.25 and an elapsed 3 is clamped to 1; a zero duration
    // skips the division.
    float t = _duration > 0 ? std::clamp(_elapsed / _duration, 0.0f, 1.0f) : 1.0f;
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1);
}

}  // namespace engine
