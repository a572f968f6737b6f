// The README's main-road command (scripts/run-demo.sh) with the binaries of this build: its scene
// and request lines, and the snapshots it leaves.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "integration/demo_script_test.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The width and height of a PNG file from its header; zero when it is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || !std::equal(signature, signature + 8, header)) {
        return {0, 0};
    }
    const auto word = [&](int at) {
        return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
               uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]);
    };
    return {word(16), word(20)};
}

using StartupMainRoadTest = DemoScriptTest;

// The command as a newcomer types it: from their own folder, with a relative output folder,
// under the usual umask. The road visits the shop from the map and comes back before the
// campaign.
TEST_F(StartupMainRoadTest,
       TheDemoCommandWalksFromTheMapIntoTheCampaignAndLeavesSnapshotsOfEachStep) {
    testing_support::TempDir caller;
    const fs::path output = caller.path() / "shots";
    fs::create_directories(output);
    std::ofstream(output / "scene-9-OldScene.png") << "from an earlier run";
    std::vector<std::string> lines;
    {
        testing_support::ChildProcess demo(
            {"sh", "-c", "cd \"$0\" && umask 022 && exec bash \"$1\" shots 2>&1",
             caller.path().string(), GALDORA_SOURCE_DIR "/scripts/run-demo.sh"});
        ASSERT_FALSE(demo.waitForLine("snapshots in ", 240s).empty());
        EXPECT_EQ(demo.wait(), 0);
        lines = demo.lines();
    }

    // The whole road in its order: each scene, tap and request with its outcome, the player
    // after the login and after the fight's rewards (the commit reply's experience and
    // wallet), and the campaign marker before the fight and on the next level after it.
    const std::vector<std::string> road = {"scene LogoScene at frame ",
                                           "scene LoadingScene at frame ",
                                           "request game_baseinfo: 200 OK",
                                           "request player_login: 200 OK",
                                           "player level 7, 2450 xp, 150 gems, 5400 gold",
                                           "scene MAP_SCENE at frame ",
                                           "tap 1 on MAP_SCENE at frame ",
                                           "scene ShopScene at frame ",
                                           "tap 2 on ShopScene at frame ",
                                           "scene MAP_SCENE at frame ",
                                           "tap 3 on MAP_SCENE at frame ",
                                           "scene CampaignScene at frame ",
                                           "request game_campaign: 200 OK",
                                           "campaign marker on level 1",
                                           "tap 4 on CampaignScene at frame ",
                                           "tap 5 on CampaignScene at frame ",
                                           "scene FightSceneLoader at frame ",
                                           "tap 6 on FightSceneLoader at frame ",
                                           "request fight_camp_begin: 200 OK",
                                           "scene FightScene at frame ",
                                           "request fight_camp_commit: 200 OK",
                                           "player level 7, 2490 xp, 152 gems, 5460 gold",
                                           "tap 7 on FightScene at frame ",
                                           "scene CampaignScene at frame ",
                                           "campaign marker on level 2",
                                           "snapshots in "};
    size_t next = 0;
    for (const std::string& line : lines) {
        if (next < road.size() && line.rfind(road[next], 0) == 0) {
            ++next;
        }
        EXPECT_EQ(line.find("ApiAuth"), std::string::npos) << "no header is printed: " << line;
        // Every request of the road succeeds; a failed one prints its status instead.
        if (line.rfind("request ", 0) == 0) {
            EXPECT_TRUE(line.ends_with(": 200 OK") || line.ends_with(": 200")) << line;
        }
        EXPECT_EQ(line.find("grep:"), std::string::npos) << line;
    }
    std::string said;
    for (const std::string& line : lines) {
        said += line + "\n";
    }
    EXPECT_EQ(next, road.size()) << "reached: " << (next ? road[next - 1] : "nothing") << "\n"
                                 << said;

    for (const char* name :
         {"scene-1-LogoScene.png", "scene-2-LoadingScene.png", "scene-3-MAP_SCENE.png",
          "scene-4-ShopScene.png", "tap-1-ShopScene.png", "scene-5-MAP_SCENE.png",
          "tap-2-MAP_SCENE.png", "scene-6-CampaignScene.png", "tap-3-CampaignScene.png",
          "tap-4-CampaignScene.png", "scene-7-FightSceneLoader.png", "scene-8-FightScene.png",
          "tap-6-FightSceneLoader.png", "tap-7-on-FightScene.png", "scene-9-CampaignScene.png",
          "tap-7-CampaignScene.png"}) {
        EXPECT_EQ(pngSize(output / name), std::make_pair(1024u, 576u)) << name;
        EXPECT_EQ(fs::status(output / name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read)
            << name;
    }
    EXPECT_FALSE(fs::exists(output / "scene-9-OldScene.png")) << "earlier snapshots are replaced";
}

// Processes whose environment holds the text (a run's own TMPDIR): the game and the servers
// a run started.
std::vector<std::string> processesWith(const std::string& text) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(environ)),
                              std::istreambuf_iterator<char>());
        if (all.find(text + '\0') != std::string::npos) {
            std::ifstream command(entry.path() / "cmdline", std::ios::binary);
            std::string line;
            std::getline(command, line, '\0');
            found.push_back(entry.path().filename().string() + " " + line);
        }
    }
    return found;
}

