#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

class MainThreadQueue;

// Replaces files on a worker thread of its own, one after the other in the order asked, each
// atomically as FileUtils writes them (a temporary file, synced, then renamed), so that the
// main thread does not wait for the disk. A write may compute a digest of the bytes written,
// on the worker too. Each write's completion runs once, on the main thread: at the start of a
// frame after the write ended (through the main-thread queue), or inside waitForWrites,
// whichever comes first. The destructor waits for every queued write and runs their
// completions, so nothing asked for is lost when the writer goes.
class BackgroundFileWriter {
  public:
    // Runs on the worker over the bytes written; its result is handed to the completion.
    using Digest = std::function<std::string(std::string_view written)>;
    // `digest` is empty when the write failed or no digest was asked for.
    using Completion = std::function<void(bool written, const std::string& digest)>;

    explicit BackgroundFileWriter(std::shared_ptr<MainThreadQueue> mainThread);
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Main thread. `contents` is moved to the worker.
    void write(std::string fullPath, std::string contents, Digest digest, Completion done);
    // Main thread: blocks until every queued write ended, then runs the completions not run
    // yet, in the order the writes were asked.
    void waitForWrites();

  private:
    struct State;
    std::shared_ptr<State> _state;
    std::thread _worker;
};

}  // namespace engine
