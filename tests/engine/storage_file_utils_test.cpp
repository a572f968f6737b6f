/*
 * Runs the file helper against a temporary directory: name lookup through search paths, whole-file
 * writes, appends, cleanup of leftover temporary files, and the writable path. The fixture makes a
 * fresh singleton for each test, because search paths and the writable path are state held in it.
 * Names without a leading slash go through the search paths and then the root, while the writing
 * tests pass absolute paths. Failures come back as false, an empty string or an empty optional,
 * and the tests then look at the disk to see that nothing else changed.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/storage/file_utils.h"
#include "engine/storage/storage_warning.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drops an instance left by an earlier test, whose search paths would otherwise change how
        // names resolve here.
        FileUtils::destroyInstance();
        // Several tests provoke failures on purpose, so their warnings are swallowed.
        engine::setStorageWarningSink([](const std::string&) {});
        files = FileUtils::getInstance();
        // The tests append names straight to root.str(), which therefore has to end with a
        // separator.
        files->setDefaultResourceRootPath(root.str());
    }
    void TearDown() override {
        FileUtils::destroyInstance();
        engine::setStorageWarningSink(nullptr);
    }
    void put(const std::string& relative, const std::string& contents) {
        const fs::path path = root.path() / relative;
        fs::create_directories(path.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete when put() returns.
        std::ofstream(path, std::ios::binary) << contents;
    }

    testing_support::TempDir root;
    FileUtils* files = nullptr;
};

TEST_F(FileUtilsTest, NamesResolveUnderTheSearchPathsInOrderThenTheRoot) {
    put("common/options.json", "common");
    put("en/options.json", "en");
    put("en/strings_en.json", "en strings");
    put("server_api.json", "root");
    put("elsewhere/extra.txt", "absolute entry");
    put("common/fonts/Lalezar.ttf", "font");
    put("en/folder/placeholder", "");
    // Two entries are relative to the root and one is absolute. "options.json" exists under both
    // "common" and "en", so the order of the list decides which is found.
    files->setSearchPaths({"common", "en", (root.path() / "elsewhere").string()});

    struct Case {
        std::string name;
        std::string expected;  // relative to the root; empty: not found
    };
    const std::vector<Case> cases = {
        {"options.json", "common/options.json"},
        {"strings_en.json", "en/strings_en.json"},
        {"server_api.json", "server_api.json"},
        {"extra.txt", "elsewhere/extra.txt"},
        {"fonts/Lalezar.ttf", "common/fonts/Lalezar.ttf"},
        {"missing.json", ""},
        {"folder", ""},  // directories are not files
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files->fullPathForFilename(c.name),
                  c.expected.empty() ? "" : (root.path() / c.expected).string())
            << c.name;
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty()) << c.name;
    }

    // The flag puts the entry at the front. "en" now comes before "common", and the same name
    // resolves to the other file.
    files->addSearchPath("en", true);
    EXPECT_EQ(files->fullPathForFilename("options.json"),
              (root.path() / "en/options.json").string());
    EXPECT_EQ(files->getSearchPaths().front(), "en");
    files->setSearchPaths({"common"});
    EXPECT_EQ(files->getStringFromFile("strings_en.json"), "") << "setSearchPaths replaces";
    EXPECT_EQ(files->getStringFromFile("options.json"), "common");

    EXPECT_EQ(files->fullPathForFilename("/no/such/file"), "/no/such/file")
        << "absolute paths are returned as they are";
    EXPECT_FALSE(files->isFileExist("/no/such/file"));
    // Directories resolve through the search paths too: "fonts" exists only as common/fonts.
    EXPECT_TRUE(files->isDirectoryExist("fonts"));
    EXPECT_TRUE(files->isDirectoryExist(root.str()));
    EXPECT_FALSE(files->isDirectoryExist("options.json"));
}

TEST_F(FileUtilsTest, WritesReplaceTheWholeFileAndLeaveNoTemporaryFiles) {
    const std::string target = root.str() + "errors.json";
    ASSERT_TRUE(files->writeStringToFile(std::string(10000, 'a'), target));
    ASSERT_TRUE(files->writeStringToFile("[]", target));
    EXPECT_EQ(files->getStringFromFile(target), "[]") << "a shorter text leaves no tail";

    // Zero bytes and the line-end values 10 and 13 would reveal a write or read that treats the
    // data as text.
    const std::vector<unsigned char> bytes = {0, 255, 10, 13, 0, 7};
    ASSERT_TRUE(files->writeDataToFile(bytes, root.str() + "image"));
    EXPECT_EQ(files->getDataFromFile(root.str() + "image"), bytes);
    // The listing is compared whole and in order, so a temporary file left by any of the three
    // writes would fail it.
    EXPECT_EQ(files->listFiles(root.str()),
              (std::vector<std::string>{root.str() + "errors.json", root.str() + "image"}));
}

TEST_F(FileUtilsTest, AFailedWriteLeavesTheOldFileAndNothingElse) {
    put("sub/placeholder", "");
    const std::string target = root.str() + "kept.json";
    ASSERT_TRUE(files->writeStringToFile("old", target));
    EXPECT_FALSE(files->writeStringToFile("new", root.str() + "missing_dir/kept.json"));
    EXPECT_FALSE(files->writeStringToFile("new", root.str() + "sub"))
        << "a directory is in the way";
    EXPECT_FALSE(files->writeStringToFile("new", ""));
    EXPECT_EQ(files->getStringFromFile(target), "old");
    // Directories are listed with a trailing slash, which sets "sub/" apart from a file.
    EXPECT_EQ(files->listFiles(root.str()),
              (std::vector<std::string>{root.str() + "kept.json", root.str() + "sub/"}));
}

TEST_F(FileUtilsTest, AppendingReplacesTheDroppedTailAndACutWriteLeavesTheFileAsItWas) {
    const std::string target = root.str() + "errors.json";
    ASSERT_TRUE(files->writeStringToFile(R"([{"a":1}])", target));
    // The last argument is how many bytes to drop from the end before appending. Dropping 1
    // removes the closing "]", and the new text brings its own, so the array stays valid JSON.
    ASSERT_TRUE(files->appendStringToFile(R"(,{"b":2}])", target, 1));
    EXPECT_EQ(files->getStringFromFile(target), R"([{"a":1},{"b":2}])");
    // The file holds 17 bytes, fewer than the 100 to drop, so the call refuses and leaves it
    // alone.
    EXPECT_FALSE(files->appendStringToFile("x", target, 100)) << "shorter than the drop";
    EXPECT_FALSE(files->appendStringToFile("x", root.str() + "missing.json", 1));

    // A file size limit cuts the next write after a few bytes, as a full disk would.
    const std::string before = files->getStringFromFile(target);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored first, the write fails with an error the code can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // The limit is 17 + 3 = 20 bytes. The append needs 17 - 1 + 74 = 90, so it is cut partway.
    // Only the soft limit is lowered, which lets the saved value be restored afterwards.
    limited.rlim_cur = before.size() + 3;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked later, because the limit holds for the whole process and has
    // to be lifted before anything else writes a file.
    const bool appended = files->appendStringToFile(
        "," + std::string(R"({"c":")") + std::string(64, 'c') + "\"}]", target, 1);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(appended);
    EXPECT_EQ(files->getStringFromFile(target), before);
}

TEST_F(FileUtilsTest, OrphanTemporaryFilesOfCutWritesAreRemovedAndNothingElse) {
    // What a write killed between its temporary file and the rename leaves behind.
    put(".items.json.tmp-Ab3xZ9", "half");
    put("assets/.project.manifest.tmp-000aaa", "half");
    // Near misses of the temporary name, which is a leading dot, the target's name, ".tmp-" and
    // six letters or digits at the end. These lack the tag, the dot or the full six characters, go
    // on after them, or have an underscore among them.
    const std::vector<std::string> kept = {"items.json",        ".hidden",
                                           "notes.tmp-abcdef",  ".x.tmp-abc",
                                           ".x.tmp-abcdef.bak", "assets/.x.tmp-ab_def"};
    for (const std::string& name : kept) {
        put(name, "keep");
    }
    // The count covers both orphans, one of them in a subdirectory, so the cleanup descends.
    EXPECT_EQ(files->removeOrphanWrites(root.str()), 2);
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(root.path() / name)) << name;
    }
    EXPECT_FALSE(fs::exists(root.path() / ".items.json.tmp-Ab3xZ9"));
    EXPECT_FALSE(fs::exists(root.path() / "assets/.project.manifest.tmp-000aaa"));
    EXPECT_EQ(files->removeOrphanWrites(root.str() + "missing/"), 0);
}

TEST_F(FileUtilsTest, ReadingMissingAndEmptyFiles) {
    put("empty.txt", "");
    EXPECT_EQ(files->getStringFromFile("nothing.txt"), "");
    // The optional tells a missing file from an empty one; getStringFromFile gives "" for both.
    EXPECT_FALSE(files->getDataFromFile("nothing.txt").has_value());
    ASSERT_TRUE(files->getDataFromFile("empty.txt").has_value());
    EXPECT_TRUE(files->getDataFromFile("empty.txt")->empty());
    EXPECT_FALSE(files->getDataFromFile(root.str()).has_value()) << "a directory is not a file";
}

TEST_F(FileUtilsTest, RemoveRenameAndCreate) {
    const std::string a = root.str() + "a.txt";
    const std::string b = root.str() + "b.txt";
    ASSERT_TRUE(files->writeStringToFile("A", a));
    EXPECT_TRUE(files->renameFile(a, b));
    EXPECT_FALSE(files->isFileExist(a));
    EXPECT_EQ(files->getStringFromFile(b), "A");
    EXPECT_FALSE(files->renameFile(a, b)) << "nothing to rename";
    EXPECT_TRUE(files->removeFile(b));
    EXPECT_FALSE(files->removeFile(b));
    EXPECT_TRUE(files->createDirectory(root.str() + "x/y/z"));
    EXPECT_TRUE(files->isDirectoryExist(root.str() + "x/y/z"));
    EXPECT_FALSE(files->removeFile(root.str() + "x")) << "removeFile leaves directories alone";
    EXPECT_TRUE(files->listFiles(root.str() + "absent").empty());
}

TEST_F(FileUtilsTest, WritablePathEndsWithASeparatorAndExists) {
    // Given without a trailing slash; the getter below returns it with one, so callers can append
    // a file name directly.
    files->setWritablePath(root.str() + "writable");
    EXPECT_EQ(files->getWritablePath(), root.str() + "writable/");
    EXPECT_TRUE(fs::is_directory(root.path() / "writable"));

    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", (root.str() + "data").c_str(), 1);
    // The writable path set above lives in the instance, so a new one is needed to see the path
    // derived from the environment.
    FileUtils::destroyInstance();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), root.str() + "data/galdora/");
    EXPECT_TRUE(fs::is_directory(root.path() / "data" / "galdora"));
    // A variable that was unset must be unset again, not left empty, since later tests share this
    // environment.
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
