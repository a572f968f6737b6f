// A clan war fight on the game's own road: galdora-desktop against the dev server and the socket
// stand-in goes by taps from the town map's clan building into the clan screen, starts the war
// and enters it, taps an opponent in the war screen, plays the fight through the fight entry to
// its ending, and comes back to the war screen, which takes the fight's result from the server.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/http_client.h"
#include "engine/runtime/director.h"
#include "integration/desktop_host_binary.h"
#include "integration/dev_server_player.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dev_server_testing::LoopbackProcess;

// Edits one JSON file of a data folder in place.
template <typename Edit>
void editJson(const fs::path& file, Edit edit) {
    rapidjson::Document document =
        dev_server_testing::parseJson(dev_server_testing::readText(file));
    ASSERT_TRUE(document.IsObject()) << file;
    edit(document);
    std::ofstream(file, std::ios::trunc) << dev_server_testing::jsonOf(document);
}

class ClanWarFightRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dev server's data for this road: the clan building open at the first player's
        // level, his clan of three allowed to go to war, and wars that begin without
        // preparation (the device clock of the host runs ahead of the server's).
        const fs::path serverData = work.path() / "server-data";
        fs::copy(dev_server_testing::kServerDataDir, serverData, fs::copy_options::recursive);
        editJson(serverData / "base_info.json", [](rapidjson::Document& info) {
            rapidjson::Value& config = info["config"];
            config["gameAccessLevel"][kClanBuilding] = 1;
            config["clanWarUnlockCount"] = 3;
        });
        editJson(serverData / "gd_clans.json", [](rapidjson::Document& clans) {
            clans.AddMember("warPreparationSeconds", 0, clans.GetAllocator());
        });
        dev = dev_server_testing::startDevServer({}, serverData.string());
        socket = dev_server_testing::startSocketPeer(dev->url());
        dev_server_testing::setSocketUrl(*dev, socket->url());
        dev_server_testing::copyDemoDataFor(*dev, work.path());
    }
    // The control request went through the engine's HTTP client and director.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        socket.reset();
        dev.reset();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // The town map's building of the clans, by its index in the map's buildings.
    static constexpr unsigned kClanBuilding = 5;

    testing_support::TempDir work;
    std::unique_ptr<LoopbackProcess> dev;
    std::unique_ptr<LoopbackProcess> socket;
};

TEST_F(ClanWarFightRoadTest, AnOpponentTappedInTheWarIsFoughtAndTheWarShowsTheResult) {
    const fs::path shots = work.path() / "shots";
    std::vector<std::string> lines;
    {
        // Design points, 480 wide, y up: the clan building at the map's left edge; the clan
        // screen's war button (start, then enter the war); Kian, the opponents' first row;
        // the fight entry's fight button; the ending's "tap to continue"; Kian again.
        testing_support::ChildProcess game(
            {"env",
             "GALDORA_BUILD_SETTINGS=" + dev_server_testing::kSettingsFile,
             kDesktopHostBinary,
             "--data",
             (work.path() / "data").string(),
             "--options",
             (work.path() / "options.json").string(),
             "--writable",
             (work.path() / "writable").string(),
             "--snapshots",
             shots.string(),
             "--snapshot-scenes",
             "--tap",
             "MAP_SCENE@20,140",
             "--tap",
             "GDClanScene@427,73",
             "--tap",
             "GDClanScene@427,73",
             "--tap",
             "GDClanWarScene@400,130",
             "--tap",
             "FightSceneLoader@367,32",
             "--tap",
             "GameEndingPopup@240,60/3",
             "--tap",
             "GDClanWarScene@400,130",
             "--exit-after-taps",
             "--timeout",
             "200"});
        EXPECT_EQ(game.wait(), 0);
        lines = game.lines();
    }
    std::string said;
    for (const std::string& line : lines) {
        said += line + "\n";
    }

    const std::vector<std::string> road = {
        "scene MAP_SCENE at frame ",           "tap 1 on MAP_SCENE at frame ",
        "scene GDClanScene at frame ",         "request gdclan_mapinfo: 200 OK",
        "tap 2 on GDClanScene at frame ",      "request gdclan_war: 200 OK",
        "tap 3 on GDClanScene at frame ",      "request gdclan_war_map: 200 OK",
        "scene GDClanWarScene at frame ",      "tap 4 on GDClanWarScene at frame ",
        "scene FightSceneLoader at frame ",    "tap 5 on FightSceneLoader at frame ",
        "request gdfight_clan_begin: 200 OK",  "scene FightScene at frame ",
        "request gdfight_clan_commit: 200 OK", "tap 6 on GameEndingPopup at frame ",
        "scene GDClanWarScene at frame ",      "request gdclan_war_map: 200 OK",
        "tap 7 on GDClanWarScene at frame "};
    size_t next = 0;
    size_t fightEntries = 0;
    for (const std::string& line : lines) {
        if (next < road.size() && line.rfind(road[next], 0) == 0) {
            ++next;
        }
        fightEntries += line.rfind("scene FightSceneLoader", 0) == 0 ? 1 : 0;
        if (line.rfind("request ", 0) == 0) {
            EXPECT_TRUE(line.ends_with(": 200 OK") || line.ends_with(": 200")) << line;
        }
    }
    EXPECT_EQ(next, road.size()) << "reached: " << (next ? road[next - 1] : "nothing") << "\n"
                                 << said;

    // The server counted the fight for the war, and the war screen it came back to took the
    // result: a beaten opponent takes no more taps; after one loss he may be fought again.
    std::string server;
    for (const std::string& line : dev->process().lines()) {
        server += line + "\n";
    }
    EXPECT_NE(server.find("gdfight_clan_begin -> 200 OK (war fight)"), std::string::npos) << server;
    const bool won =
        server.find("gdfight_clan_commit -> 200 OK (war fight won)") != std::string::npos;
    const bool lost =
        server.find("gdfight_clan_commit -> 200 OK (war fight lost)") != std::string::npos;
    EXPECT_TRUE(won || lost) << server;
    EXPECT_EQ(fightEntries, won ? 1u : 2u) << (won ? "won" : "lost") << "\n" << said;

    for (const char* name : {"scene-5-GDClanWarScene.png", "tap-6-on-GameEndingPopup.png",
                             "tap-7-on-GDClanWarScene.png"}) {
        EXPECT_GT(fs::exists(shots / name) ? fs::file_size(shots / name) : 0, 0u) << name;
    }
}

}  // namespace
