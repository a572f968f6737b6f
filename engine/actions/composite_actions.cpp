/*
 * Runs actions inside other actions by working out how far each inner one should be. In Sequence,
 * Spawn and Repeat, step() and update() both hand advance() a time in seconds, and advance()
 * updates or finishes the inner actions which that time has reached. finish() reports false when
 * the composite lost its target on the way, and the caller must then return at once. RepeatForever
 * stands apart: it has no duration of its own, passes dt straight to its inner action and restarts
 * it whenever it is done.
 */
#include "engine/actions/composite_actions.h"

#include <algorithm>

#include "engine/actions/interval_actions.h"

namespace engine {

// ---- CompositeAction ------------------------------------------------------------------------

void CompositeAction::step(float dt) {
    _started = true;
    _elapsed += dt;
    // The flag makes advance() end every inner action on the last step, even if rounding puts an
    // inner end slightly above the total duration.
    const bool finished = _elapsed >= _duration;
    advance(finished ? _duration : _elapsed, finished);
}

void CompositeAction::update(float t) {
    // Used when another action drives this one, such as an enclosing Sequence or an ease. With a
    // duration of 4, t = 0.25 becomes 1 second; _elapsed is not touched.
    advance(t * _duration, t >= 1);
}

bool CompositeAction::finish(FiniteTimeAction* action) {
    action->update(1);
    // Both update() and stop() can lead to the composite being stopped, so the target is checked
    // after each. If it is gone here, the composite's own stop() has already stopped this inner
    // action, and a second stop() must not follow.
    if (stopped()) {
        return false;
    }
    action->stop();
    return !stopped();
}

namespace {

// Copies the actions into holders; false when one is null.
bool holdAll(const std::vector<FiniteTimeAction*>& actions,
             std::vector<RefPtr<FiniteTimeAction>>& holders) {
    // An empty list passes this check; the composite then has zero duration and is done after its
    // first step.
    if (std::ranges::find(actions, nullptr) != actions.end()) {
        return false;
    }
    holders.assign(actions.begin(), actions.end());
    return true;
}

std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> result;
    result.reserve(actions.size());
    for (const auto& action : actions) {
        result.push_back(action->clone());
    }
    return result;
}

}  // namespace

// ---- Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createRef(new Sequence(), [&](Sequence* s) {
        if (!holdAll(actions, s->_actions)) {
            return false;
        }
        // Running total of the durations: 1, 0 and 2 give the ends 1, 1 and 3, so an instant
        // action shares its end with the action before it.
        float end = 0;
        for (const auto& action : s->_actions) {
            end += action->getDuration();
            s->_ends.push_back(end);
        }
        s->initWithDuration(end);
        return true;
    });
}

Sequence* Sequence::clone() const {
    return create(clones(_actions));
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        if (!action) {
            return nullptr;
        }
        reversed.push_back(action);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    if (_currentStarted && _current < _actions.size()) {
        // Cleared before the inner stop(), so that if this leads back here the inner action is not
        // stopped twice.
        _currentStarted = false;
        _actions[_current]->stop();
    }
    CompositeAction::stop();
}

void Sequence::advance(float time, bool finished) {
    // One call may pass several actions. With ends 1, 1 and 3, a first call at time 1.5 finishes
    // two actions and updates the third at (1.5 - 1) / 2 = 0.25.
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current].get();
        if (!_currentStarted) {
            // Started only when its turn comes, so it can pick up the state that the previous
            // action left on the target.
            action->startWithTarget(_target);
            _currentStarted = true;
        }
        if (finished || time >= _ends[_current]) {
            if (!finish(action)) {
                return;
            }
            _currentStarted = false;
            ++_current;
            continue;
        }
        const float begin = _current == 0 ? 0 : _ends[_current - 1];
        const float duration = action->getDuration();
        // The guard avoids a division by zero when the time is still before an instant action's
        // end, for instance when an easing curve yields a negative t.
        action->update(duration > 0 ? (time - begin) / duration : 0);
        return;
    }
}

