// The socket stand-in's chat relay (tools/socketio-peer): global lines to every registered
// client, clan lines to the sender's clan, and the sender's id, name and clan written by the
// server from the registration, never taken from the line. The players are those a small
// session server of the test vouches for, so that each has the name and clan a case needs.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/socket_io.h"
#include "integration/dev_server_test_support.h"

namespace {

using dev_server_testing::LoopbackProcess;
using engine::SocketIO;
using engine::SocketIOClient;

// A player as the session server knows it.
struct Identity {
    std::string id;
    std::string token;
    std::string name;
    int64_t clanId = 0;
    std::string clanName;
};

const Identity kAnn{"11", "token-ann", "Ann", 5, "Spurs"};
const Identity kBo{"12", "token-bo", "Bo", 5, "Spurs"};
const Identity kCy{"13", "token-cy", "Cy", 6, "Combs"};
const Identity kDee{"14", "token-dee", "Dee", 0, ""};
// In a clan whose name the server does not know yet.
const Identity kEve{"15", "token-eve", "Eve", 7, ""};
const Identity* const kPlayers[] = {&kAnn, &kBo, &kCy, &kDee, &kEve};

// A socket.io session of the test (the engine's client) that records the chat lines it hears.
class Chatter : public engine::SocketIODelegate {
  public:
    // Connects as `who`, registering with its token unless `registered` is false.
    Chatter(const LoopbackProcess& peer, const Identity& who, bool registered = true) {
        // The engine keeps one client per address: the name in the query makes it this one's.
        _client = SocketIO::connect(peer.url("/?chatter=" + who.name), *this);
        for (const char* event : {"global_message", "clan_message"}) {
            _client->on(event, [this, event](SocketIOClient*, const std::string& text) {
                heard.push_back({event, text});
            });
        }
        _client->on("register_callback",
                    [this](SocketIOClient*, const std::string&) { _registered = true; });
        EXPECT_TRUE(net_testing::pumpUntil([this] { return _connected; })) << who.name;
        if (registered) {
            _client->emit("register_user", R"({"playerId":")" + who.id + R"(","accessToken":")" +
                                               who.token + R"("})");
            EXPECT_TRUE(net_testing::pumpUntil([this] { return _registered; })) << who.name;
        }
    }
    ~Chatter() override { _client->disconnect(); }

    void say(const std::string& event, const std::string& line) { _client->emit(event, line); }
    // The texts heard of that event, after waiting until there are `count` of them.
    std::vector<std::string> waitFor(const std::string& event, size_t count) {
        std::vector<std::string> texts;
        net_testing::pumpUntil([&] {
            texts.clear();
            for (const auto& [name, text] : heard) {
                if (name == event) {
                    texts.push_back(text);
                }
            }
            return texts.size() >= count;
        });
        return texts;
    }

    void onConnect(SocketIOClient*) override { _connected = true; }
    void onClose(SocketIOClient*) override {}
    void onError(SocketIOClient*, const std::string&) override {}

    std::vector<std::pair<std::string, std::string>> heard;

  private:
    SocketIOClient* _client = nullptr;
    bool _connected = false;
    bool _registered = false;
};

std::string globalLine(const std::string& text, const std::string& userId,
                       const std::string& userName, int64_t clanId, const std::string& clanName) {
    return R"({"type":1,"mt":0,"msg":{"ms":")" + text + R"(","userName":")" + userName +
           R"(","userId":")" + userId + R"(","time":"1767222000","clanName":")" + clanName +
           R"(","clanId":)" + std::to_string(clanId) + "}}";
}

std::string clanLine(const std::string& text, const std::string& un, int64_t clanId) {
    return R"({"type":1,"mt":1,"msg":{"message":")" + text + R"(","ms":")" + text + R"(","un":")" +
           un + R"(","clanId":)" + std::to_string(clanId) + R"(,"lid":1,"t":"1767222000"}})";
}

class SocketChatRelayTest : public ::testing::Test {
  protected:
    SocketChatRelayTest() {
        sessions.routes().Post(
            "/__control/session", [](const httplib::Request& request, httplib::Response& response) {
                const rapidjson::Document body = dev_server_testing::parseJson(request.body);
                std::string answer = R"({"valid":false})";
                for (const Identity* who : kPlayers) {
                    if (body.IsObject() && body.HasMember("playerId") &&
                        body["playerId"].IsString() && body["playerId"].GetString() == who->id &&
                        body.HasMember("accessToken") && body["accessToken"].IsString() &&
                        body["accessToken"].GetString() == who->token) {
                        answer = R"({"valid":true,"name":")" + who->name + R"(","clanId":)" +
                                 std::to_string(who->clanId) + R"(,"clanName":")" + who->clanName +
                                 R"("})";
                    }
                }
                response.set_content(answer, "application/json");
            });
        sessions.start();
        peer = dev_server_testing::startSocketPeer(sessions.url(""));
    }
    void TearDown() override {
        chatters.clear();
        SocketIO::destroyInstance();
        peer.reset();
        sessions.stop();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    Chatter& join(const Identity& who, bool registered = true) {
        chatters.push_back(std::make_unique<Chatter>(*peer, who, registered));
        return *chatters.back();
    }
    // Waits until the stand-in printed `count` lines starting with `prefix`.
    bool printed(const std::string& prefix, size_t count) {
        return net_testing::pumpUntil(
            [&] { return peer->process().lines(prefix).size() >= count; });
    }

    net_testing::LoopbackHttpServer sessions;
    std::unique_ptr<LoopbackProcess> peer;
    std::vector<std::unique_ptr<Chatter>> chatters;
};

