// The socket stand-in's chat relay (tools/socketio-peer): global lines to every registered
// client, clan lines to the sender's clan, and the sender's id, name and clan written by the
// server from the registration, never taken from the line. The players are those a small
// session server of the test vouches for, so that each has the name and clan a case needs.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/socket_io.h"
#include "integration/dev_server_player.h"

namespace {

using dev_server_testing::ChatLine;
using dev_server_testing::LoopbackProcess;
using dev_server_testing::SocketSession;
using engine::SocketIO;
using Lines = std::vector<std::string>;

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

// The line as the server relays it from `sender`: its id and name in place of the claimed.
ChatLine from(const Identity& sender, ChatLine line) {
    line.userId = sender.id;
    line.userName = sender.name;
    return line;
}

class SocketChatRelayTest : public ::testing::Test {
  protected:
    SocketChatRelayTest() {
        sessionServer.routes().Post(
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
        sessionServer.start();
        peer = dev_server_testing::startSocketPeer(sessionServer.url(""));
    }
    void TearDown() override {
        sessions.clear();
        SocketIO::destroyInstance();
        peer.reset();
        sessionServer.stop();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    SocketSession& join(const Identity& who, bool registered = true) {
        sessions.push_back(
            std::make_unique<SocketSession>(*peer, who.name, who.id, who.token, registered));
        return *sessions.back();
    }
    // Waits until the stand-in printed `count` lines starting with `prefix`.
    bool printed(const std::string& prefix, size_t count) {
        return net_testing::pumpUntil(
            [&] { return peer->process().lines(prefix).size() >= count; });
    }
    // The lines, once there are `count` of them.
    static const Lines& waitForLines(const Lines& lines, size_t count) {
        net_testing::pumpUntil([&] { return lines.size() >= count; });
        return lines;
    }

    net_testing::LoopbackHttpServer sessionServer;
    std::unique_ptr<LoopbackProcess> peer;
    std::vector<std::unique_ptr<SocketSession>> sessions;
};

// The sender claims to be Bo; every registered client, the sender too, hears Ann, with the text
// as typed. The unregistered session hears nothing.
TEST_F(SocketChatRelayTest, AGlobalLineReachesEveryRegisteredClientAsItsRealSender) {
    SocketSession& ann = join(kAnn);
    SocketSession& bo = join(kBo);
    SocketSession& dee = join(kDee);
    SocketSession& lurker = join(kCy, false);
    const ChatLine sent{.text = R"(say "hi" \ back)", .userId = kBo.id, .userName = kBo.name};
    ann.socket()->emit("global_chat_send_msg", sent.global());
    for (SocketSession* heard : {&ann, &bo, &dee}) {
        EXPECT_EQ(waitForLines(heard->globalLines, 1), Lines{from(kAnn, sent).global()});
    }
    EXPECT_TRUE(printed("RELAYED global_message 3", 1));
    EXPECT_TRUE(lurker.globalLines.empty());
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
    const ChatLine invitation{.text = "Join us",
                              .userId = kBo.id,
                              .userName = kBo.name,
                              .clanId = 6,
                              .clanName = "Combs"};
    SocketSession& listener = join(kCy);
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sender->name);
        join(*c.sender).socket()->emit("global_chat_send_msg", invitation.global());
        const Lines& heard = waitForLines(listener.globalLines, ++sent);
        ASSERT_EQ(heard.size(), sent);
        ChatLine relayed = from(*c.sender, invitation);
        relayed.clanId = c.clanId;
        relayed.clanName = c.clanName;
        EXPECT_EQ(heard.back(), relayed.global());
    }
}

// A clan line goes to the registered members of the sender's own clan, whatever clan it names;
// a player without a clan reaches nobody.
TEST_F(SocketChatRelayTest, AClanLineReachesOnlyTheSendersClan) {
    SocketSession& ann = join(kAnn);
    SocketSession& bo = join(kBo);
    SocketSession& cy = join(kCy);
    SocketSession& dee = join(kDee);
    const ChatLine sent{.text = "war tonight", .userName = kCy.name, .clanId = kCy.clanId};
    dee.socket()->emit("send_message_to_clan", sent.clan());
    EXPECT_TRUE(printed("DROPPED no-clan " + kDee.id, 1));
    ann.socket()->emit("send_message_to_clan", sent.clan());
    ChatLine relayed = from(kAnn, sent);
    relayed.clanId = kAnn.clanId;
    for (SocketSession* member : {&ann, &bo}) {
        EXPECT_EQ(waitForLines(member->clanLines, 1), Lines{relayed.clan()});
    }
    EXPECT_TRUE(printed("RELAYED clan_message 2", 1));
    // Lines from one session arrive in order: Cy's own line coming first shows that nothing
    // of Ann's or Dee's reached Cy.
    cy.socket()->emit("send_message_to_clan", sent.clan());
    EXPECT_EQ(waitForLines(cy.clanLines, 1), Lines{from(kCy, sent).clan()});
    EXPECT_TRUE(dee.clanLines.empty());
}

// Lines from a session that never registered, and lines that are not chat lines, go to
// nobody; the relay goes on for the next line.
TEST_F(SocketChatRelayTest, UnregisteredOrMalformedLinesReachNobody) {
    SocketSession& ann = join(kAnn);
    SocketSession& lurker = join(kBo, false);
    const ChatLine line{.text = "hi", .userId = kBo.id, .userName = kBo.name, .clanId = 5};
    lurker.socket()->emit("global_chat_send_msg", line.global());
    lurker.socket()->emit("send_message_to_clan", line.clan());
    EXPECT_TRUE(printed("DROPPED unregistered -", 2));
    for (const char* malformed :
         {R"({"type":1,"mt":0})", R"({"type":1,"msg":[1]})", "[1]", "not a line"}) {
        ann.socket()->emit("global_chat_send_msg", malformed);
    }
    EXPECT_TRUE(printed("DROPPED malformed " + kAnn.id, 4));
    ann.sendGlobalLine("after");
    const auto after = ann.waitFor(ann.globalLines, [](const std::string&) { return true; });
    ASSERT_TRUE(after);
    const auto relayed = dev_server_testing::parseJson(*after);
    EXPECT_STREQ(relayed["msg"]["ms"].GetString(), "after");
    EXPECT_EQ(ann.globalLines.size(), 1u);
    EXPECT_TRUE(lurker.globalLines.empty() && lurker.clanLines.empty());
}

}  // namespace
