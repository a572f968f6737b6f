#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// Work handed to the main thread from any thread, run at the start of a frame. Worker threads
// hold the queue through a shared handle (Scheduler::getMainThreadQueue) rather than the
// scheduler itself: when the scheduler goes, it closes the queue, and work posted after that
// is dropped, so a worker may finish after the director was destroyed.
class MainThreadQueue {
  public:
    // Thread-safe. Queues work for the next run; once closed the work is dropped (and false).
    bool post(std::function<void()> work);
    // Main thread: runs the work queued so far (work queued while running waits for the next).
    void run();
    // Drops the queued work; later posts are dropped too.
    void close();
    // Waits until work is queued, at most `timeout`; whether some is. A frame loop that runs on
    // a virtual clock waits here for a reply instead of running frames that wait for it.
    bool waitForWork(std::chrono::milliseconds timeout);

  private:
    std::mutex _mutex;
    std::condition_variable _posted;
    std::deque<std::function<void()>> _work;
    // Whether _work may hold something: a frame with nothing queued does not take the lock,
    // so a busy frame loop does not slow down the threads that post.
    std::atomic<bool> _pending = false;
    bool _closed = false;
};

}  // namespace engine
