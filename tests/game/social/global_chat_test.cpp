// The chat host's keep-alive and listener, and the chat panel's tabs, history and live lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "engine/scene/label.h"
#include "engine/testing/node_query.h"
#include "game/clans/gd_clan_system.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_options.h"
#include "game/core/screens/screen_test.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/user_system.h"
#include "game/core/ui/custom_list_view.h"
#include "game/core/ui/layout_panel.h"
#include "game/roosters/rooster_system.h"
#include "game/social/global_chat.h"
#include "game/social/layer_ex_global_chat.h"

namespace {

using Galdora::GlobalChat;
using Galdora::SocketEventType;
using screen_test::Reply;
using screen_test::Type;

const char* const kRooster =
    R"({"id":5001,"roosterRace":1,"name":"Blaze","levelInfo":[4,180],"stats":[120,14,9,7],"equipment":[0,0,0,0,0,0]})";

// The socket as the chat host reaches it: the pings it sends and the reconnections it forces,
// each with the frame time it happened at.
class RecordingSocket : public Galdora::SocketConnection {
  public:
    explicit RecordingSocket(const float& now) : _now(now) { registerConnection(); }
    void emitSocketMessage(const std::string& event, const std::string& text) override {
        emitted.push_back({event, text});
        if (event == "ping") {
            pings.push_back(_now);
        }
    }
    bool getIsSocketRegistered() const override { return true; }
    void reconnectSocket() override {}
    void clanStatusChange() override {}
    void forceReconnectSocket() override { reconnections.push_back(_now); }
    void resetWatchdogTimer() override {}
    void setFightFinished() override {}

    std::vector<std::pair<std::string, std::string>> emitted;
    std::vector<float> pings;
    std::vector<float> reconnections;

  private:
    const float& _now;
};

// A chat host as the town map and the clan screens are.
class ChatHost : public Galdora::LayerExGlobalChat {
  public:
    static ChatHost* create(bool mapHost) {
        return engine::createRef(new ChatHost(), [&](ChatHost* h) { return h->init(mapHost); });
    }
    void updateOnClanJoinGlobalChatPopup() override { ++clanJoins; }
    int clanJoins = 0;
};

class ChatTest : public screen_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(
            testing_support::fixturePath("game/social"));
        Galdora::GameOptions::getInstance()->initServerApisData("chat_server_api.json");
        socket = std::make_unique<RecordingSocket>(now);
        Galdora::GDClanSystem::destroyInstance();
        user()->playerId = 4200000000123;
    }
    void TearDown() override {
        socket.reset();
        Galdora::GDClanSystem::destroyInstance();
        Galdora::RoosterSystem::destroyInstance();
        ScreenTest::TearDown();
    }
    static Galdora::UserSystem* user() { return Galdora::UserSystem::getInstance(); }
    void giveRooster() {
        ASSERT_TRUE(Galdora::RoosterSystem::getInstance()->addUserRoostersData(parse(kRooster)));
    }
    // The configuration with the global chat (74) and the clan chat (63) open or closed.
    static void setChatSwitches(bool global, bool clan) {
        rapidjson::Document reply = fixture("base_info_config.json");
        rapidjson::Value open(rapidjson::kArrayType);
        for (int n = 48; n <= 88; ++n) {
            const bool closed = (n == GlobalChat::kGlobalChatSwitch && !global) ||
                                (n == GlobalChat::kClanChatSwitch && !clan);
            open.PushBack(closed ? 9999 : 1, reply.GetAllocator());
        }
        reply["config"]["gameAccessVersion"] = open;
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply))
            << Galdora::GameConfigs::getInstance()->getLastReadFailure();
    }
    static void joinClan(int role) {
        Galdora::GDClanSystem::getInstance()->setClanDetail(
            parse(R"({"id":7001,"members":[{"id":4200000000123,"role":)" + std::to_string(role) +
                  "}]}"),
            Galdora::GDClanDataFlag::ownClan);
    }
    ChatHost* enter(bool mapHost = true) {
        ChatHost* host = ChatHost::create(mapHost);
        EXPECT_NE(host, nullptr);
        scene->addChild(host);
        frames.tick();
        return host;
    }
    void post(SocketEventType type, const std::string& text) {
        Galdora::CustomSocketEvent event(text, type);
        director()->getEventDispatcher()->dispatchEvent(&event);
    }
    std::vector<std::string> sentPaths() const {
        std::vector<std::string> paths;
        for (const auto& request : http->sent()) {
            paths.push_back(request.url.substr(screen_test::kBase.size()));
        }
        return paths;
    }
    static std::string historyReply(const std::vector<std::string>& lines) {
        rapidjson::Document reply(rapidjson::kObjectType);
        rapidjson::Value data(rapidjson::kArrayType);
        for (const std::string& line : lines) {
            data.PushBack(rapidjson::Value(line.c_str(), reply.GetAllocator()),
                          reply.GetAllocator());
        }
        reply.AddMember("msg", "OK", reply.GetAllocator());
        reply.AddMember("data", data, reply.GetAllocator());
        return screen_test::jsonText(reply);
    }
    static std::string globalLine(const std::string& text, int64_t sender = 7) {
        return R"({"type":1,"mt":0,"msg":{"ms":")" + text + R"(","userName":"U","userId":")" +
               std::to_string(sender) + R"(","time":"1"}})";
    }
    static std::string clanLine(const std::string& text, int64_t time) {
        return R"({"type":1,"mt":1,"msg":{"ms":")" + text + R"(","un":"C","t":")" +
               std::to_string(time) + R"("}})";
    }
    // The text of each row of the list, top first: its body text, or the notice row's name.
    static std::vector<std::string> rowTexts(const GlobalChat* chat) {
        std::vector<std::string> texts;
        for (engine::ui::Widget* row : chat->getMessageList()->getItems()) {
            if (row->getName() == GlobalChat::kNoticeName) {
                texts.push_back("notice");
                continue;
            }
            const auto labels = engine::NodeQuery::findAllOf<engine::Label>(row);
            texts.push_back(labels.empty() ? "" : trim(labels.back()->getString()));
        }
        return texts;
    }
    static std::string trim(const std::string& text) {
        const size_t first = text.find_first_not_of(' ');
        return first == std::string::npos
                   ? ""
                   : text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    // Frames of the given seconds, with the test's clock.
    void advance(float seconds) {
        const int count = static_cast<int>(seconds / engine::FrameDriver::kFrame + 0.5f);
        for (int i = 0; i < count; ++i) {
            now += engine::FrameDriver::kFrame;
            frames.tick();
        }
    }

    float now = 0;
    std::unique_ptr<RecordingSocket> socket;
};

