// galdora-desktop as a newcomer meets it: what each command line prints and exits with, that no
// run leaves a temporary folder or stored state behind, and snapshots that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "integration/desktop_host_binary.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// GALDORA_SOURCE_DIR has to expand to a string literal, because the path is put together by
// literal concatenation at compile time.
const std::string kDemoData = GALDORA_SOURCE_DIR "/data/demo";
const std::string kSettings = GALDORA_SOURCE_DIR "/data/demo/build_settings.json";

// What one run of the host left to check. The exit code stays at -1 when no exit line is found in
// the output, a value that no case expects, so a run that broke off before reporting cannot pass
// for a success.
struct HostRun {
    int exitCode = -1;
    // Standard output and error together.
    std::string output;
};

// Runs the host with its own temporary folder and home, so that what it leaves can be seen.
HostRun runHost(const std::vector<std::string>& args, const fs::path& tmp, const fs::path& home) {
    // Unsetting XDG_DATA_HOME makes a program that follows the XDG convention fall back to
    // .local/share under HOME, which is the test's own folder and can be looked into afterwards.
    // The first word after the script, the host binary, becomes the shell's $0 and the words after
    // it become "$@"; the quotes in the script keep an argument with spaces in one piece. The
    // shell prints the exit code as the last line, so one stream brings back both output and code.
    std::vector<std::string> command = {"env",
                                        "-u",
                                        "XDG_DATA_HOME",
                                        "TMPDIR=" + tmp.string(),
                                        "HOME=" + home.string(),
                                        "GALDORA_BUILD_SETTINGS=" + kSettings,
                                        "sh",
                                        "-c",
                                        "\"$0\" \"$@\" 2>&1; echo \"exit $?\"",
                                        kDesktopHostBinary};
    // The arguments have to come after the binary: the shell takes its positional parameters in
    // order, and anything placed before the binary would become $0 and be run in its stead.
    command.insert(command.end(), args.begin(), args.end());
    HostRun run;
    run.output = testing_support::runProgram(command);
    // The search runs from the end because the host's own text may contain "exit " too, while the
    // shell's line is printed last. For output ending in "exit 2", the five characters of "exit "
    // are skipped and stoi reads 2, stopping at the newline.
    const size_t last = run.output.rfind("exit ");
    if (last != std::string::npos) {
        run.exitCode = std::stoi(run.output.substr(last + 5));
        // Cuts the shell's line off again, so that the text checks see only what the host itself
        // printed.
        run.output.resize(last);
    }
    return run;
}

// Holds one temporary folder per test with the inputs that the command lines name, good and bad,
// next to the folders that serve as the host's TMPDIR and HOME. GoogleTest builds a new fixture
// for each test, so tests do not see each other's leftovers.
class DesktopHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both folders have to exist before a run: tmp is handed over as TMPDIR, and fs::is_empty
        // throws on a path that is not there.
        fs::create_directories(tmp());
        fs::create_directories(home());
        fs::create_directories(empty());
        fs::create_directories(noOptions());
        // Any file but options.json will do here. It keeps the folder from being empty, so the run
        // gets past the "is empty" message and reaches the one about the missing options.
        std::ofstream(noOptions() / "strings_en.json") << "{}";
        std::ofstream(aFile()) << "not a folder";
        fs::create_directories(onlyOptions());
        // With valid options in place, the next thing the host misses is server_api.json, which is
        // the message the case waits for.
        fs::copy_file(kDemoData + "/options.json", onlyOptions() / "options.json");
        // The text ends after a comma with the object still open, so parsing fails at the end of
        // the input.
        std::ofstream(brokenOptions()) << R"({"clientVersion": "1.0.0",)";
        // This one is valid JSON, but an array. It tells the "not a JSON object" refusal apart
        // from the parse error of the broken file.
        std::ofstream(dir.path() / "list.json") << "[1, 2]";
        // The options allow "en" and "fa"; the Persian strings are missing.
        fs::create_directories(noPersian());
        for (const char* name : {"options.json", "server_api.json", "strings_en.json"}) {
            fs::copy_file(kDemoData + "/" + name, noPersian() / name);
        }
    }
    // These helpers only join a name to the temporary folder. What stands at each path is made in
    // SetUp, so a new helper needs its own line there.
    fs::path onlyOptions() const { return dir.path() / "only-options"; }
    fs::path brokenOptions() const { return dir.path() / "broken.json"; }
    fs::path noPersian() const { return dir.path() / "no-persian"; }
    fs::path tmp() const { return dir.path() / "tmp"; }
    fs::path home() const { return dir.path() / "home"; }
    fs::path empty() const { return dir.path() / "empty"; }
    fs::path noOptions() const { return dir.path() / "no-options"; }
    fs::path aFile() const { return dir.path() / "file.txt"; }

    testing_support::TempDir dir;
};

