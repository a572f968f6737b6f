#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/runtime/main_thread_queue.h"

namespace engine {

// Repeat count meaning "without end".
inline constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

// Per-frame updates, keyed interval timers and the main-thread queue.
//
// Targets are opaque pointers (a node, a singleton, any object); a target's updates and timers
// can be paused together. Scheduling a key that already exists on the same target replaces the
// old timer (its elapsed time starts again), it never adds a second one.
//
// Timer rule: a timer fires at most once per frame. When a frame is longer than the interval,
// the timer fires once and carries the remainder (elapsed modulo interval) into the next
// frame, so its phase is kept but missed firings are not replayed. The callback's argument is
// the time since the timer last fired (or since it was scheduled). An interval of 0 fires every
// frame. A timer with a delay first fires once the delay has passed, then every interval.
// `repeat` counts the firings after the first: 0 fires once, REPEAT_FOREVER never stops.
//
// Only performOnMainThread may be called from other threads.
class Scheduler {
  public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();

    // Per-frame update; lower priority runs first, equal priorities in order of scheduling.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback update);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    void schedule(Callback callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused,
                  const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0, paused, key);
    }
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Scales dt for timers, updates, actions and animations; 0 freezes them.
    void setTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return _timeScale; }

    // Thread-safe: queues work for the start of the next frame.
    void performOnMainThread(std::function<void()> work) {
        _mainThreadQueue->post(std::move(work));
    }
    // Runs the work queued so far (work queued while running waits for the next frame).
    void runMainThreadQueue() { _mainThreadQueue->run(); }
    // The queue as worker threads hold it: it stays valid after the scheduler is gone, and
    // work posted then is dropped.
    const std::shared_ptr<MainThreadQueue>& getMainThreadQueue() const { return _mainThreadQueue; }

    // One frame of updates then timers with an already scaled dt.
    void update(float dt);

  private:
    struct UpdateEntry;
    struct Timer;

    void compact();

    std::vector<std::shared_ptr<UpdateEntry>> _updates;
    std::unordered_map<const void*, std::shared_ptr<UpdateEntry>> _updateByTarget;
    std::vector<std::shared_ptr<Timer>> _timers;
    std::unordered_map<const void*, std::vector<std::shared_ptr<Timer>>> _timersByTarget;
    std::unordered_set<const void*> _pausedTargets;
    uint64_t _nextOrder = 0;
    bool _needsCompaction = false;
    bool _updatesUnsorted = false;
    float _timeScale = 1.0f;

    std::shared_ptr<MainThreadQueue> _mainThreadQueue = std::make_shared<MainThreadQueue>();
};

}  // namespace engine