// The sender claims to be Bo; every registered client, the sender too, hears Ann, with the text
// as typed. The unregistered session hears nothing.
TEST_F(SocketChatRelayTest, AGlobalLineReachesEveryRegisteredClientAsItsRealSender) {
    Chatter& ann = join(kAnn);
    Chatter& bo = join(kBo);
    Chatter& dee = join(kDee);
    Chatter& lurker = join(kCy, false);
    const std::string text = R"(say \"hi\" \\ back)";
    ann.say("global_chat_send_msg", globalLine(text, kBo.id, kBo.name, -1, ""));
    const std::string relayed = globalLine(text, kAnn.id, kAnn.name, -1, "");
    for (Chatter* heard : {&ann, &bo, &dee}) {
        EXPECT_EQ(heard->waitFor("global_message", 1), std::vector<std::string>{relayed});
    }
    EXPECT_TRUE(printed("RELAYED global_message 3", 1));
    EXPECT_TRUE(lurker.heard.empty());
}

// An invitation carries the sender's own clan, whatever clan it names; without a named clan
// of its own the sender's invitation is a plain line.
TEST_F(SocketChatRelayTest, AnInvitationCarriesTheSendersOwnClanOrNone) {
    struct Case {
        const Identity* sender;
        int64_t clanId;
        std::string clanName;
    };
    const Case cases[] = {
        {&kAnn, 5, "Spurs"},
        {&kDee, -1, ""},
        {&kEve, -1, ""},
    };
    Chatter& listener = join(kCy);
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender->name);
        Chatter& sender = join(*c.sender);
        sender.say("global_chat_send_msg", globalLine("Join us", kBo.id, "Bo", 6, "Combs"));
        const auto heard = listener.waitFor("global_message", ++sent);
        ASSERT_EQ(heard.size(), sent);
        EXPECT_EQ(heard.back(),
                  globalLine("Join us", c.sender->id, c.sender->name, c.clanId, c.clanName));
    }
}

// A clan line goes to the registered members of the sender's own clan, whatever clan it names;
// a player without a clan reaches nobody.
TEST_F(SocketChatRelayTest, AClanLineReachesOnlyTheSendersClan) {
    Chatter& ann = join(kAnn);
    Chatter& bo = join(kBo);
    Chatter& cy = join(kCy);
    Chatter& dee = join(kDee);
    dee.say("send_message_to_clan", clanLine("from dee", "Cy", kCy.clanId));
    EXPECT_TRUE(printed("DROPPED no-clan " + kDee.id, 1));
    ann.say("send_message_to_clan", clanLine("war tonight", "Cy", kCy.clanId));
    const std::string relayed = clanLine("war tonight", kAnn.name, kAnn.clanId);
    for (Chatter* member : {&ann, &bo}) {
        EXPECT_EQ(member->waitFor("clan_message", 1), std::vector<std::string>{relayed});
    }
    EXPECT_TRUE(printed("RELAYED clan_message 2", 1));
    // Lines from one session arrive in order: Cy's own line coming first shows that nothing
    // of Ann's or Dee's reached Cy.
    cy.say("send_message_to_clan", clanLine("mine", "Cy", kCy.clanId));
    EXPECT_EQ(cy.waitFor("clan_message", 1),
              std::vector<std::string>{clanLine("mine", kCy.name, kCy.clanId)});
    EXPECT_TRUE(dee.heard.empty());
}

// Lines from a session that never registered, and lines that are not chat lines, go to
// nobody; the relay goes on for the next line.
TEST_F(SocketChatRelayTest, UnregisteredOrMalformedLinesReachNobody) {
    Chatter& ann = join(kAnn);
    Chatter& lurker = join(kBo, false);
    lurker.say("global_chat_send_msg", globalLine("hi", kBo.id, kBo.name, -1, ""));
    lurker.say("send_message_to_clan", clanLine("hi", kBo.name, kBo.clanId));
    EXPECT_TRUE(printed("DROPPED unregistered -", 2));
    for (const char* malformed :
         {R"({"type":1,"mt":0})", R"({"type":1,"msg":[1]})", "[1]", "not a line"}) {
        ann.say("global_chat_send_msg", malformed);
    }
    EXPECT_TRUE(printed("DROPPED malformed " + kAnn.id, 4));
    ann.say("global_chat_send_msg", globalLine("after", kAnn.id, kAnn.name, -1, ""));
    EXPECT_EQ(ann.waitFor("global_message", 1),
              std::vector<std::string>{globalLine("after", kAnn.id, kAnn.name, -1, "")});
    EXPECT_TRUE(lurker.heard.empty());
}

}  // namespace