// INT and TERM stop the script, the game and the servers and remove the run's folder; SIGKILL
// of the script leaves no process either (the game ends with its parent, the servers with
// their input), and the next run removes the folder it left.
TEST_F(StartupMainRoadTest, AStoppedDemoLeavesNoProcessAndNoFolderBehind) {
    struct Case {
        const char* label;
        int signal;
        int exitCode;
    };
    for (const Case& c : {Case{"INT", SIGINT, 130}, Case{"TERM", SIGTERM, 130},
                          Case{"KILL", SIGKILL, 128 + SIGKILL}}) {
        SCOPED_TRACE(c.label);
        testing_support::TempDir dir;
        const std::string tmp = "TMPDIR=" + dir.path().string();
        {
            testing_support::ChildProcess demo(
                {"env", tmp, "bash", "-c", "exec bash \"$0\" --realtime \"$1\" 2>&1",
                 GALDORA_SOURCE_DIR "/scripts/run-demo.sh", (dir.path() / "shots").string()});
            ASSERT_FALSE(demo.waitForLine("scene LoadingScene", 60s).empty());
            demo.signal(c.signal);
            EXPECT_EQ(demo.wait(), c.exitCode);
            if (c.signal != SIGKILL) {
                EXPECT_EQ(demo.lines().back(), "interrupted");
            }
        }
        std::vector<std::string> left = processesWith(tmp);
        for (int i = 0; i < 100 && !left.empty(); ++i) {
            std::this_thread::sleep_for(100ms);
            left = processesWith(tmp);
        }
        EXPECT_TRUE(left.empty()) << left.front();

        std::vector<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename() != "shots") {
                folders.push_back(entry.path());
            }
        }
        if (c.signal != SIGKILL) {
            EXPECT_TRUE(folders.empty()) << folders.front();
            continue;
        }
        ASSERT_EQ(folders.size(), 1u) << "the killed run's folder";
        // The next run (here one that fails at once) removes it.
        std::ofstream(dir.path() / "blocker") << "a file where the snapshots should go";
        testing_support::runProgram({"env", tmp, "bash", GALDORA_SOURCE_DIR "/scripts/run-demo.sh",
                                     (dir.path() / "blocker").string()});
        EXPECT_FALSE(fs::exists(folders.front()));
    }
}

TEST_F(StartupMainRoadTest, ADemoRunThatCannotWriteItsSnapshotsFailsAndSaysWhy) {
    testing_support::TempDir caller;
    const fs::path blocker = caller.path() / "shots";
    std::ofstream(blocker) << "a file where the folder should be";
    const std::string said =
        testing_support::runProgram({"sh", "-c", "bash \"$0\" \"$1\" 2>&1; echo \"exit $?\"",
                                     GALDORA_SOURCE_DIR "/scripts/run-demo.sh", blocker.string()});
    EXPECT_NE(said.find("galdora-desktop: cannot write to --snapshots " + blocker.string() + ": "),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("the demo run failed"), std::string::npos) << said;
    EXPECT_EQ(said.find("snapshots in "), std::string::npos) << said;
    EXPECT_EQ(said.find("exit 0"), std::string::npos) << said;
}

}  // namespace
