/*
 * Keeps per-frame updates and keyed timers in two flat lists that update() walks in order, with
 * per-target maps beside them for lookup and removal. Unscheduling drops the map entry at once but
 * only marks the list entry dead; compact() erases it before or after the walk, so indices stay
 * stable while callbacks change the schedule. Pausing is a separate set of targets checked just
 * before each call, and it covers a target's update and timers alike.
 */
#include "engine/runtime/scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTimerTolerance = 1e-4f;
}

struct Scheduler::UpdateEntry {
    const void* target;
    int priority;
    uint64_t order;
    Callback callback;
    bool alive = true;
};

// `elapsed` is the phase within the current delay or interval and keeps the remainder after a
// firing, while `sinceLastFire` restarts at 0 and becomes the callback's argument.
struct Scheduler::Timer {
    const void* target;
    std::string key;
    float interval;
    unsigned repeat;
    float delay;
    Callback callback;
    float elapsed = 0;
    float sinceLastFire = 0;
    unsigned timesFired = 0;
    bool delayPassed = false;
    bool alive = true;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Worker threads may still hold the queue, so it is closed here rather than relied on to be
    // destroyed.
    _mainThreadQueue->close();
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback update) {
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>(
        UpdateEntry{target, priority, _nextOrder++, std::move(update)});
    // Appending keeps the list sorted unless the new priority is below the last one: after 0 and
    // 5, adding 2 requests a sort at the next update().
    if (!_updates.empty() && _updates.back()->priority > priority) {
        _updatesUnsorted = true;
    }
    _updates.push_back(entry);
    _updateByTarget[target] = entry;
    // Only adds a pause; passing false does not resume a target that is already paused.
    if (paused) {
        _pausedTargets.insert(target);
    }
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = _updateByTarget.find(target);
    if (it == _updateByTarget.end()) {
        return;
    }
    it->second->alive = false;
    // Releases what the callback captured now instead of at the next compaction. update() runs its
    // own copy, so a callback may unschedule itself.
    it->second->callback = nullptr;
    _updateByTarget.erase(it);
    _needsCompaction = true;
}

bool Scheduler::hasUpdate(const void* target) const {
    return _updateByTarget.count(target) > 0;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    unschedule(key, target);
    auto timer = std::make_shared<Timer>(Timer{target, key, std::max(0.0f, interval), repeat,
                                               std::max(0.0f, delay), std::move(callback)});
    // Without a delay the first firing waits for a full interval.
    timer->delayPassed = timer->delay <= 0;
    _timers.push_back(timer);
    _timersByTarget[target].push_back(timer);
    if (paused) {
        _pausedTargets.insert(target);
    }
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = _timersByTarget.find(target);
    if (it == _timersByTarget.end()) {
        return;
    }
    auto& list = it->second;
    for (auto t = list.begin(); t != list.end(); ++t) {
        if ((*t)->key == key) {
            (*t)->alive = false;
            (*t)->callback = nullptr;
            list.erase(t);
            _needsCompaction = true;
            break;
        }
    }
    if (list.empty()) {
        _timersByTarget.erase(it);
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    auto it = _timersByTarget.find(target);
    if (it == _timersByTarget.end()) {
        return false;
    }
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& t) { return t->key == key; });
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    auto it = _timersByTarget.find(target);
    if (it != _timersByTarget.end()) {
        for (auto& t : it->second) {
            t->alive = false;
            t->callback = nullptr;
        }
        _timersByTarget.erase(it);
        _needsCompaction = true;
    }
    // The pause goes too, so a later schedule for the same pointer starts unpaused unless it asks
    // otherwise.
    _pausedTargets.erase(target);
}

void Scheduler::unscheduleAll() {
    for (auto& e : _updates) {
        e->alive = false;
        e->callback = nullptr;
    }
    for (auto& t : _timers) {
        t->alive = false;
        t->callback = nullptr;
    }
    _updateByTarget.clear();
    _timersByTarget.clear();
    _pausedTargets.clear();
    _needsCompaction = true;
}

void Scheduler::pauseTarget(const void* target) {
    _pausedTargets.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    _pausedTargets.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return _pausedTargets.count(target) > 0;
}

void Scheduler::compact() {
    if (!_needsCompaction) {
        return;
    }
    std::erase_if(_updates, [](const auto& e) { return !e->alive; });
    std::erase_if(_timers, [](const auto& t) { return !t->alive; });
    _needsCompaction = false;
}

void Scheduler::update(float dt) {
    compact();
    if (_updatesUnsorted) {
        std::stable_sort(_updates.begin(), _updates.end(), [](const auto& a, const auto& b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
        _updatesUnsorted = false;
    }

    // Work on snapshots: callbacks may schedule and unschedule freely. Entries added during
    // this frame start in the next one.
    const size_t updateCount = _updates.size();
    // The second bound matters if a callback calls update() itself, since the nested call compacts
    // the list and may shorten it.
    for (size_t i = 0; i < updateCount && i < _updates.size(); ++i) {
        std::shared_ptr<UpdateEntry> entry = _updates[i];
        if (entry->alive && !_pausedTargets.count(entry->target)) {
            Callback cb = entry->callback;
            cb(dt);
        }
    }

    const size_t timerCount = _timers.size();
    for (size_t i = 0; i < timerCount && i < _timers.size(); ++i) {
        std::shared_ptr<Timer> timer = _timers[i];
        if (!timer->alive || _pausedTargets.count(timer->target)) {
            continue;
        }
        // Reached only by live, unpaused timers, so time spent paused counts neither towards the
        // next firing nor in the callback's argument.
        timer->elapsed += dt;
        timer->sinceLastFire += dt;
        const float due = timer->delayPassed ? timer->interval : timer->delay;
        // Tolerance so that 60 frames of 1/60 s make one second despite float rounding.
        if (timer->elapsed + kTimerTolerance < due) {
            continue;
        }
        timer->delayPassed = true;
        const float remainder = std::max(0.0f, timer->elapsed - due);
        // With an interval of 0.5 and 1.25 elapsed, the remainder 0.75 becomes 0.25: one firing,
        // and the next is due 0.25 later. Interval 0 is handled apart because fmod by zero gives
        // NaN.
        timer->elapsed = timer->interval > 0 ? std::fmod(remainder, timer->interval) : 0;
        const float sinceLast = timer->sinceLastFire;
        timer->sinceLastFire = 0;
        // timesFired does not yet include this firing: with repeat 2 it reads 0, 1, 2, so the
        // third firing is the last.
        const bool last = timer->repeat != REPEAT_FOREVER && timer->timesFired >= timer->repeat;
        ++timer->timesFired;
        Callback cb = timer->callback;  // the callback may unschedule or replace this timer
        if (last) {
            // Removed before the call, so a callback that schedules the same key again keeps its
            // new timer. The local shared_ptr keeps the key and target valid meanwhile.
            unschedule(timer->key, timer->target);
        }
        cb(sinceLast);
    }
    compact();
}

}  // namespace engine
