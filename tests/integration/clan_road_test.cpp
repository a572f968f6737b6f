// The clan screen on two phones against the dev server's clan store and the real socket stand-in:
// galdora-desktop runs A (the store's leader of "Dawn Callers") and B (a player without a clan)
// by taps only. B finds the clan on the leaderboard and joins it; A's member list grows with the
// store's join message, A makes B a co-leader, which B is told of, and then removes B, whose
// screen falls back to the faction map.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/http_client.h"
#include "engine/runtime/director.h"
#include "integration/desktop_host_binary.h"
#include "integration/dev_server_test_support.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dev_server_testing::LoopbackProcess;
using testing_support::ChildProcess;

// Taps in design points (480 wide, y up) on the demo art.
const std::vector<std::string> kToTheClanScreen = {"--tap", "MAP_SCENE@40,140/1"};
// B's fourth row of the member list (after the store's three members) and its control button,
// with the member control panel's buttons around the tap.
constexpr const char* kFourthRowControl = "GDClanMyPanel@273,128";
constexpr const char* kMakeCoLeader = "MemberControlPanel@330,141";
constexpr const char* kRemove = "MemberControlPanel@330,93";

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the demo data and its options pointed at the dev server.
std::pair<fs::path, fs::path> demoDataFor(const fs::path& folder, const LoopbackProcess& dev) {
    const fs::path data = folder / "data";
    fs::copy(dev_server_testing::kDemoDir, data, fs::copy_options::recursive);
    const std::string port = std::to_string(dev.port());
    const auto point = [&](const fs::path& file, const std::string& from, const std::string& to) {
        std::string text = dev_server_testing::readText(file.string());
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
            text.replace(at, from.size(), to);
            at += to.size();
        }
        writeText(file, text);
    };
    point(data / "manifests" / "project.manifest", "http://127.0.0.1:8585/",
          "http://127.0.0.1:" + port + "/");
    const fs::path options = folder / "options.json";
    fs::copy_file(data / "options.json", options);
    point(options, "\"server\": \"local\"", "\"server\": \"http://127.0.0.1:" + port + "/api/v1\"");
    return {data, options};
}

// The lines in their order: true when each of `road` starts a line, one after the other.
size_t reached(const std::vector<std::string>& lines, const std::vector<std::string>& road) {
    size_t next = 0;
    for (const std::string& line : lines) {
        if (next < road.size() && line.rfind(road[next], 0) == 0) {
            ++next;
        }
    }
    return next;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

class ClanRoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dev = dev_server_testing::startDevServer(
            {"--data", dev_server_testing::serverDataWithOpenClans(dir.path()).string()});
        socket = dev_server_testing::startSocketPeer(dev->url());
        dev_server_testing::setSocketUrl(*dev, socket->url());
        std::tie(data, options) = demoDataFor(dir.path(), *dev);
        ::setenv("GALDORA_BUILD_SETTINGS", dev_server_testing::kSettingsFile.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("GALDORA_BUILD_SETTINGS");
        // The control call to the dev server went through the engine's client.
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // A phone with a settings folder of its own (its own device and login), taken to the clan
    // screen and then by the taps; it ends after its last tap.
    std::unique_ptr<ChildProcess> phone(const std::string& name, std::vector<std::string> taps,
                                        bool realtime = true) {
        std::vector<std::string> args = {kDesktopHostBinary,
                                         "--data",
                                         data.string(),
                                         "--options",
                                         options.string(),
                                         "--writable",
                                         (dir.path() / name).string()};
        if (realtime) {
            args.emplace_back("--realtime");
        }
        args.insert(args.end(), kToTheClanScreen.begin(), kToTheClanScreen.end());
        args.insert(args.end(), taps.begin(), taps.end());
        for (const char* last : {"--exit-after-taps", "--timeout", "280"}) {
            args.emplace_back(last);
        }
        return std::make_unique<ChildProcess>(args);
    }

    testing_support::TempDir dir;
    std::unique_ptr<LoopbackProcess> dev;
    std::unique_ptr<LoopbackProcess> socket;
    fs::path data;
    fs::path options;
};

// Every request a phone made succeeded.
void expectRequestsAnswered(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (line.rfind("request ", 0) == 0) {
            EXPECT_TRUE(line.ends_with(": 200 OK") || line.ends_with(": 200")) << line;
        }
    }
}