TEST_F(ChatTest, EnteringPingsEverySixteenSecondsAndAMissingPongForcesOneReconnection) {
    giveRooster();
    enter();
    advance(26.5f);
    ASSERT_EQ(socket->pings.size(), 2u);
    EXPECT_NEAR(socket->pings[1] - socket->pings[0], 16.0f, 0.1f);
    EXPECT_EQ(socket->emitted[0],
              std::make_pair(std::string("ping"), std::string(R"({"type":100})")));
    ASSERT_EQ(socket->reconnections.size(), 2u);
    EXPECT_NEAR(socket->reconnections[0] - socket->pings[0], 10.0f, 0.1f);
    EXPECT_NEAR(socket->reconnections[1] - socket->pings[1], 10.0f, 0.1f);
}

// A new player has no chat panel, but the pong must still be heard.
TEST_F(ChatTest, APongWithinTenSecondsStopsTheWatchdogAlsoWithoutRoosters) {
    for (const bool roosters : {true, false}) {
        SCOPED_TRACE(roosters ? "with a rooster" : "without roosters");
        if (roosters) {
            giveRooster();
        }
        socket->reconnections.clear();
        ChatHost* host = enter();
        EXPECT_EQ(host->getGlobalChat() != nullptr, roosters);
        advance(5.0f);
        post(SocketEventType::Pong, R"({"type":100})");
        advance(11.5f);
        EXPECT_TRUE(socket->reconnections.empty());
        host->removeFromParent();
        frames.tick();
        Galdora::RoosterSystem::destroyInstance();
    }
}

TEST_F(ChatTest, LeavingAndEnteringAgainKeepsOneKeepAlive) {
    ChatHost* host = enter();
    host->retain();
    host->removeFromParent();
    frames.tick();
    scene->addChild(host);
    host->release();
    frames.tick();
    socket->pings.clear();
    advance(33.0f);
    EXPECT_EQ(socket->pings.size(), 2u) << "at 16 s and 32 s, not twice each";
    host->removeFromParent();
    frames.tick();
    socket->pings.clear();
    advance(17.0f);
    EXPECT_TRUE(socket->pings.empty()) << "no keep-alive off stage";
}

TEST_F(ChatTest, SocketMessagesReachTheHostAndTheOwnLineIsNotShownTwice) {
    giveRooster();
    ChatHost* host = enter();
    post(SocketEventType::JoinedClan, "");
    EXPECT_EQ(host->clanJoins, 1);

    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    http->reply(Type::GET, screen_test::kBase + "/chat/global/history",
                Reply::of(200, historyReply({})));
    chat->handleCallback();
    frames.runSeconds(1.0f);
    ASSERT_EQ(chat->getChatPanelStatus(), Galdora::POPUP_STATUS_OPEN);
    post(SocketEventType::ChatMessage, globalLine("mine", 4200000000123));
    post(SocketEventType::ChatMessage, globalLine("theirs"));
    post(SocketEventType::ChatMessage, R"({"type":1,"mt":0})");
    frames.runFrames(3);
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"theirs"});

    EXPECT_TRUE(host->closeChatPanel()) << "the first back press closes the chat";
    EXPECT_FALSE(host->closeChatPanel()) << "moving: the screen decides";
}

