// Files written on the writer's worker: whole and in order on disk, the digest taken over the
// bytes written, and each completion run once on the main thread, whether a frame's queue or a
// wait gets to it first.
#include "engine/storage/background_file_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/main_thread_queue.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/storage_warning.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::BackgroundFileWriter;

// What one completion callback was given. Entries are appended as the callbacks run, so an index
// in the list also tells the order of completion.
struct Completed {
    std::string name;
    bool written;
    std::string digest;
};

class BackgroundFileWriterTest : public testing::Test {
  protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to clear it before the fixture goes; a
        // later warning would otherwise reach a destroyed vector.
        engine::setStorageWarningSink([this](const std::string& message) {
            warnings.push_back(message);
        });
    }
    void TearDown() override { engine::setStorageWarningSink(nullptr); }

    std::string path(const std::string& name) const { return (dir.path() / name).string(); }
    std::string read(const std::string& name) const {
        return engine::FileUtils::getInstance()->getStringFromFile(path(name));
    }
    // A write of `name` whose digest is the bytes' size and whose completion is recorded.
    void write(BackgroundFileWriter& writer, const std::string& name, std::string contents) {
        // The digest function gets the written bytes and returns their count as text, which makes
        // the expected digest easy to work out: "text" would give "4".
        writer.write(
            path(name), std::move(contents),
            [](std::string_view written) { return std::to_string(written.size()); },
            [this, name](bool written, const std::string& digest) {
                // No lock guards the list, because completions run on the thread that calls run()
                // or waitForWrites(), here the test's own.
                completed.push_back({name, written, digest});
            });
    }

    testing_support::TempDir dir;
    // The queue is shared with the writer and outlives it. Each test makes its writer as a local,
    // so the writer goes before the queue, the list and the directory that its completions and
    // writes use.
    std::shared_ptr<engine::MainThreadQueue> queue = std::make_shared<engine::MainThreadQueue>();
    std::vector<Completed> completed;
    std::vector<std::string> warnings;
};

TEST_F(BackgroundFileWriterTest, WritesInOrderAndCompletesEachOnceOnTheMainThread) {
    BackgroundFileWriter writer(queue);
    write(writer, "a.json", "first");
    write(writer, "a.json", "second, longer");
    write(writer, "b.json", std::string(1 << 20, 'x'));
    // Returns when all three writes have ended and their completions have run, so the checks below
    // need no frame.
    writer.waitForWrites();
    ASSERT_EQ(completed.size(), 3u);
    EXPECT_EQ(completed[0].name, "a.json");
    // "first" has 5 bytes and "second, longer" has 14. The two digests differ although both writes
    // name the same file, so each belongs to its own write.
    EXPECT_EQ(completed[0].digest, "5");
    EXPECT_EQ(completed[1].digest, "14");
    EXPECT_EQ(completed[2].digest, std::to_string(1 << 20));
    EXPECT_EQ(read("a.json"), "second, longer") << "the later write of a file wins";
    EXPECT_EQ(read("b.json").size(), size_t(1) << 20);
    // The frames after the wait find nothing left to complete.
    queue->run();
    EXPECT_EQ(completed.size(), 3u);
    // Whole files only: no temporary file stays beside them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no set order, so the names are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.json", "b.json"}));
}

TEST_F(BackgroundFileWriterTest, AFrameRunsTheCompletionOnceTheWriteEnded) {
    BackgroundFileWriter writer(queue);
    write(writer, "c.json", "text");
    EXPECT_TRUE(completed.empty()) << "never inside the call that asked";
    // The deadline turns a completion that never comes into a failed assertion after 20 seconds
    // instead of a test that hangs.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (completed.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The completion can only run inside this call, on this thread; the sleep before it gives
        // the worker time to finish.
        queue->run();
    }
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_TRUE(completed[0].written);
    EXPECT_EQ(read("c.json"), "text") << "the file is whole before its completion runs";
    writer.waitForWrites();
    EXPECT_EQ(completed.size(), 1u) << "a completion runs once";
}

TEST_F(BackgroundFileWriterTest, AFailedWriteLeavesTheOldFileAndSaysSo) {
    // The directory occupies the name of the second write, and the folder of the third does not
    // exist. Both must fail while the first, queued ahead of them, succeeds.
    fs::create_directory(dir.path() / "taken");
    BackgroundFileWriter writer(queue);
    write(writer, "kept.json", "old");
    write(writer, "taken", "a directory is not replaced");
    write(writer, "missing/d.json", "no such folder");
    writer.waitForWrites();
    ASSERT_EQ(completed.size(), 3u);
    EXPECT_TRUE(completed[0].written);
    for (size_t i : {1u, 2u}) {
        SCOPED_TRACE(completed[i].name);
        EXPECT_FALSE(completed[i].written);
        EXPECT_EQ(completed[i].digest, "") << "no digest of bytes that were not written";
    }
    EXPECT_TRUE(fs::is_directory(dir.path() / "taken"));
    // One warning for each failed write and none for the one that succeeded.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(BackgroundFileWriterTest, TheWriterGoesOnlyAfterEveryQueuedWrite) {
    {
        // The inner scope ends the writer's life with writes possibly still queued. Nothing here
        // waits or runs the queue, so the 20 completions counted below must come from its
        // destructor.
        BackgroundFileWriter writer(queue);
        for (int i = 0; i < 20; ++i) {
            // Each file gets a letter of its own, from 'a' for 0 to 't' for 19, so contents that
            // landed in the wrong file would show.
            write(writer, "f" + std::to_string(i), std::string(4096, char('a' + i)));
        }
    }
    ASSERT_EQ(completed.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(read("f" + std::to_string(i)), std::string(4096, char('a' + i)));
        EXPECT_EQ(completed[i].name, "f" + std::to_string(i));
    }
    // Frames after the writer went find its queued triggers harmless.
    queue->run();
    EXPECT_EQ(completed.size(), 20u);
}

}  // namespace
