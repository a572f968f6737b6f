// The Node stand-in of the game's socket server (tools/socketio-peer/register_server.js)
// against the engine's socket.io client and the dev server: registration proved by a login's
// token, keep-alive and pushed messages.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/socket_io.h"
#include "integration/dev_server_test_support.h"

namespace {

using dev_server_testing::LoopbackProcess;
using dev_server_testing::SignedCall;
using engine::SocketIO;
using engine::SocketIOClient;
using Type = engine::HttpRequest::Type;

// One recorded event; "connect" and "close" carry no text.
struct Heard {
    std::string event;
    std::string text;
};

// Keeps the session's own events and the named socket events, which the fixture's `connect()`
// adds, in one list, so their order of arrival is kept across both kinds.
class Listener : public engine::SocketIODelegate {
  public:
    void onConnect(SocketIOClient*) override { heard.push_back({"connect", ""}); }
    void onClose(SocketIOClient*) override { heard.push_back({"close", ""}); }
    void onError(SocketIOClient*, const std::string& data) override {
        heard.push_back({"error", data});
    }
    // The text of the first event of that name, waiting for it; nullopt when none came.
    std::optional<std::string> waitFor(const std::string& event) {
        // Each check scans the list from its start and removes nothing. An event recorded before
        // the call therefore counts at once, and a second wait for the same name returns the first
        // text again, not a later one.
        std::optional<std::string> text;
        net_testing::pumpUntil([&] {
            for (const Heard& h : heard) {
                if (h.event == event) {
                    text = h.text;
                    return true;
                }
            }
            return false;
        });
        return text;
    }

    std::vector<Heard> heard;
};

// Joins the texts without escaping, so it suits ids and tokens free of quotes and backslashes: "7"
// and "abc" give {"playerId":"7","accessToken":"abc"}.
std::string registration(const std::string& playerId, const std::string& accessToken) {
    return R"({"playerId":")" + playerId + R"(","accessToken":")" + accessToken + R"("})";
}

// Fixture with a dev server, a socket peer that asks it about logins, and one login made before
// the test body runs. Tests open sessions with `connect()` and push messages through the peer's
// HTTP addresses.
class RegisterServerTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The clients end before the processes they talk to, and the peer before the dev server it
        // was started with. The pool is drained last, to release what the earlier steps left in
        // it.
        SocketIO::destroyInstance();
        engine::HttpClient::destroyInstance();
        peer.reset();
        devServer.reset();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // A new session to the peer whose events the listener records; connected.
    SocketIOClient* connect(Listener& listener) {
        SocketIOClient* client = SocketIO::connect(peer->url(), listener);
        for (const char* event :
             {"register_callback", "register_refused", "pong", "global_message",
              "clan_message"}) {
            // `event` is captured by value: it points to a string literal, which outlives the
            // loop. The handlers are added before the wait below first pumps.
            client->on(event, [&listener, event](SocketIOClient*, const std::string& text) {
                listener.heard.push_back({event, text});
            });
        }
        // A timeout gives nullopt, which does not equal the empty text, so this fails when the
        // session never connected.
        EXPECT_EQ(listener.waitFor("connect"), "");
        return client;
    }
    // Registers on a new session and waits for the refusal and the end of the session.
    void expectRefused(const std::string& text) {
        Listener listener;
        connect(listener)->emit("register_user", text);
        const auto refused = listener.waitFor("register_refused");
        ASSERT_TRUE(refused);
        EXPECT_TRUE(dev_server_testing::parseJson(*refused).HasMember("error")) << *refused;
        EXPECT_TRUE(listener.waitFor("close")) << "the server ends a refused session";
        // Checked after the wait for the close, so a late "register_callback" would already be in
        // the list.
        for (const Heard& h : listener.heard) {
            EXPECT_NE(h.event, "register_callback") << h.text;
        }
    }
    // Pushes a minimal global message and returns how many sessions the peer says it reached, or 0
    // when the answer is not 200.
    size_t pushedTo() {
        const auto pushed =
            dev_server_testing::sendRequest(Type::POST, peer->url("/global_message"),
                                            R"({"type":1})", {"Content-Type: application/json"});
        return pushed.status == 200 ? pushed.json["sent"].GetUint() : 0;
    }

    // Members are initialized in the order they are declared, and the order matters here: the peer
    // needs the dev server's address, and the login needs the running dev server.
    std::unique_ptr<LoopbackProcess> devServer = dev_server_testing::startDevServer();
    std::unique_ptr<LoopbackProcess> peer = dev_server_testing::startSocketPeer(devServer->url());
    const SignedCall session =
        dev_server_testing::logIn(*devServer, dev_server_testing::Signer::fromSettings());
};

