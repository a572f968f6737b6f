// The README's main-road command (scripts/run-demo.sh) with the binaries of this build: its scene
// and request lines, and the snapshots it leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

class StartupMainRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("GALDORA_DEMO_SKIP_BUILD", "1", 1);
        ::setenv("GALDORA_BUILD_DIR", GALDORA_BUILD_DIR, 1);
    }
    void TearDown() override {
        ::unsetenv("GALDORA_DEMO_SKIP_BUILD");
        ::unsetenv("GALDORA_BUILD_DIR");
    }
};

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
            {"sh", "-c", "cd \"$0\" && umask 022 && exec bash \"$1\" shots", caller.path().string(),
             GALDORA_SOURCE_DIR "/scripts/run-demo.sh"});
        ASSERT_FALSE(demo.waitForLine("snapshots in ", 240s).empty());
        // No line starts with a NUL: this waits until the script has ended and closed its output,
        // so its own clean-up runs.
        demo.waitForLine(std::string(1, '\0'), 30s);
        lines = demo.lines();
    }

    // The road's lines in their order: each scene, and each start-up request with its outcome.
    const std::vector<std::string> road = {
        "scene LogoScene at frame ",       "scene LoadingScene at frame ",
        "request game_baseinfo: 200 OK",   "request player_login: 200 OK",
        "scene MAP_SCENE at frame ",       "tap 1 on MAP_SCENE at frame ",
        "scene ShopScene at frame ",       "tap 2 on ShopScene at frame ",
        "scene MAP_SCENE at frame ",       "tap 3 on MAP_SCENE at frame ",
        "scene CampaignScene at frame ",   "request game_campaign: 200 OK",
        "tap 4 on CampaignScene at frame "};
    size_t next = 0;
    for (const std::string& line : lines) {
        if (next < road.size() && line.rfind(road[next], 0) == 0) {
            ++next;
        }
        EXPECT_EQ(line.find("ApiAuth"), std::string::npos) << "no header is printed: " << line;
    }
    EXPECT_EQ(next, road.size()) << "reached: " << (next ? road[next - 1] : "nothing");

    for (const char* name :
         {"scene-1-LogoScene.png", "scene-2-LoadingScene.png", "scene-3-MAP_SCENE.png",
          "scene-4-ShopScene.png", "tap-1-ShopScene.png", "scene-5-MAP_SCENE.png",
          "tap-2-MAP_SCENE.png", "scene-6-CampaignScene.png", "tap-3-CampaignScene.png",
          "tap-4-CampaignScene.png", "scene-7-FightSceneLoader.png", "scene-8-FightScene.png",
          "tap-7-on-FightScene.png", "scene-9-CampaignScene.png", "tap-7-CampaignScene.png"}) {
        EXPECT_EQ(pngSize(output / name), std::make_pair(1024u, 576u)) << name;
        EXPECT_EQ(fs::status(output / name).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read)
            << name;
    }
    EXPECT_FALSE(fs::exists(output / "scene-9-OldScene.png")) << "earlier snapshots are replaced";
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
