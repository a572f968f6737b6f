// The chat on the game's own road: galdora-desktop phones over the demo data against the dev
// server and the socket stand-in on free loopback ports, driven by taps, and a logged-in player
// of the test on a socket.io session of its own. Each phone writes the node tree beside each
// snapshot, which is what the test reads of its screens.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/socket_io.h"
#include "engine/runtime/director.h"
#include "integration/desktop_host_binary.h"
#include "integration/dev_server_player.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ChildProcess;

class ChatRoadTest : public ::testing::Test {
  protected:
    ChatRoadTest() { dev_server_testing::copyDemoDataFor(*servers.dev, work.path()); }
    void TearDown() override {
        phones.clear();
        third.reset();
        engine::SocketIO::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // A phone of its own device (its own settings folder) that makes the taps in real time,
    // and stops after the last one's snapshot.
    ChildProcess& startPhone(const std::string& name, const std::vector<std::string>& taps) {
        std::vector<std::string> args = {
            "env",
            "GALDORA_BUILD_SETTINGS=" + dev_server_testing::kSettingsFile,
            kDesktopHostBinary,
            "--realtime",
            "--data",
            (work.path() / "data").string(),
            "--options",
            (work.path() / "options.json").string(),
            "--writable",
            (work.path() / name).string(),
            "--snapshots",
            shots(name).string(),
            "--snapshot-scenes",
            "--snapshot-trees",
            "--exit-after-taps",
            "--timeout",
            "200"};
        for (const std::string& tap : taps) {
            args.push_back("--tap");
            args.push_back(tap);
        }
        phones.push_back(std::make_unique<ChildProcess>(args));
        return *phones.back();
    }
    fs::path shots(const std::string& phone) const { return work.path() / (phone + "-shots"); }
    // The node tree of a phone's snapshot; empty when there is none.
    std::string tree(const std::string& phone, const std::string& snapshot) const {
        return dev_server_testing::readText((shots(phone) / (snapshot + ".tree.txt")).string());
    }
    // Runs the test's own socket session until the phone printed a line starting so.
    static bool pumpUntilLine(ChildProcess& phone, const std::string& prefix,
                              std::chrono::seconds limit) {
        return net_testing::pumpUntil([&] { return !phone.lines(prefix).empty(); }, limit);
    }
    static std::string said(ChildProcess& phone) {
        std::string text;
        for (const std::string& line : phone.lines()) {
            text += line + "\n";
        }
        return text;
    }

    testing_support::TempDir work;
    // The clan building opens from level 1, so A (level 7) reaches the clan screen.
    dev_server_testing::Servers servers{
        dev_server_testing::serverDataWithOpenClans(work.path()).string()};
    std::vector<std::unique_ptr<ChildProcess>> phones;
    std::unique_ptr<dev_server_testing::Player> third;
};

// The points of the town map's chat, in design points (480 wide, y up).
const std::string kHandle = "240,29";
const std::string kInvite = "377,5";
const std::string kTopRow = "200,160";
// The join button of the join panel's clan card.
const std::string kJoin = "370,60";

// The server says who sent a line: a line that names B as its sender reaches B's open panel as
// the third player's (B drops its own lines), with quotes and backslashes as they were typed.
TEST_F(ChatRoadTest, AGlobalLineReachesAnotherPhoneAsItsRealSendersWithItsTextUnchanged) {
    const std::string text = R"(He said "hi" \ back)";
    // A is the first device (the dev server's first player), B the second.
    ChildProcess& first = startPhone("a", {"MAP_SCENE@" + kHandle + "/60"});
    ASSERT_FALSE(first.waitForLine("scene MAP_SCENE", 90s).empty()) << said(first);
    ChildProcess& b = startPhone("b", {"MAP_SCENE@" + kHandle + "/2", "MAP_SCENE@1,260/8"});
    ASSERT_FALSE(b.waitForLine("scene MAP_SCENE", 90s).empty()) << said(b);
    third = std::make_unique<dev_server_testing::Player>(servers, "chat-road-third");
    const std::string bId = std::to_string(third->numericId() - 1);

    ASSERT_TRUE(pumpUntilLine(b, "tap 1 on MAP_SCENE", 60s)) << said(b);
    // The panel slides up and loads its history before the line comes.
    net_testing::pumpUntil([] { return false; }, 3s);
    third->sendGlobalLine(text, bId);
    ASSERT_TRUE(pumpUntilLine(b, "tap 2 on MAP_SCENE", 60s)) << said(b);

    // The snapshot just before B's second tap: the open panel with the line on top. B drops a
    // line of its own id and gives none of its own lines an option button: this row has one.
    const std::string shown = tree("b", "tap-2-on-MAP_SCENE");
    const size_t line = shown.find("text= " + text + " ");
    ASSERT_NE(line, std::string::npos) << shown;
    const size_t option = shown.find(R"(Button "chat_option")", line);
    EXPECT_LT(option, shown.find("Layout", line)) << "the row's option button: " << shown;
    // The row's header names the sender the dev server knows for the third device.
    const size_t row = shown.rfind("Layout", line);
    EXPECT_NE(shown.substr(row, line - row).find("text= Mira "), std::string::npos) << shown;
    EXPECT_FALSE(servers.socket->process().lines("RELAYED global_message").empty());
    first.kill();
}

// A leader's invitation by a tap reaches a player without a clan, whose row opens the clan's
// join panel; B joins there, and the join's event (type 30) turns B's town map to a member's.
TEST_F(ChatRoadTest, AnInvitationByATapOpensTheJoinPanelAndTheJoinRefreshesTheTownMap) {
    // A logs in first, so A is the dev server's first player, the leader of "Dawn Callers".
    ChildProcess& login = startPhone("a", {"MAP_SCENE@1,260/1"});
    ASSERT_EQ(login.wait(), 0) << said(login);
    // A again: the clan screen loads A's own clan (the invite button needs it), then back on
    // the town map the chat opens; the invite comes 30 s later, once B's panel is open.
    ChildProcess& a = startPhone(
        "a", {"MAP_SCENE@40,140/1", "GDClanScene@19,245/3", "MAP_SCENE@" + kHandle + "/3",
              "MAP_SCENE@" + kInvite + "/30", "MAP_SCENE@1,260/3"});
    ASSERT_FALSE(a.waitForLine("tap 3 on MAP_SCENE", 120s).empty()) << said(a);
    // B opens its chat and taps the list's top row 40 s later, after the invitation came.
    ChildProcess& b =
        startPhone("b", {"MAP_SCENE@" + kHandle + "/2", "MAP_SCENE@" + kTopRow + "/40",
                         "GDJoinClanPanel@" + kJoin + "/3", "MAP_SCENE@1,260/4"});
    ASSERT_FALSE(b.waitForLine("tap 1 on MAP_SCENE", 60s).empty()) << said(b);
    ASSERT_TRUE(a.lines("tap 4 on MAP_SCENE").empty()) << "B's panel opened after the invitation";
    EXPECT_EQ(a.wait(), 0) << said(a);
    EXPECT_EQ(b.wait(), 0) << said(b);

    // The invitation on top of B's open list, as A's line with the clan's name.
    const std::string list = tree("b", "tap-2-on-MAP_SCENE");
    const size_t invitation = list.find("text= Join our clan Dawn Callers! ");
    ASSERT_NE(invitation, std::string::npos) << list;
    const size_t row = list.rfind("Layout #7001 ", invitation);
    ASSERT_NE(row, std::string::npos) << list;
    EXPECT_NE(list.substr(row, invitation - row).find("text= DevPlayer "), std::string::npos);
    // The row opened the clan's own join panel.
    const std::string panel = tree("b", "tap-3-on-GDJoinClanPanel");
    EXPECT_NE(panel.find("GDJoinClanPanel"), std::string::npos) << panel;
    EXPECT_NE(panel.find("text= Dawn Callers "), std::string::npos) << panel;
    EXPECT_NE(panel.find("track.0=clan_disable"), std::string::npos) << panel;
    // The join went through and the town map shows the clan building of a member.
    EXPECT_FALSE(b.lines("request gdclan_join: 200 OK").empty()) << said(b);
    const std::string map = tree("b", "tap-4-on-MAP_SCENE");
    EXPECT_NE(map.find("track.0=clan_enable "), std::string::npos) << map;
    EXPECT_EQ(map.find("GDJoinClanPanel"), std::string::npos) << map;
}

}  // namespace