TEST_F(ChatTest, OpeningLoadsTheGlobalHistoryOnceAndShowsItOneRowPerFrame) {
    giveRooster();
    ChatHost* host = enter();
    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    const std::string url = screen_test::kBase + "/chat/global/history";
    http->reply(Type::GET, url, Reply::held());
    chat->handleCallback();
    frames.tick();
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"notice"}) << "PLEASE_WAIT";
    chat->refreshChat();
    frames.tick();
    EXPECT_EQ(sentPaths(), std::vector<std::string>{"/chat/global/history"})
        << "a second refresh while the reply is held sends nothing";

    http->answerHeld(0, Reply::of(200, historyReply({globalLine("a"), "{broken", globalLine("b"),
                                                     globalLine("c")})));
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) {
        frames.tick();
        counts.push_back(chat->getMessageList()->getItems().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 3})) << "one row per frame";
    EXPECT_EQ(rowTexts(chat), (std::vector<std::string>{"c", "b", "a"})) << "the last on top";
    EXPECT_TRUE(chat->isReady());
}

TEST_F(ChatTest, TheClanTabShowsTheNewestOnTopThenLeadersAskForJoinRequests) {
    giveRooster();
    joinClan(0);
    ChatHost* host = enter(/*mapHost=*/false);
    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    http->reply(Type::GET, screen_test::kBase + "/gdclan/chathistory",
                Reply::of(200, historyReply({clanLine("second", 20), clanLine("first", 10),
                                             R"({"type":6,"msg":{"un":"x","t":"30"}})",
                                             clanLine("third", 30)})));
    http->reply(Type::GET, screen_test::kBase + "/gdclan/pending",
                Reply::of(200, R"({"msg":"OK","data":[]})"));
    chat->handleCallback();
    frames.runSeconds(0.5f);
    EXPECT_EQ(chat->getSelectedTab(), GlobalChat::kClanTab) << "a clan screen opens the clan tab";
    EXPECT_EQ(rowTexts(chat), (std::vector<std::string>{"third", "second", "first"}));
    EXPECT_EQ(sentPaths(), (std::vector<std::string>{"/gdclan/chathistory", "/gdclan/pending"}));
}

TEST_F(ChatTest, LiveLinesOnAClosedPanel) {
    giveRooster();
    joinClan(2);
    ChatHost* host = enter(/*mapHost=*/false);
    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    chat->tabCallback(GlobalChat::kClanTab);
    chat->closeChatPanel();
    frames.runSeconds(1.0f);
    ASSERT_EQ(chat->getBackground()->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(chat->addMessage(parse(clanLine("x", 1)))) << "closed: only a flash";
    EXPECT_EQ(chat->getBackground()->getNumberOfRunningActions(), 1u) << "the flash";
    frames.runSeconds(1.0f);
    chat->tabCallback(GlobalChat::kGlobalTab);
    chat->closeChatPanel();
    frames.runSeconds(1.0f);
    EXPECT_FALSE(chat->addMessage(parse(globalLine("lost")))) << "closed global: dropped";
    EXPECT_EQ(chat->getBackground()->getNumberOfRunningActions(), 0u) << "not even a flash";
    frames.runFrames(3);
    EXPECT_TRUE(rowTexts(chat).empty());
}

TEST_F(ChatTest, WithoutPermissionTheGlobalTabShowsTheBlockAndSendsNothing) {
    giveRooster();
    user()->chatAllowed = false;
    ChatHost* host = enter();
    GlobalChat* chat = host->getGlobalChat();
    ASSERT_NE(chat, nullptr);
    chat->handleCallback();
    frames.runSeconds(0.5f);
    EXPECT_EQ(rowTexts(chat), std::vector<std::string>{"notice"}) << "GLOBAL_CHAT_BLOCK";
    EXPECT_TRUE(http->sent().empty());
}

TEST_F(ChatTest, TheSwitchesDecideWhetherThePanelExistsAndWhichTabsTakeTouches) {
    giveRooster();
    setChatSwitches(/*global=*/false, /*clan=*/true);
    EXPECT_EQ(GlobalChat::create(true), nullptr) << "no global chat and no clan";
    EXPECT_EQ(enter()->getGlobalChat(), nullptr);
    EXPECT_TRUE(errors.empty()) << "layout reads show no GAME_ACCESS";

    joinClan(2);
    GlobalChat* clanOnly = GlobalChat::create(true);
    ASSERT_NE(clanOnly, nullptr);
    EXPECT_EQ(clanOnly->getSelectedTab(), GlobalChat::kClanTab);
    EXPECT_FALSE(clanOnly->getTabArea(GlobalChat::kGlobalTab)->isTouchEnabled());

    setChatSwitches(/*global=*/true, /*clan=*/false);
    GlobalChat* globalOnly = GlobalChat::create(true);
    ASSERT_NE(globalOnly, nullptr);
    EXPECT_EQ(globalOnly->getSelectedTab(), GlobalChat::kGlobalTab);
    EXPECT_FALSE(globalOnly->getTabArea(GlobalChat::kClanTab)->isTouchEnabled());
    setChatSwitches(/*global=*/true, /*clan=*/true);
    globalOnly->updateTabAccessibility();
    EXPECT_EQ(globalOnly->getSelectedTab(), GlobalChat::kClanTab);
    EXPECT_TRUE(globalOnly->getTabArea(GlobalChat::kClanTab)->isTouchEnabled());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