// ---- Spawn ----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createRef(new Spawn(), [&](Spawn* s) {
        if (!holdAll(actions, s->_actions)) {
            return false;
        }
        float duration = 0;
        for (const auto& action : s->_actions) {
            duration = std::max(duration, action->getDuration());
        }
        s->initWithDuration(duration);
        s->_finished.assign(actions.size(), false);
        return true;
    });
}

Spawn* Spawn::clone() const {
    return create(clones(_actions));
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : _actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) {
            return nullptr;
        }
        // With durations 1 and 3, the shorter action waits 2 seconds and then runs back for 1.
        // This mirrors the forward run, where it was idle for the last 2 seconds.
        const float wait = _duration - action->getDuration();
        reversed.push_back(wait > 0 ? Sequence::create(DelayTime::create(wait), back) : back);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // Unlike in Sequence, all inner actions start before any of them is updated, so none starts
    // from another's progress.
    for (const auto& action : _actions) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        // Actions that ended early were already stopped by finish(). The flag is set before stop()
        // so that a nested call skips this one.
        if (!_finished[i]) {
            _finished[i] = true;
            _actions[i]->stop();
        }
    }
    CompositeAction::stop();
}

void Spawn::advance(float time, bool finished) {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = _actions[i].get();
        const float duration = action->getDuration();
        if (finished || time >= duration) {
            if (!finish(action)) {
                return;
            }
            _finished[i] = true;
            continue;
        }
        action->update(time / duration);
        // If the update stopped this composite, its stop() has dealt with the remaining actions as
        // well, and going on would update them without a target.
        if (stopped()) {
            return;
        }
    }
}

// ---- Repeat ---------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createRef(new Repeat(), [&](Repeat* r) {
        if (!action) {
            return false;
        }
        r->_inner = action;
        r->_times = times;
        // Three rounds of 0.5 seconds last 1.5. With times at 0 the duration is 0 and advance()
        // never starts the inner action.
        r->initWithDuration(action->getDuration() * static_cast<float>(times));
        return true;
    });
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    _completed = 0;
    _innerStarted = false;
}

void Repeat::stop() {
    if (_innerStarted) {
        _innerStarted = false;
        _inner->stop();
    }
    CompositeAction::stop();
}

void Repeat::advance(float time, bool finished) {
    const float duration = _inner->getDuration();
    // With rounds of 0.5 seconds, a first call at time 1.2 finishes two rounds and updates the
    // third at (1.2 - 1) / 0.5 = 0.4. Rounds of no length all run within one call.
    while (_completed < _times) {
        if (!_innerStarted) {
            _inner->startWithTarget(_target);
            _innerStarted = true;
        }
        const float begin = duration * static_cast<float>(_completed);
        if (finished || time >= begin + duration) {
            if (!finish(_inner.get())) {
                return;
            }
            _innerStarted = false;
            ++_completed;
            continue;
        }
        _inner->update(duration > 0 ? (time - begin) / duration : 0);
        return;
    }
}

// ---- RepeatForever --------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createRef(new RepeatForever(), [&](RepeatForever* r) {
        r->_inner = action;
        return action != nullptr;
    });
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    _inner->step(dt);
    // The inner step may have stopped this action, which clears _target; no new round may start
    // then.
    while (_target && _inner->isDone()) {
        // Read before the restart, which sets the elapsed time back to 0. A round of 0.5 seconds
        // stepped by 1.2 leaves 0.7, the next one leaves 0.2, and the third stays at 0.2.
        const float over = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        if (!_target) {
            return;
        }
        _inner->startWithTarget(_target);
        // A round of no length is done after every step, so looping on would never end; the
        // restarted round waits for the next step().
        if (_inner->getDuration() <= 0) {
            return;
        }
        _inner->step(over);
    }
}

}  // namespace engine