TEST_F(ClanRoadTest, APlayerJoinsIsPromotedAndRemovedWhileTheLeaderWatches) {
    // A logs in first: the dev server's first device is the store's leader.
    auto leader = phone("phone-a", {
                                       // The card's badge opens the own clan's members.
                                       "--tap",
                                       "GDClanScene@429,209/2",
                                       // B's control button, tried until B's row is there.
                                       "--tap-repeat",
                                       std::string(kFourthRowControl) + "/1",
                                       // Each change waits for B's socket to be back after the
                                       // reconnection that B's own map info asks for.
                                       "--tap",
                                       std::string(kMakeCoLeader) + "/4",
                                       "--tap",
                                       std::string(kFourthRowControl) + "/6",
                                       "--tap",
                                       std::string(kRemove) + "/1",
                                       "--tap",
                                       "GDClanMyPanel@470,5/3",
                                   });
    ASSERT_FALSE(leader->waitForLine("scene MAP_SCENE", 90s).empty());
    auto joiner = phone("phone-b", {
                                       // The leaderboard, the second row ("Dawn Callers"), join.
                                       "--tap",
                                       "GDClanScene@48,17/2",
                                       "--tap",
                                       "GDClanLeaderboardNode@164,171/2",
                                       "--tap",
                                       "GDClanInfoNode@430,49/2",
                                       // Stays until the faction map is back.
                                       "--tap",
                                       "GDClanMap@470,5/1",
                                   });
    EXPECT_EQ(joiner->wait(), 0);
    EXPECT_EQ(leader->wait(), 0);
    const std::vector<std::string> a = leader->lines();
    const std::vector<std::string> b = joiner->lines();

    const std::vector<std::string> leaderRoad = {
        "scene GDClanScene at frame ",
        "request gdclan_mapinfo: 200 OK",
        "clan 7001 role 0 members 3, clan screen state 1",
        // The join message of the store.
        "clan 7001 role 0 members 4, clan screen state 1",
        "request gdclan_changerole: 200 OK",
        "request gdclan_reject: 200 OK",
        "clan 7001 role 0 members 3, clan screen state 1",
    };
    EXPECT_EQ(reached(a, leaderRoad), leaderRoad.size()) << joined(a);
    const std::vector<std::string> joinerRoad = {
        "clan none, clan screen state 0",
        "scene GDClanScene at frame ",
        "request gdclan_leaderboard_score: 200 OK",
        "request gdclan_detail: 200 OK",
        "clan none, clan screen state 4",
        "request gdclan_join: 200 OK",
        "clan 7001 role 2 members 4, clan screen state 1",
        "toast Your role in the clan changed",
        "clan none, clan screen state 0",
        "toast You were removed from your clan",
    };
    EXPECT_EQ(reached(b, joinerRoad), joinerRoad.size()) << joined(b);
    expectRequestsAnswered(a);
    expectRequestsAnswered(b);
}

// The leader starts a war from the clan card (the store pairs the clan with one always waiting),
// opens the war scene, waits out the preparation on the game's clock, taps an opponent, plays
// the clan fight through the fight entry to its commit and is back on the war scene, which asks
// for the war map again.
TEST_F(ClanRoadTest, AClanFightFromTheWarSceneCommitsAndComesBackToIt) {
    auto leader = phone("phone-a",
                        {
                            // The card's war button: start the war, then open it.
                            "--tap",
                            "GDClanScene@427,76/2",
                            "--tap",
                            "GDClanScene@427,76/2",
                            // The first opponent, once the preparation (10 minutes) is over.
                            "--tap",
                            "GDClanWarScene@363,129/601",
                            // The fight entry's fight button, then the ending's button until
                            // the war scene is back.
                            "--tap",
                            "FightSceneLoader@367,32",
                            "--tap-repeat",
                            "FightScene@240,60/2",
                            "--tap",
                            "GDClanWarScene@470,5/2",
                        },
                        false);
    EXPECT_EQ(leader->wait(), 0);
    const std::vector<std::string> lines = leader->lines();
    const std::vector<std::string> road = {
        "request gdclan_war: 200 OK",          "request gdclan_war_map: 200 OK",
        "scene GDClanWarScene at frame ",      "scene FightSceneLoader at frame ",
        "request gdfight_clan_begin: 200 OK",  "scene FightScene at frame ",
        "request gdfight_clan_commit: 200 OK", "scene GDClanWarScene at frame ",
        "request gdclan_war_map: 200 OK",
    };
    EXPECT_EQ(reached(lines, road), road.size()) << joined(lines);
    expectRequestsAnswered(lines);
}

}  // namespace
