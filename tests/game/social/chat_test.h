#pragma once

#include <gtest/gtest.h>

// The chat tests' world: a recording socket, a chat host like the town map, and the fixture that
// puts a player with a rooster and a clan in front of it.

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

namespace chat_test {

using Galdora::GlobalChat;
using Galdora::SocketEventType;
using screen_test::Reply;
using screen_test::Type;

// Pixels of the game's art per point of its 480 x 320 design.
constexpr float kArtScale = 1024.0f / 480;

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
        // The options read the chat's strings; the screens' folders come after.
        auto* files = engine::FileUtils::getInstance();
        const std::string social = testing_support::fixturePath("game/social");
        files->setSearchPaths({social});
        core_test::CoreTest::loadOptions("en");
        for (const std::string& folder :
             {social, std::string("screens"), testing_support::fixturePath("engine"),
              testing_support::fixturePath("game/roosters/art")}) {
            files->addSearchPath(folder);
        }
        Galdora::GameOptions::getInstance()->initServerApisData("chat_server_api.json");
        // The game's art scale: the panel's sizes are those of the phone.
        director()->setContentScaleFactor(kArtScale);
        socket = std::make_unique<RecordingSocket>(now);
        Galdora::GDClanSystem::destroyInstance();
        user()->playerId = 4200000000123;
    }
    void TearDown() override {
        director()->setContentScaleFactor(1);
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

    // The own clan 7001 with the player in that role, and its name.
    static void joinNamedClan(int role, const std::string& name) {
        Galdora::GDClanSystem::getInstance()->setClanDetail(
            parse(R"({"id":7001,"name":")" + name + R"(","members":[{"id":4200000000123,"role":)" +
                  std::to_string(role) + "}]}"),
            Galdora::GDClanDataFlag::ownClan);
    }
    // A player with a rooster on the host, the panel opened on empty histories.
    GlobalChat* openChat(bool mapHost = true) {
        giveRooster();
        http->reply(Type::GET, screen_test::kBase + "/chat/global/history",
                    Reply::of(200, historyReply({})));
        http->reply(Type::GET, screen_test::kBase + "/gdclan/chathistory",
                    Reply::of(200, historyReply({})));
        http->reply(Type::GET, screen_test::kBase + "/gdclan/pending",
                    Reply::of(200, R"({"msg":"OK","data":[]})"));
        host = enter(mapHost);
        GlobalChat* chat = host ? host->getGlobalChat() : nullptr;
        if (chat) {
            chat->handleCallback();
            frames.runSeconds(1.0f);
        }
        return chat;
    }
    // The texts sent on one socket event.
    std::vector<std::string> sent(const std::string& event) const {
        std::vector<std::string> texts;
        for (const auto& [name, text] : socket->emitted) {
            if (name == event) {
                texts.push_back(text);
            }
        }
        return texts;
    }

    float now = 0;
    std::unique_ptr<RecordingSocket> socket;
    ChatHost* host = nullptr;
};

}  // namespace chat_test
