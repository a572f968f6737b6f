// The background node's socket connection: when it connects and registers, what ends it, and
// how every incoming message becomes a "socket_event".
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/events/event_dispatcher.h"
#include "game/app/background_node_test.h"

namespace {

using background_test::BackgroundTest;
using background_test::kPlayerA;
using background_test::kSocketAddress;
using background_test::Session;
using background_test::SocketEventWatcher;

using SocketConnectionTest = BackgroundTest;

// Waits are checked from both sides, just short of the due time and just past it, so an attempt
// that comes too early fails as surely as one that comes too late.
TEST_F(SocketConnectionTest,
       FirstAttemptComesOneSecondAfterLoginThenEveryTenSecondsUntilRegistered) {
    // The base-info reply is applied and a previous session's id is still there: no connection
    // before the login reply.
    frames.runSeconds(5);
    EXPECT_EQ(sockets->sessionCount(), 0u);

    login();
    frames.runSeconds(0.9f);
    EXPECT_EQ(sockets->sessionCount(), 0u);
    frames.runSeconds(0.2f);
    ASSERT_EQ(sockets->sessionCount(), 1u);
    EXPECT_EQ(sockets->session(0).uri(), kSocketAddress);

    // No session could be made: the next attempt opens a new one 10 s later.
    sockets->session(0).fail("connection refused");
    // The first attempt fell between 0.9 s and 1.1 s after login, so the next is due between 10.9
    // s and 11.1 s. These 9.8 s lead to 10.9 s, the following 0.3 s to 11.2 s.
    frames.runSeconds(9.8f);
    EXPECT_EQ(sockets->sessionCount(), 1u);
    frames.runSeconds(0.3f);
    ASSERT_EQ(sockets->sessionCount(), 2u);

    Session& session = sockets->session(1);
    session.accept();
    frames.tick();
    // Registration follows the accepted connection within a frame and does not wait for the 10 s
    // timer.
    EXPECT_EQ(registrations(session), std::vector<std::string>{kPlayerA});
    // Having sent the registration is not enough; the flag waits for the server's acknowledgement.
    EXPECT_FALSE(node->getIsSocketRegistered());

    // The server does not answer: registered again on the same session 10 s later.
    frames.runSeconds(9.8f);
    EXPECT_EQ(registrations(session).size(), 1u);
    frames.runSeconds(0.3f);
    EXPECT_EQ(registrations(session), (std::vector<std::string>{kPlayerA, kPlayerA}));

    // A "register_callback" without a text "Msg" is no acknowledgement.
    session.deliver("register_callback", R"({"Msg":7})");
    frames.tick();
    EXPECT_FALSE(node->getIsSocketRegistered());
    // Here the payload is a JSON string that itself holds JSON, so it is decoded twice before
    // "Msg" can be read. The plain object form is accepted as well, as the lost-session test
    // shows.
    session.deliver("register_callback", R"("{\"Msg\":\"ok\"}")");
    frames.tick();
    EXPECT_TRUE(node->getIsSocketRegistered());

    // Long enough for three more 10 s attempts. Neither count moves, so the acknowledgement has
    // stopped both reconnecting and registering.
    frames.runSeconds(30);
    EXPECT_EQ(sockets->sessionCount(), 2u);
    EXPECT_EQ(registrations(session).size(), 2u);
}

TEST_F(SocketConnectionTest, LogoutEndsTheConnectionAndTheNextLoginRegistersTheNewPlayer) {
    Session& first = connectAndRegister(kPlayerA);

    user()->logout();
    frames.tick();
    EXPECT_FALSE(node->getIsSocketRegistered());
    EXPECT_TRUE(first.isReleasedByClient());
    EXPECT_EQ(node->getSocketClient(), nullptr);

    // The next base-info reply alone connects nobody.
    user()->loaded = true;
    frames.runSeconds(5);
    EXPECT_EQ(sockets->sessionCount(), 1u);

    const std::string playerB = "4294967999";
    login(playerB);
    // The one-second wait starts afresh with the new login.
    frames.runSeconds(1.1f);
    ASSERT_EQ(sockets->sessionCount(), 2u);
    Session& second = sockets->lastSession();
    second.accept();
    frames.tick();
    // The list holds the new id alone, so nothing of the first player's registration is carried
    // over to the second session.
    EXPECT_EQ(registrations(second), std::vector<std::string>{playerB});
}

TEST_F(SocketConnectionTest, ALoginReplyThatDoesNotReadConnectsNobody) {
    rapidjson::Document reply = fixture("login_reply.json");
    reply["data"].RemoveMember("token");
    EXPECT_FALSE(user()->init(reply["data"]));
    // Covers the attempt due after 1 s and the repeat 10 s later, so a merely delayed connection
    // would be caught too.
    frames.runSeconds(12);
    EXPECT_EQ(sockets->sessionCount(), 0u);
}

TEST_F(SocketConnectionTest, ALostSessionIsReplacedByTheNextAttempt) {
    struct Case {
        const char* what;
        void (*end)(Session&);
    };
    const Case cases[] = {
        {"transport lost", [](Session& s) { s.drop(); }},
        {"server ended it", [](Session& s) { s.serverDisconnect(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first round opens its own session; the second ends the one that replaced it. Each
        // round therefore has to finish with a registered session, and the count goes from 1 to 2,
        // then from 2 to 3.
        Session& lost =
            sockets->sessionCount() == 0 ? connectAndRegister() : sockets->lastSession();
        const size_t before = sockets->sessionCount();
        c.end(lost);
        frames.tick();
        // One frame is enough for the node to clear the flag and let go of its client, while the
        // replacement waits for the timer.
        EXPECT_FALSE(node->getIsSocketRegistered());
        EXPECT_EQ(node->getSocketClient(), nullptr);
        EXPECT_TRUE(lost.isReleasedByClient());

        // The repeat timer may be anywhere in its cycle when the session ends, so just over one
        // full 10 s interval is needed to be sure of exactly one attempt.
        frames.runSeconds(10.1f);
        ASSERT_EQ(sockets->sessionCount(), before + 1);
        Session& next = sockets->lastSession();
        next.accept();
        frames.tick();
        EXPECT_EQ(registrations(next), std::vector<std::string>{kPlayerA});
        next.deliver("register_callback", R"({"Msg":"ok"})");
        frames.tick();
        EXPECT_TRUE(node->getIsSocketRegistered());
    }
}

TEST_F(SocketConnectionTest, EmitsTravelOnTheLiveClientOnly) {
    // With no client the message is dropped, not kept for later: after connecting, index 1 below
    // is the ping sent then, right behind the registration at index 0.
    node->emitSocketMessage("ping", R"({"type":100})");
    node->reconnectSocket();
    EXPECT_EQ(sockets->sessionCount(), 0u);

    Session& session = connectAndRegister();
    node->emitSocketMessage("ping", R"({"type":100})");
    // Sends the registration again over the same session, even though the node is already
    // registered.
    node->clanStatusChange();
    // Stops the test before the indexed reads below if a message is missing.
    ASSERT_GE(session.emitted().size(), 3u);
    EXPECT_EQ(session.emitted()[1],
              (std::pair<std::string, std::string>{"ping", R"({"type":100})"}));
    EXPECT_EQ(session.emitted()[2],
              (std::pair<std::string, std::string>{
                  "register_user",
                  R"({"playerId":")" + kPlayerA + R"(","accessToken":"test-access-token"})"}));

    // The chat screens' watchdog: the old session is let go and a new one opened at once.
    node->forceReconnectSocket();
    EXPECT_TRUE(session.isReleasedByClient());
    // No frame has run since the call, so the new session is opened within it and not by the
    // timer. It still has to be accepted and registered like any other.
    ASSERT_EQ(sockets->sessionCount(), 2u);
    EXPECT_FALSE(node->getIsSocketRegistered());
    sockets->lastSession().accept();
    frames.tick();
    EXPECT_EQ(registrations(sockets->lastSession()), std::vector<std::string>{kPlayerA});
}

// Starts each test with a registered session, so the messages delivered are the only thing left to
// vary.
class SocketMessageTest : public BackgroundTest {
  protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        session = &connectAndRegister();
    }
    Session* session = nullptr;
};

TEST_F(SocketMessageTest, EveryMessageIsPostedWithItsTypeOrDropped) {
    struct Case {
        const char* event;
        const char* payload;
        // "type message" of the posted event; none when nothing is posted.
        std::optional<std::string> posted;
    };
    // For most events the posted type is the payload's own integer "type", so a text "1", a
    // missing type, an array or broken JSON posts nothing. A "fight_activity" carries no type and
    // gets one from its content: 15 if "PayLoad" has a "BeginSender", whether text or number, and
    // 14 otherwise, also when "PayLoad" is null or absent. The message text is passed on unchanged
    // apart from the decoding of a wrapping string.
    const Case cases[] = {
        {"json", R"({"type":3,"date":1})", R"(3 {"type":3,"date":1})"},
        {"global_message", R"({"type":1,"msg":{"userId":"7","text":"hi"}})",
         R"(1 {"type":1,"msg":{"userId":"7","text":"hi"}})"},
        // A JSON string holding the message: decoded, escapes and all.
        {"clan_message", R"("{\"type\":3}")", R"(3 {"type":3})"},
        {"global_message", R"("{\"type\":1,\"msg\":{\"text\":\"say \\\"hi\\\" \\\\o/\"}}")",
         R"(1 {"type":1,"msg":{"text":"say \"hi\" \\o/"}})"},
        {"pong", R"({"type":100})", R"(100 {"type":100})"},
        {"json", R"({"type":"1"})", std::nullopt},
        {"json", R"({"msg":"no type"})", std::nullopt},
        {"json", R"({"type":1)", std::nullopt},
        {"clan_message", R"("{\"type\":1)", std::nullopt},
        {"json", R"([1,2])", std::nullopt},
        {"fight_activity", R"({"PayLoad":null,"Kind":2})", R"(14 {"PayLoad":null,"Kind":2})"},
        {"fight_activity", R"({"Kind":2})", R"(14 {"Kind":2})"},
        {"fight_activity", R"({"PayLoad":{"Round":1}})", R"(14 {"PayLoad":{"Round":1}})"},
        {"fight_activity", R"({"PayLoad":{"BeginSender":"42"}})",
         R"(15 {"PayLoad":{"BeginSender":"42"}})"},
        {"fight_activity", R"("{\"PayLoad\":{\"BeginSender\":1}}")",
         R"(15 {"PayLoad":{"BeginSender":1}})"},
        {"fight_activity", R"({"PayLoad":)", std::nullopt},
        // Plain "message" events are not game messages.
        {"message", R"({"type":1})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.payload);
        // A new watcher for each case, set up before the delivery, so details() holds this case's
        // events alone.
        SocketEventWatcher watcher;
        session->deliver(c.event, c.payload);
        frames.tick();
        // Comparing whole lists also catches a message that is posted twice.
        const std::vector<std::string> expected =
            c.posted ? std::vector<std::string>{*c.posted} : std::vector<std::string>{};
        EXPECT_EQ(watcher.details(), expected);
    }
}

TEST_F(SocketMessageTest, ListenersReadTheDecodedTextAsJson) {
    std::string text;
    // The cast relies on events under kName being CustomSocketEvent objects. A failed ASSERT
    // leaves only the lambda, but text then stays empty and the check after the frame fails as
    // well.
    auto* listener = director()->getEventDispatcher()->addCustomEventListener(
        Galdora::CustomSocketEvent::kName, [&](engine::EventCustom* e) {
            rapidjson::Document document;
            ASSERT_TRUE(static_cast<Galdora::CustomSocketEvent*>(e)->getMessageParsed(document));
            text = document["msg"]["text"].GetString();
        });
    // Two layers of escaping: decoding the outer string gives {"type":1,"msg":{"text":"a \"b\""}},
    // and parsing that gives a "b".
    session->deliver("global_message", R"("{\"type\":1,\"msg\":{\"text\":\"a \\\"b\\\"\"}}")");
    frames.tick();
    EXPECT_EQ(text, R"(a "b")");
    // The listener holds references to locals of this test, so it must be gone before they are.
    director()->getEventDispatcher()->removeEventListener(listener);

    // Built directly, because text that does not parse is dropped on its way from the socket and
    // would reach no listener. The caller gets false, and the parse error stays readable in the
    // document.
    Galdora::CustomSocketEvent broken("{\"type\":", Galdora::SocketEventType::ChatMessage);
    rapidjson::Document document;
    EXPECT_FALSE(broken.getMessageParsed(document));
    EXPECT_TRUE(document.HasParseError());
}

}  // namespace
