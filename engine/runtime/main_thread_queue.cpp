/*
 * Any thread posts work under the mutex, and run() takes the whole batch out in one swap and
 * executes it unlocked, so a job may itself post or close. A job posted by a running job lands in
 * the emptied deque and waits for the next run().
 */
#include "engine/runtime/main_thread_queue.h"

#include <utility>

namespace engine {

bool MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    if (_closed) {
        return false;
    }
    _work.push_back(std::move(work));
    _pending.store(true, std::memory_order_release);
    _posted.notify_all();
    return true;
}

void MainThreadQueue::run() {
    if (!_pending.load(std::memory_order_acquire)) {
        return;
    }
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(_mutex);
        work.swap(_work);
        // Cleared under the same lock as the swap; cleared later, it could erase the mark of a
        // post made in between.
        _pending.store(false, std::memory_order_relaxed);
    }
    for (auto& job : work) {
        job();
    }
}

void MainThreadQueue::close() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        _closed = true;
        dropped.swap(_work);
    }
    // Freed outside the lock: what the work holds may post in its destructor.
}

bool MainThreadQueue::waitForWork(std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    return _posted.wait_for(lock, timeout, [this] { return !_work.empty(); });
}

}  // namespace engine