// Runs the table below one process at a time. Exit code 2 stands for a command line refused as
// such, 1 for a run that could not start or did not reach what was asked of it, and 0 for a run
// that ended as asked. The cases share one tmp and one home folder, so something left behind by
// one case also fails the checks of those after it.
TEST_F(DesktopHostTest, EachCommandLineGetsItsExitAndAPlainMessage) {
    // Each text in "said" has to occur somewhere in the output, in any order; an empty list leaves
    // only the exit code and the leftovers to check.
    struct Case {
        const char* label;
        std::vector<std::string> args;
        int exitCode;
        std::vector<std::string> said;
    };
    const std::string demo = kDemoData;
    // Nothing creates this folder beforehand. The cases that use it are all refused while the
    // command line is read, so it is never written to.
    const std::string snapshots = (dir.path() / "shots").string();
    // A case that combines options is refused for the combination, not for a single value: with
    // --frames 3 and --snapshot-frames 2,5, frame 2 fits and the message names frame 5. Messages
    // that quote a path are built from the fixture's helpers, since the temporary folder differs
    // from run to run.
    const std::vector<Case> cases = {
        {"help",
         {"--help"},
         0,
         {"usage: galdora-desktop --data DIR", "0 launches the game and stops",
          "0, the default, for no\n", "needs --snapshots", "default: a fresh temporary",
          "--realtime", "130 or 143 when stopped"}},
        {"nothing", {}, 2, {"--data is required", "--help explains"}},
        {"unknown flag", {"--data", demo, "--fast"}, 2, {"unknown option --fast"}},
        {"missing value", {"--data"}, 2, {"--data needs a value"}},
        {"flag twice", {"--data", demo, "--frames", "2", "--frames", "3"}, 2, {"given twice"}},
        {"not a count", {"--data", demo, "--frames", "-1"}, 2, {"not a count: -1"}},
        {"not seconds", {"--data", demo, "--timeout", "soon"}, 2, {"not a number of seconds"}},
        {"snapshot frames alone",
         {"--data", demo, "--snapshot-frames", "3"},
         2,
         {"--snapshot-frames needs --snapshots DIR"}},
        {"snapshot scenes alone",
         {"--data", demo, "--snapshot-scenes"},
         2,
         {"--snapshot-scenes needs --snapshots DIR"}},
        {"snapshot trees alone",
         {"--data", demo, "--snapshot-trees"},
         2,
         {"--snapshot-trees needs --snapshots DIR"}},
        {"snapshots of nothing",
         {"--data", demo, "--snapshots", snapshots},
         2,
         {"--snapshots needs --snapshot-scenes or --snapshot-frames"}},
        {"snapshot after the last frame",
         {"--data", demo, "--frames", "3", "--snapshots", snapshots, "--snapshot-frames", "2,5"},
         2,
         {"--snapshot-frames 5 is after the last frame (--frames 3)"}},
        {"frame zero",
         {"--data", demo, "--snapshots", snapshots, "--snapshot-frames", "0"},
         2,
         {"frames count from 1"}},
        {"exit scene with no frames",
         {"--data", demo, "--frames", "0", "--exit-on-scene", "MAP_SCENE"},
         2,
         {"--exit-on-scene can never be reached with --frames 0"}},
        {"tap without a point",
         {"--data", demo, "--tap", "MAP_SCENE"},
         2,
         {"--tap needs SCENE@X,Y"}},
        {"tap wait not a number",
         {"--data", demo, "--tap", "MAP_SCENE@4,10/soon"},
         2,
         {"not a number of seconds: soon"}},
        {"tap off the screen",
         {"--data", demo, "--tap", "MAP_SCENE@-4,10"},
         2,
         {"not a design point: -4"}},
        {"exit after no taps",
         {"--data", demo, "--exit-after-taps"},
         2,
         {"--exit-after-taps needs --tap"}},
        {"tap with no frames",
         {"--data", demo, "--frames", "0", "--tap", "MAP_SCENE@1,1"},
         2,
         {"--tap has no effect with --frames 0"}},
        {"tap never made",
         {"--data", demo, "--frames", "2", "--tap", "LogoScene@1,1/0.5", "--tap", "MAP_SCENE@1,1"},
         1,
         {"tap 1 on LogoScene never happened"}},
        {"repeating tap with nothing to end it",
         {"--data", demo, "--tap", "MAP_SCENE@1,1", "--tap-repeat", "FightView@1,1"},
         2,
         {"--tap-repeat FightView needs a --tap after it (the tap that ends it)"}},
        {"repeating tap ended by another repeating tap",
         {"--data", demo, "--tap-repeat", "FightView@1,1", "--tap-repeat", "MAP_SCENE@1,1", "--tap",
          "MAP_SCENE@2,2"},
         2,
         {"--tap-repeat FightView needs a --tap after it"}},
        // The repeating tap runs until the run ends; the tap that should end it is named.
        {"repeating tap whose end never came",
         {"--data", demo, "--frames", "30", "--tap-repeat", "LogoScene@1,1/0.1", "--tap",
          "GameEndingPopup@1,1"},
         1,
         {"tap 1 again on LogoScene at frame", "tap 2 on GameEndingPopup never happened"}},
        {"data missing",
         {"--data", (dir.path() / "nowhere").string()},
         1,
         {"--data " + (dir.path() / "nowhere").string() + ": no such folder"}},
        {"data is a file", {"--data", aFile().string()}, 1, {"is not a folder"}},
        {"data empty", {"--data", empty().string()}, 1, {empty().string() + " is empty"}},
        {"data without options",
         {"--data", noOptions().string()},
         1,
         {"has no options.json (give one with --options FILE)"}},
        {"options missing",
         {"--data", demo, "--options", (dir.path() / "none.json").string()},
         1,
         {"--options " + (dir.path() / "none.json").string() + ": no such file"}},
        {"data with the options alone",
         {"--data", onlyOptions().string()},
         1,
         {(onlyOptions() / "server_api.json").string() +
          ": no such file (the game needs it to start)"}},
        {"broken options",
         {"--data", demo, "--options", brokenOptions().string()},
         1,
         {brokenOptions().string() + ": not JSON (", " at byte "}},
        {"options that are no object",
         {"--data", demo, "--options", (dir.path() / "list.json").string()},
         1,
         {"list.json: not a JSON object"}},
        {"a language without its strings",
         {"--data", noPersian().string()},
         1,
         {"strings_fa.json: no such file"}},
        {"options is a folder",
         {"--data", demo, "--options", empty().string()},
         1,
         {"is not a file"}},
        {"snapshots into a file",
         {"--data", demo, "--frames", "1", "--snapshots", aFile().string(), "--snapshot-frames",
          "1"},
         1,
         {"cannot write to --snapshots " + aFile().string() + ": "}},
        {"writable is a file",
         {"--data", demo, "--frames", "1", "--writable", aFile().string()},
         1,
         {"cannot write to --writable " + aFile().string() + ": "}},
        {"exit scene never reached",
         {"--data", demo, "--frames", "2", "--exit-on-scene", "MAP_SCENE"},
         1,
         {"scene LogoScene at frame 1", "scene MAP_SCENE never ran"}},
        {"a few frames", {"--data", demo, "--frames", "3"}, 0, {"scene LogoScene at frame 1"}},
        {"a few frames with another options file",
         {"--data", demo, "--options", demo + "/options.json", "--frames", "3"},
         0,
         {"scene LogoScene at frame 1"}},
        {"no frames", {"--data", demo, "--frames", "0"}, 0, {}},
    };
    for (const Case& c : cases) {
        // The checks below go on after a failure, so the label is needed to tell which row a
        // message belongs to.
        SCOPED_TRACE(c.label);
        const HostRun run = runHost(c.args, tmp(), home());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        for (const std::string& text : c.said) {
            EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
        }
        // Some failing cases do launch the game, such as the one that runs 30 frames, but none of
        // them may get as far as LoadingScene. Successful runs are left out of this check.
        if (c.exitCode != 0) {
            EXPECT_EQ(run.output.find("scene LoadingScene"), std::string::npos) << run.output;
        }
        // Nothing is left behind: no temporary folder, no stored state in the home folder.
        EXPECT_TRUE(fs::is_empty(tmp())) << fs::directory_iterator(tmp())->path();
        // .local under HOME is where the XDG default would put stored state, now that
        // XDG_DATA_HOME is unset.
        EXPECT_FALSE(fs::exists(home() / ".local")) << run.output;
    }
}