TEST_F(RegisterServerTest, RegistersALoginAnswersPingsAndPushesGlobalMessages) {
    Listener listener;
    SocketIOClient* client = connect(listener);
    client->emit("register_user", registration(session.playerId, session.accessToken));
    const auto registered = dev_server_testing::parseJson(*listener.waitFor("register_callback"));
    ASSERT_TRUE(registered.IsObject());
    EXPECT_TRUE(registered.HasMember("Msg") && registered["Msg"].IsString())
        << "the game counts a text \"Msg\" as registered";
    // The peer's own output confirms which player it registered, which the callback's text alone
    // is not checked for.
    EXPECT_FALSE(peer->process().waitForLine("REGISTERED " + session.playerId).empty());

    client->emit("ping", R"({"type":100})");
    const auto pong = dev_server_testing::parseJson(*listener.waitFor("pong"));
    ASSERT_TRUE(pong.IsObject() && pong.HasMember("type"));
    EXPECT_EQ(pong["type"].GetInt(), 100);

    const std::string chat = R"({"type":1,"msg":{"userId":7,"text":"hello"}})";
    const auto pushed = dev_server_testing::sendRequest(Type::POST, peer->url("/global_message"),
                                                        chat, {"Content-Type: application/json"});
    EXPECT_EQ(pushed.status, 200);
    // One session is registered, so the peer counts one receiver. The line below compares the
    // whole text: the body must arrive exactly as posted.
    EXPECT_EQ(pushed.json["sent"].GetInt(), 1);
    EXPECT_EQ(listener.waitFor("global_message"), chat);

    EXPECT_EQ(dev_server_testing::sendRequest(Type::POST, peer->url("/global_message"),
                                              R"({"type":"1"})", {})
                  .status,
              400)
        << "the game drops a message without a numeric type";
}

// A clan message (a clan war fight's end) goes to the sockets of one registered player only.
TEST_F(RegisterServerTest, PushesAClanMessageToARegisteredPlayer) {
    Listener listener;
    SocketIOClient* client = connect(listener);
    client->emit("register_user", registration(session.playerId, session.accessToken));
    ASSERT_TRUE(listener.waitFor("register_callback"));
    const std::string fight =
        R"({"type":11,"content":{"playerId":21,"oppnentPlayerId":31,"win":1}})";
    // `player` is put in quotes, but `message` goes in as raw JSON: "7" gives
    // {"playerId":"7","message":{...}}.
    const auto push = [&](const std::string& player, const std::string& message) {
        return dev_server_testing::sendRequest(
            Type::POST, peer->url("/clan_message"),
            R"({"playerId":")" + player + R"(","message":)" + message + "}",
            {"Content-Type: application/json"});
    };
    const auto pushed = push(session.playerId, fight);
    EXPECT_EQ(pushed.status, 200);
    EXPECT_EQ(pushed.json["sent"].GetInt(), 1);
    // The session hears the inner message alone, without the wrapper that names the player.
    EXPECT_EQ(listener.waitFor("clan_message"), fight);
    // An unregistered player is no error: the push is accepted and counts 0 receivers. The next
    // push names the registered player, so its 400 comes from the message, whose "type" is text.
    EXPECT_EQ(push("7", fight).json["sent"].GetInt(), 0) << "a player who is not registered";
    EXPECT_EQ(push(session.playerId, R"({"type":"11"})").status, 400);
}

// The dev server names the registered player: its global line carries the login's id and
// name, whatever the line claims.
TEST_F(RegisterServerTest, WritesTheLoginsIdAndNameIntoItsGlobalLine) {
    Listener listener;
    SocketIOClient* client = connect(listener);
    client->emit("register_user", registration(session.playerId, session.accessToken));
    ASSERT_TRUE(listener.waitFor("register_callback"));
    client->emit("global_chat_send_msg",
                 R"({"type":1,"mt":0,"msg":{"ms":"hi","userName":"Mallory","userId":"7"}})");
    const auto line = dev_server_testing::parseJson(*listener.waitFor("global_message"));
    ASSERT_TRUE(line.IsObject() && line["msg"].IsObject());
    // The expected name is read from the dev server's data file, so the check does not depend on
    // what the peer or the login reply said.
    const rapidjson::Document login = dev_server_testing::parseJson(
        dev_server_testing::readText(dev_server_testing::kServerDataDir + "/player_login.json"));
    // The line claimed the id "7" and another name; a relay that passed it on unchanged would fail
    // here and on the next line.
    EXPECT_STREQ(line["msg"]["userId"].GetString(), session.playerId.c_str());
    EXPECT_STREQ(line["msg"]["userName"].GetString(), login["name"].GetString());
    EXPECT_STREQ(line["msg"]["ms"].GetString(), "hi");
}

// Anyone may open a session; only a login's token registers its player and gets the pushes.
TEST_F(RegisterServerTest, RefusesARegistrationThatNoLoginProves) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text spoils one thing: the first is not an object, two have a well-formed token or id
    // that do not belong together, two lack a usable token, and the last is empty.
    const Case cases[] = {
        {"the bare player id", session.playerId},
        {"an unknown token", registration(session.playerId, std::string(32, 'a'))},
        {"another player's id", registration("7", session.accessToken)},
        {"no token", R"({"playerId":")" + session.playerId + R"("})"},
        {"a token of another type",
         R"({"playerId":")" + session.playerId + R"(","accessToken":7})"},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRefused(c.text);
    }
    EXPECT_TRUE(peer->process().lines("REGISTERED ").empty());
    // The peer writes one "REFUSED" line for each case, six here. Its output travels apart from
    // the socket events, so the count is waited for.
    EXPECT_TRUE(net_testing::pumpUntil(
        [&] { return peer->process().lines("REFUSED ").size() == std::size(cases); }));
    EXPECT_EQ(pushedTo(), 0u);
}

TEST_F(RegisterServerTest, RefusesEveryRegistrationWhileTheDevServerIsDown) {
    // The login was made when the fixture was built, so id and token are the pair that registers
    // in the tests above; what differs is that the peer can no longer ask the dev server.
    // `TearDown()` resets the pointer again, which does nothing once it is empty.
    devServer.reset();
    expectRefused(registration(session.playerId, session.accessToken));
    EXPECT_EQ(pushedTo(), 0u);
}

}  // namespace
