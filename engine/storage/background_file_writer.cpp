/*
 * Hands file writes to one worker thread and brings their results back to the main thread. A job
 * goes from the queue to the worker, which writes it outside the lock and leaves a result in the
 * finished list; runFinished empties that list from a posted task or from waitForWrites. A single
 * mutex guards the two lists and both flags.
 */
#include "engine/storage/background_file_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "engine/runtime/main_thread_queue.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/storage_warning.h"

namespace engine {

struct BackgroundFileWriter::State {
    struct Job {
        std::string path;
        std::string contents;
        Digest digest;
        Completion done;
    };
    struct Finished {
        Completion done;
        bool written;
        std::string digest;
    };

    std::shared_ptr<MainThreadQueue> mainThread;
    std::mutex mutex;
    // Serves two kinds of waiter, the worker wanting a job and waitForWrites wanting idleness,
    // hence notify_all throughout.
    std::condition_variable changed;
    std::deque<Job> queued;
    std::deque<Finished> finished;
    // True while a job is in neither list; without it an empty queue would pass for finished work.
    bool writing = false;
    bool stopping = false;

    // The worker's loop; `self` is the state as the main-thread queue may hold it.
    void work(const std::weak_ptr<State>& self);
    // Main thread: the completions of the writes that ended, each once.
    void runFinished();
};

void BackgroundFileWriter::State::work(const std::weak_ptr<State>& self) {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || !queued.empty(); });
        // Reached with an empty queue only when stopping, so jobs still queued are written before
        // the thread ends.
        if (queued.empty()) {
            return;
        }
        Job job = std::move(queued.front());
        queued.pop_front();
        writing = true;
        lock.unlock();
        Finished result{std::move(job.done), FileUtils::replaceFile(job.contents, job.path), {}};
        if (result.written && job.digest) {
            // An exception leaving the thread would end the process. The file is already in place,
            // so the write still counts as done, with an empty digest.
            try {
                result.digest = job.digest(job.contents);
            } catch (...) {
                result.digest.clear();
            }
        }
        job = Job{};  // the contents go before the next write starts
        lock.lock();
        // Stored under the same lock that clears the flag, so a waiter that sees the worker idle
        // also finds the result.
        finished.push_back(std::move(result));
        writing = false;
        changed.notify_all();
        lock.unlock();
        // The completion itself stays in `finished`: a waitForWrites may run it first.
        if (mainThread) {
            // The task holds the state weakly, so one that runs after the writer is gone does
            // nothing.
            mainThread->post([self] {
                if (auto state = self.lock()) {
                    state->runFinished();
                }
            });
        }
        lock.lock();
    }
}

void BackgroundFileWriter::State::runFinished() {
    for (;;) {
        Finished next;
        {
            // Held just to take one entry: a completion may call write, which locks the same
            // mutex.
            std::lock_guard lock(mutex);
            if (finished.empty()) {
                return;
            }
            next = std::move(finished.front());
            finished.pop_front();
        }
        if (!next.written) {
            storageWarning("a file write failed and was abandoned");
        }
        if (next.done) {
            next.done(next.written, next.digest);
        }
    }
}

BackgroundFileWriter::BackgroundFileWriter(std::shared_ptr<MainThreadQueue> mainThread)
    : _state(std::make_shared<State>()) {
    // Set before the thread starts, since the worker reads it without the lock.
    _state->mainThread = std::move(mainThread);
    _worker = std::thread(
        [state = _state.get(), self = std::weak_ptr<State>(_state)] { state->work(self); });
}

BackgroundFileWriter::~BackgroundFileWriter() {
    waitForWrites();
    {
        // Changed under the lock, so the worker cannot miss it between testing its condition and
        // going to sleep. The join keeps the state alive for the raw pointer the worker uses.
        std::lock_guard lock(_state->mutex);
        _state->stopping = true;
    }
    _state->changed.notify_all();
    _worker.join();
}

void BackgroundFileWriter::write(std::string fullPath, std::string contents, Digest digest,
                                 Completion done) {
    {
        std::lock_guard lock(_state->mutex);
        _state->queued.push_back(
            {std::move(fullPath), std::move(contents), std::move(digest), std::move(done)});
    }
    _state->changed.notify_all();
}

void BackgroundFileWriter::waitForWrites() {
    {
        std::unique_lock lock(_state->mutex);
        _state->changed.wait(lock, [this] { return _state->queued.empty() && !_state->writing; });
    }
    _state->runFinished();
}

}  // namespace engine