// The counterpart of the leftover checks above: with --writable, state must remain in the named
// folder while the temporary folder is still empty. The folder is not made by the test, so the
// host has to create it; were it missing, is_empty would throw and fail the test as well.
TEST_F(DesktopHostTest, AWritableFolderKeepsTheStoredStateForTheNextRun) {
    const fs::path kept = dir.path() / "kept";
    const HostRun run =
        runHost({"--data", kDemoData, "--frames", "3", "--writable", kept.string()}, tmp(), home());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(fs::is_empty(kept));
    EXPECT_TRUE(fs::is_empty(tmp()));
}

TEST_F(DesktopHostTest, ASnapshotThatCannotBeWrittenStopsTheRunWithItsPathAndReason) {
    const fs::path shots = dir.path() / "shots";
    // Opening a folder for writing fails whatever the rights of the user running the test, which a
    // write-protected file would not ensure for root.
    fs::create_directories(shots / "frame-2.png");  // a folder where the second picture goes
    // Of the five frames, 1 to 3 are to be pictured. Frame 1 is written, frame 2 meets the folder,
    // and the run must end there with exit code 1.
    const HostRun run = runHost({"--data", kDemoData, "--frames", "5", "--snapshots",
                                 shots.string(), "--snapshot-frames", "1,2,3"},
                                tmp(), home());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The report of the first picture shows that snapshots did work in this run, so the failure
    // belongs to frame 2 alone.
    EXPECT_NE(run.output.find("snapshot " + (shots / "frame-1.png").string()), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("galdora-desktop: cannot write snapshot " +
                              (shots / "frame-2.png").string() + ": Is a directory"),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(shots / "frame-3.png")) << "the run stops at the first failure";
    // The temporary folder has to be cleared on the failing way out too, not just after a normal
    // end.
    EXPECT_TRUE(fs::is_empty(tmp()));
}

}  // namespace
