/*
 * Exercises a key-value store that buffers settings in memory and writes them to an SQLite file on
 * flush, at the end of a frame or when destroyed. Most tests set values, restart the singleton and
 * read back, so that the answers come from the database and not from the buffer. One test kills a
 * child process to show what survives without an orderly exit, and others damage the file or block
 * its directory. The writable path has to be set before the store's first getInstance(), because
 * the database lies under it. Warnings are collected in the fixture, where their number is part of
 * what is checked.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "engine/runtime/director.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/storage_warning.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using engine::FileUtils;
using engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KeyValueStore::destroyInstance();
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.str());
        engine::setStorageWarningSink([this](const std::string& m) { warnings.push_back(m); });
    }
    void TearDown() override {
        // Destroying the store flushes it, so this comes first, while the directory and the
        // warning sink are still in place.
        KeyValueStore::destroyInstance();
        FileUtils::destroyInstance();
        engine::setStorageWarningSink(nullptr);
    }
    // The process ends and starts again: what was flushed is all the new store sees.
    KeyValueStore* restart() {
        // Destroying also flushes, so values that are only buffered survive this too. Pointers to
        // the old store dangle afterwards, which is why tests assign the result back to their
        // variable.
        KeyValueStore::destroyInstance();
        return KeyValueStore::getInstance();
    }
    std::string databasePath() const { return dir.str() + KeyValueStore::kDatabaseFileName; }

    testing_support::TempDir dir;
    std::vector<std::string> warnings;
};

TEST_F(KeyValueStoreTest, EveryKindSurvivesARestartAndAbsentKeysGiveTheDefault) {
    auto* store = KeyValueStore::getInstance();
    EXPECT_EQ(store->getDatabasePath(), databasePath());
    store->setBoolForKey("FirstLaunch", false);
    store->setIntegerForKey("SoundPercentage", -1);
    // This is 2^53 + 1, the first positive integer a double cannot hold. A trip through a double
    // would return a number ending in 992.
    store->setInt64ForKey("CurrentRoosterId", 9007199254740993LL);
    store->setFloatForKey("volume", 0.25f);
    store->setDoubleForKey("ratio", 1.0 / 3.0);
    store->setStringForKey("selected_language", "fa");
    // The explicit length keeps the zero byte and the "b" after it; read as a C string the value
    // would end after "a".
    store->setStringForKey("with_zero", std::string("a\0b", 3));
    store->setStringForKey("empty", "");
    store->flush();

    store = restart();
    EXPECT_FALSE(store->getBoolForKey("FirstLaunch", true));
    EXPECT_EQ(store->getIntegerForKey("SoundPercentage", 100), -1);
    EXPECT_EQ(store->getInt64ForKey("CurrentRoosterId"), 9007199254740993LL);
    EXPECT_EQ(store->getFloatForKey("volume"), 0.25f);
    EXPECT_EQ(store->getDoubleForKey("ratio"), 1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("selected_language"), "fa");
    EXPECT_EQ(store->getStringForKey("with_zero"), std::string("a\0b", 3));
    EXPECT_TRUE(store->isKeyPresent("empty"));
    // An empty string is a stored value, so the default "NA" is not used, unlike for the absent
    // key below.
    EXPECT_EQ(store->getStringForKey("empty", "NA"), "");

    EXPECT_FALSE(store->isKeyPresent("base_info_version"));
    EXPECT_EQ(store->getStringForKey("base_info_version", "NA"), "NA");
    EXPECT_TRUE(store->getBoolForKey("absent", true));
    EXPECT_EQ(store->getIntegerForKey("absent", 100), 100);
    EXPECT_EQ(store->getDoubleForKey("absent", 2.5), 2.5);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(KeyValueStoreTest, ReadsAreImmediateAndDeletesReachTheDatabase) {
    auto* store = KeyValueStore::getInstance();
    store->setIntegerForKey("n", 1);
    store->setIntegerForKey("n", 2);
    EXPECT_EQ(store->getIntegerForKey("n"), 2) << "reads see buffered writes";
    store->setStringForKey("udid", "abc");
    store->flush();
    // The flush above has already put this key in the database, so dropping it from memory alone
    // would let it return after the restart.
    store->deleteValueForKey("udid");
    EXPECT_FALSE(store->isKeyPresent("udid"));
    store->setStringForKey("n", "now text");  // the kind of a key can change
    store->flush();

    store = restart();
    EXPECT_FALSE(store->isKeyPresent("udid"));
    EXPECT_EQ(store->getStringForKey("n"), "now text");
    // The key now holds text, which does not read as an integer, so the default 7 comes back and
    // not the earlier 2.
    EXPECT_EQ(store->getIntegerForKey("n", 7), 7);
}

TEST_F(KeyValueStoreTest, DestroyFlushesWhatWasBuffered) {
    KeyValueStore::getInstance()->setBoolForKey("TutorialEnabled", true);
    EXPECT_TRUE(restart()->getBoolForKey("TutorialEnabled", false));
}

// The kill test's child finds its writable directory here.
constexpr const char* kChildDirVariable = "GALDORA_KILLED_STORE_DIR";

// The child half of the kill test below, run in a process of its own: sets values, ends a
// frame, sets one more and waits to be killed.
TEST(KeyValueStoreKilledChild, DISABLED_SetsValuesEndsAFrameAndWaits) {
    const char* dir = std::getenv(kChildDirVariable);
    // Without the variable there is no parent to end the process, and the loop below would never
    // return, so a run that merely enables disabled tests skips this one.
    if (!dir) {
        GTEST_SKIP() << "run by the kill test";
    }
    FileUtils::getInstance()->setWritablePath(dir);
    auto* store = KeyValueStore::getInstance();
    store->setInt64ForKey("CurrentRoosterId", 9007199254740993LL);
    store->setStringForKey("ItemsMAC", "tag");
    store->setStringForKey("base_info_version", "v7");
    store->setBoolForKey("TutorialEnabled", false);
    store->setDoubleForKey("ratio", 0.5);
    store->deleteValueForKey("stale");
    // One turn of the main loop. Its end is what writes the values set so far, with no explicit
    // flush.
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    store->setStringForKey("set_after_the_last_frame", "lost");
    // The line is printed after the last set, so the parent kills only once that value is
    // buffered. std::endl flushes it, as a pipe would otherwise hold it back.
    std::cout << "ready" << std::endl;
    // pause() returns after a handled signal, hence the loop. The test must not return, because an
    // orderly exit could flush the last value.
    for (;;) {
        ::pause();
    }
}

TEST_F(KeyValueStoreTest, AProcessKilledAfterAFrameKeepsWhatTheFrameSet) {
    auto* store = KeyValueStore::getInstance();
    store->setStringForKey("stale", "from an earlier run");
    // Writes the key and lets go of the database before the child opens the same file. The child's
    // delete then has a stored row to remove.
    KeyValueStore::destroyInstance();

    ::setenv(kChildDirVariable, dir.str().c_str(), 1);
    // Starts this same test binary again with a filter for the child test. The child inherits the
    // directory variable, so it is unset only after the process has been created.
    testing_support::ChildProcess child({std::filesystem::read_symlink("/proc/self/exe").string(),
                                         "--gtest_filter=KeyValueStoreKilledChild.*",
                                         "--gtest_also_run_disabled_tests"});
    ::unsetenv(kChildDirVariable);
    // Waits for the child's line, so that the kill cannot come before its frame has ended.
    ASSERT_FALSE(child.waitForLine("ready").empty());
    child.kill();  // SIGKILL: no destructor, no exit handler

    // The parent has had no store since before the child started, so what it reads now comes from
    // the file the killed process left.
    store = restart();
    EXPECT_EQ(store->getInt64ForKey("CurrentRoosterId"), 9007199254740993LL);
    EXPECT_EQ(store->getStringForKey("ItemsMAC"), "tag");
    EXPECT_EQ(store->getStringForKey("base_info_version"), "v7");
    EXPECT_FALSE(store->getBoolForKey("TutorialEnabled", true));
    EXPECT_EQ(store->getDoubleForKey("ratio"), 0.5);
    EXPECT_FALSE(store->isKeyPresent("stale"));
    EXPECT_FALSE(store->isKeyPresent("set_after_the_last_frame"))
        << "only a frame's end writes; nothing else flushes behind the game's back";
}

TEST_F(KeyValueStoreTest, KeysAreDataNeverSql) {
    // A quote that would end an SQL string, a double quote, wildcards of LIKE and GLOB, a
    // parameter marker and an ordinary key. Each must be matched byte for byte.
    const std::vector<std::string> keys = {"x'); DROP TABLE entries; --", "a\"b", "%_*", "?1",
                                           "ServerMessage_-5_12"};
    auto* store = KeyValueStore::getInstance();
    store->setIntegerForKey("kept", 42);
    for (size_t i = 0; i < keys.size(); ++i) {
        store->setIntegerForKey(keys[i], static_cast<int>(i) + 1);
    }
    store->flush();
    // Taken as a pattern this could match other keys too. Only the key with this exact text may
    // go, and the loop after the restart expects the rest to keep their values 1, 2, 4 and 5.
    store->deleteValueForKey("%_*");
    store->flush();

    store = restart();
    EXPECT_EQ(store->getIntegerForKey("kept"), 42);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(store->getIntegerForKey(keys[i], -1), keys[i] == "%_*" ? -1 : int(i) + 1)
            << keys[i];
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(KeyValueStoreTest, ValuesReadAsAnotherKind) {
    auto* store = KeyValueStore::getInstance();
    store->setDoubleForKey("real", -2.75);
    // 2^40 is beyond a 32-bit int, whose largest value is 2^31 - 1, but fits in 64 bits. The int
    // getter must return the default instead of the low bits, which are 0.
    store->setInt64ForKey("big", int64_t{1} << 40);
    store->setBoolForKey("flag", true);
    store->setIntegerForKey("zero", 0);
    store->setStringForKey("text", "12");
    store->setDoubleForKey("huge", 1e300);
    // SQLite stores a bound NaN as NULL, which reads back as 0.0 when asked for as a double, so a
    // plain bind and read would lose it.
    store->setDoubleForKey("nan", std::numeric_limits<double>::quiet_NaN());
    store = restart();

    EXPECT_EQ(store->getIntegerForKey("real"), -2) << "reals truncate toward zero";
    EXPECT_EQ(store->getIntegerForKey("big", -1), -1) << "outside int: the default";
    EXPECT_EQ(store->getInt64ForKey("big"), int64_t{1} << 40);
    EXPECT_EQ(store->getIntegerForKey("flag"), 1);
    EXPECT_FALSE(store->getBoolForKey("zero", true));
    EXPECT_TRUE(store->getBoolForKey("real"));
    EXPECT_EQ(store->getIntegerForKey("text", -1), -1) << "text never reads as a number";
    EXPECT_FALSE(store->getBoolForKey("text", false));
    EXPECT_EQ(store->getStringForKey("flag", "d"), "d") << "a number never reads as text";
    // 1e300 is past the largest float, about 3.4e38, and past the 64-bit integers, about 9.2e18.
    // Both getters give their default, since such a conversion is undefined in C++.
    EXPECT_EQ(store->getFloatForKey("huge", 1.5f), 1.5f);
    EXPECT_EQ(store->getInt64ForKey("huge", 3), 3);
    EXPECT_EQ(store->getIntegerForKey("nan", 4), 4);
    EXPECT_TRUE(std::isnan(store->getDoubleForKey("nan")));
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Damage a valid database so that opening, checking or reading it fails.
void overwriteMiddle(const std::string& path) {
    // Opened for reading and writing without truncation, so the header and the pages around the
    // damage stay as they were.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(0, std::ios::end);
    const auto size = static_cast<std::streamoff>(file.tellp());
    // Overwrites a quarter of the file from its middle: in one of 40960 bytes, the 10240 bytes
    // from offset 20480 on.
    file.seekp(size / 2);
    file << std::string(static_cast<size_t>(size / 4), '\x7f');
}

TEST_F(KeyValueStoreTest, ACorruptedDatabaseIsRebuiltEmptyWithAWarning) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    };
    const std::vector<Case> cases = {
        {"not a database", [](const std::string& path) { writeFile(path, "garbage text"); }},
        {"truncated header",
         [](const std::string& path) { writeFile(path, std::string("SQLite format 3\0", 16)); }},
        {"damaged pages", overwriteMiddle},
        {"foreign schema",
         [](const std::string& path) {
             // The old file goes first, so this case yields a well-formed SQLite database. Only
             // the columns of its table are wrong, which a check of the file's integrity alone
             // would pass.
             std::remove(path.c_str());
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE entries(a, b)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* store = KeyValueStore::getInstance();
        for (int i = 0; i < 200; ++i) {  // several pages, so that the middle holds data
            store->setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        }
        // The store is flushed and closed before the damage is done; a later flush could otherwise
        // write over it.
        KeyValueStore::destroyInstance();
        warnings.clear();
        c.damage(databasePath());

        store = KeyValueStore::getInstance();
        // Asserted, not just expected, because the next line reads the first element.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("rebuilt"), std::string::npos);
        EXPECT_FALSE(store->isKeyPresent("key0"));
        store->setStringForKey("after", "works");
        // The second restart shows that the rebuilt file keeps data and opens again without
        // another warning.
        store = restart();
        EXPECT_EQ(store->getStringForKey("after"), "works");
        EXPECT_EQ(warnings.size(), 1u) << "the rebuilt database is sound";
        store->deleteValueForKey("after");
        KeyValueStore::destroyInstance();
    }
}

TEST_F(KeyValueStoreTest, AnUnwritableDirectoryKeepsSettingsInMemory) {
    FileUtils::getInstance()->setWritablePath(dir.str() + "file_in_the_way/");
    std::ofstream(dir.str() + "file_in_the_way") << "x";
    auto* store = KeyValueStore::getInstance();
    store->setIntegerForKey("n", 3);
    EXPECT_EQ(store->getIntegerForKey("n"), 3);
    // A regular file stands where the directory would have to be, so there is no database to write
    // to. flush() says so with false, while the value set above can still be read from memory.
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(warnings.empty());
}

}  // namespace
