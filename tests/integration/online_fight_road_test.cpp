// The online fight on the game's own road (scripts/run-online-demo.sh with the binaries of this
// build): two galdora-desktop phones, each with its own login and socket connection, go by taps
// from the town map to the online queue, are paired by the dev server, play the whole fight
// through the fight screen, its move buttons and pattern targets, and both reach the ending.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "integration/demo_script_test.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using OnlineFightRoadTest = DemoScriptTest;

TEST_F(OnlineFightRoadTest, TwoPhonesPlayTheWholeFightThroughTheScreensAndCommitOneResultEach) {
    testing_support::TempDir dir;
    const fs::path output = dir.path() / "shots";
    std::vector<std::string> lines;
    {
        testing_support::ChildProcess demo({"bash", "-c", "exec bash \"$0\" \"$1\" 2>&1",
                                            GALDORA_SOURCE_DIR "/scripts/run-online-demo.sh",
                                            output.string()});
        ASSERT_FALSE(demo.waitForLine("snapshots in ", 280s).empty());
        EXPECT_EQ(demo.wait(), 0);
        lines = demo.lines();
    }
    std::string said;
    for (const std::string& line : lines) {
        said += line + "\n";
    }

    // Each phone's road in its order.
    const std::vector<std::string> road = {"scene MAP_SCENE at frame ",
                                           "scene FightSceneLoader at frame ",
                                           "tap 8 on FightSceneLoader at frame ",
                                           "request fight_online_request: 200 OK",
                                           "request fight_online_begin: 200 OK",
                                           "scene FightView at frame ",
                                           "tap 9 on FightView at frame ",
                                           "tap 9 again on FightView at frame ",
                                           "request fight_online_commit: 200 OK",
                                           "tap 10 on GameEndingPopup at frame ",
                                           "scene MAP_SCENE at frame "};
    for (const std::string phone : {"phone 1: ", "phone 2: "}) {
        SCOPED_TRACE(phone);
        size_t next = 0;
        for (const std::string& line : lines) {
            if (line.rfind(phone, 0) != 0) {
                continue;
            }
            const std::string own = line.substr(phone.size());
            if (next < road.size() && own.rfind(road[next], 0) == 0) {
                ++next;
            }
            // Every request of the road succeeds; a failed one prints its status instead.
            if (own.rfind("request ", 0) == 0) {
                EXPECT_TRUE(own.ends_with(": 200 OK") || own.ends_with(": 200")) << line;
            }
        }
        EXPECT_EQ(next, road.size()) << "reached: " << (next ? road[next - 1] : "nothing") << "\n"
                                     << said;
    }

    // The dev server took one commit from each player of the one fight: one won, one lost.
    const std::regex commit(
        R"(POST /api/v1/fight/online/commit fight_online_commit -> 200 OK \(fight (\d+)\) )"
        R"((won|lost) by (\d+))");
    std::set<std::string> fights;
    std::set<std::string> players;
    std::multiset<std::string> outcomes;
    for (const std::string& line : lines) {
        std::smatch found;
        if (line.find("fight/online/commit") != std::string::npos && line.rfind("phone ", 0) != 0) {
            ASSERT_TRUE(std::regex_match(line, found, commit)) << line;
            fights.insert(found[1]);
            outcomes.insert(found[2]);
            players.insert(found[3]);
        }
    }
    EXPECT_EQ(fights.size(), 1u) << said;
    EXPECT_EQ(players.size(), 2u) << said;
    EXPECT_EQ(outcomes, (std::multiset<std::string>{"lost", "won"})) << said;

    for (const char* phone : {"phone-1", "phone-2"}) {
        for (const char* name : {"scene-5-FightView.png", "tap-9-on-FightView.png",
                                 "tap-10-on-GameEndingPopup.png", "tap-10-MAP_SCENE.png"}) {
            EXPECT_GT(fs::exists(output / phone / name) ? fs::file_size(output / phone / name) : 0,
                      0u)
                << phone << "/" << name;
        }
    }
}

}  // namespace
