// The websocket socket.io client against Node's socket.io server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/net/socket_io.h"
#include "engine/net/socket_io_web_socket_transport.h"
#include "integration/net_test_support.h"
#include "support/temp_dir.h"

namespace {

using engine::SocketIO;
using engine::SocketIOClient;
using engine::SocketIOWebSocketTransport;
using net_testing::NodePeer;
using net_testing::pumpUntil;
using namespace std::chrono_literals;

// Runs the socket.io client over its websocket transport against a Node child process. A test
// starts the peer, installs a transport, and connects through a Recorder, which is both delegate
// and event listener and appends what it hears to one list. The test then emits events that make
// the peer act, pumps frames until the expected entry appears, and checks texts, counts and order.
// The peer numbers its connections in the welcome event, which is how a first session is told from
// a later one. The transport has to be set before connecting, and again after SocketIO has been
// destroyed.
struct NetSocketIoHeard {
    std::string what;
    std::string text;
};

// Records the delegate's calls and the events it was told to listen to, in order.
class Recorder : public engine::SocketIODelegate {
  public:
    void onConnect(SocketIOClient*) override { heard.push_back({"connect", ""}); }
    void onClose(SocketIOClient*) override { heard.push_back({"close", ""}); }
    void onError(SocketIOClient*, const std::string& data) override {
        heard.push_back({"error", data});
    }

    // Listeners are added before another frame runs. They capture the event name as a pointer,
    // which stays valid because the names are string literals.
    SocketIOClient* connect(const std::string& uri) {
        SocketIOClient* client = SocketIO::connect(uri, *this);
        for (const char* event : {"welcome", "echo", "data", "pong_seen", "disconnect"}) {
            client->on(event, [this, event](SocketIOClient*, const std::string& text) {
                heard.push_back({event, text});
            });
        }
        return client;
    }
    size_t count(const std::string& what) const {
        return std::count_if(heard.begin(), heard.end(),
                             [&](const NetSocketIoHeard& h) { return h.what == what; });
    }
    // The text of the last call named `what`.
    std::optional<std::string> last(const std::string& what) const {
        // Searches from the newest entry back. An event never heard gives nullopt, which compares
        // unequal to any text, so a check on it fails without a dereference.
        for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
            if (it->what == what) {
                return it->text;
            }
        }
        return std::nullopt;
    }
    // times counts entries since the list was last cleared, not from this call: waiting for 2
    // welcomes after one was heard waits for one more.
    bool waitFor(const std::string& what, size_t times = 1,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return pumpUntil([&] { return count(what) >= times; }, limit);
    }

    std::vector<NetSocketIoHeard> heard;
};

// Delays short enough for reconnects to fit in a test. With the first at 50 ms, a quiet spell of
// 300 ms is long enough to reveal an unwanted reconnect.
SocketIOWebSocketTransport::Options quickOptions() {
    SocketIOWebSocketTransport::Options options;
    options.connectTimeout = 2s;
    options.reconnectDelay = 50ms;
    options.reconnectDelayMax = 400ms;
    return options;
}

class SocketIOPeerTest : public ::testing::Test {
  protected:
    void useTransport(SocketIOWebSocketTransport::Options options = quickOptions()) {
        SocketIO::getInstance()->setTransport(
            std::make_unique<SocketIOWebSocketTransport>(std::move(options)));
    }
    // The new peer is up before the old one is destroyed, and as a new process it numbers its
    // connections from 1 again.
    void startPeer(std::vector<std::string> options = {}) {
        peer = std::make_unique<NodePeer>(std::move(options));
    }
    // A peer with these options and a client connected to it (its welcome heard).
    SocketIOClient* startSession(std::vector<std::string> peerOptions = {},
                                 SocketIOWebSocketTransport::Options options = quickOptions()) {
        startPeer(std::move(peerOptions));
        useTransport(std::move(options));
        SocketIOClient* client = recorder.connect(peer->url());
        // EXPECT, as this function returns a value; the client is handed back even when no welcome
        // came.
        EXPECT_TRUE(recorder.waitFor("welcome"));
        return client;
    }
    // The client side goes before the peer, so killing the process is not seen as a lost session
    // that reaches the recorder or sets off a reconnect.
    void TearDown() override {
        SocketIO::destroyInstance();
        peer.reset();  // kills the node process
        engine::Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }

    std::unique_ptr<NodePeer> peer;
    Recorder recorder;
};

TEST_F(SocketIOPeerTest, EventsTravelBothWaysWithTheirPayloadKind) {
    SocketIOClient* client = startSession();
    EXPECT_EQ(recorder.heard[0].what, "connect");
    EXPECT_EQ(recorder.last("welcome"), R"({"connection":1})");

    struct Case {
        std::string event;
        std::string text;
        std::string reply;
        std::string payload;
    };
    const std::vector<Case> cases = {
        {"echo", R"({"type":100,"msg":{"t":"h\u00e9"}})", "echo",
         R"({"type":100,"msg":{"t":"hé"}})"},
        {"echo", "1234567890123", "echo", R"("1234567890123")"},
        {"echo", R"(say "hi" \ bye)", "echo", R"("say \"hi\" \\ bye")"},
        {"send_object", "", "data", R"({"kind":"object","list":[1,2,3]})"},
        {"send_string", "", "data", R"("a \"quoted\" string")"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].text);
        client->emit(cases[i].event, cases[i].text);
        // Two entries, connect and welcome, are there before the loop, so case 0 waits for the
        // third and case i for entry 3 + i. ASSERT, because back() would otherwise still be the
        // previous case's entry.
        ASSERT_TRUE(pumpUntil([&] { return recorder.heard.size() >= 3 + i; }));
        EXPECT_EQ(recorder.heard.back().what, cases[i].reply);
        EXPECT_EQ(recorder.heard.back().text, cases[i].payload);
    }
}

// A burst is read in gathered pieces: every event arrives once, in order, and a reply after the
// burst is still heard.
TEST_F(SocketIOPeerTest, AFloodArrivesWholeAndInOrder) {
    SocketIOClient* client = startSession();
    constexpr int kEvents = 20000;
    std::vector<std::string> items;
    client->on("item",
               [&items](SocketIOClient*, const std::string& text) { items.push_back(text); });
    client->emit("flood", R"({"count":)" + std::to_string(kEvents) + "}");
    ASSERT_TRUE(pumpUntil([&] { return items.size() >= size_t(kEvents); }, 30s));
    // Item n must carry the number n, so a lost, repeated or swapped event fails at the first
    // wrong index.
    for (int n = 0; n < kEvents; ++n) {
        ASSERT_EQ(items[n], R"({"n":)" + std::to_string(n) + "}");
    }
    client->emit("echo", "after");
    ASSERT_TRUE(recorder.waitFor("echo"));
    EXPECT_EQ(recorder.last("echo"), R"("after")");
    // Checked again after the echo, to catch extra items that arrived behind the expected 20000.
    EXPECT_EQ(items.size(), size_t(kEvents));
}

TEST_F(SocketIOPeerTest, ServerSideDisconnectEndsTheClientAndANewConnectWorks) {
    SocketIOClient* client = startSession();
    client->emit("server_disconnect", "");
    // A disconnect by the server is final: the listener hears the reason, and the delegate is told
    // of the close. The reason is plain text, without the quotes that string payloads carry.
    ASSERT_TRUE(recorder.waitFor("close"));
    EXPECT_EQ(recorder.last("disconnect"), "io server disconnect");
    net_testing::pumpFor(300ms);
    EXPECT_EQ(recorder.count("connect"), 1u) << "the client must not reconnect by itself";

    recorder.connect(peer->url());
    // The recorder still holds the first welcome, so the new session's is the second.
    ASSERT_TRUE(recorder.waitFor("welcome", 2));
    EXPECT_EQ(recorder.last("welcome"), R"({"connection":2})");
}

// Losing only the transport keeps the client alive: disconnect is heard but close is not, connect
// is reported a second time, and the same client pointer can emit again.
TEST_F(SocketIOPeerTest, LostTransportIsReconnected) {
    SocketIOClient* client = startSession();
    client->emit("drop_transport", "");
    ASSERT_TRUE(recorder.waitFor("disconnect"));
    EXPECT_EQ(recorder.last("disconnect"), "transport close");
    ASSERT_TRUE(recorder.waitFor("welcome", 2));
    EXPECT_EQ(recorder.last("welcome"), R"({"connection":2})");
    EXPECT_EQ(recorder.count("connect"), 2u);
    EXPECT_EQ(recorder.count("close"), 0u);
    client->emit("echo", "after");
    ASSERT_TRUE(recorder.waitFor("echo"));
    EXPECT_EQ(recorder.last("echo"), R"("after")");
}

TEST_F(SocketIOPeerTest, ServerPingsAreAnsweredOverALongSession) {
    // The server drops a client whose pong is 300 ms late; six pings take over a second.
    startSession({"--ping-interval", "200", "--ping-timeout", "300"});
    // Six pings 200 ms apart take about 1200 ms, well past the 300 ms the server allows for one
    // pong, so unanswered pings would have ended the session by then.
    ASSERT_TRUE(recorder.waitFor("pong_seen", 6));
    EXPECT_EQ(recorder.last("pong_seen"), R"({"pongs":6})");
    EXPECT_EQ(recorder.count("disconnect"), 0u);
    EXPECT_EQ(recorder.count("connect"), 1u);
    // The server's own view: it printed no disconnect either.
    EXPECT_TRUE(peer->lines("DISCONNECT").empty());
}

TEST_F(SocketIOPeerTest, ServerThatStopsAnsweringIsLeftAndFoundAgain) {
    auto options = quickOptions();
    // Shorter than the 600 ms pumped below, so an attempt can time out while the server is still
    // frozen.
    options.connectTimeout = 500ms;
    startSession({"--ping-interval", "300", "--ping-timeout", "600"}, options);
    // The process is frozen, not gone: the kernel still completes connections to its port, so
    // attempts hang until their timeout instead of being refused.
    peer->stop();
    // No ping within 300 + 600 ms: the session counts as lost.
    ASSERT_TRUE(recorder.waitFor("disconnect", 1, 5s));
    EXPECT_EQ(recorder.last("disconnect"), "ping timeout");
    net_testing::pumpFor(600ms);  // attempts against the frozen server time out
    EXPECT_EQ(recorder.count("connect"), 1u);
    peer->resume();
    ASSERT_TRUE(recorder.waitFor("connect", 2));
    // Only "not the first connection" is required. Attempts queued during the freeze may be taken
    // up by the resumed server, so the number need not be 2.
    ASSERT_TRUE(pumpUntil([&] { return recorder.last("welcome") != R"({"connection":1})"; }));
}

TEST_F(SocketIOPeerTest, NoSessionAtAllIsAnError) {
    net_testing::SilentServer silent;
    auto options = quickOptions();
    options.connectTimeout = 300ms;
    useTransport(options);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://127.0.0.1:" + std::to_string(net_testing::refusedPort()), "cannot connect"},
        {"http://127.0.0.1:" + std::to_string(silent.port()), "timed out"},
        {"ftp://127.0.0.1:1", "not a socket address"},
    };
    for (const auto& [uri, reason] : cases) {
        SCOPED_TRACE(uri);
        // The recorder is shared by the cases; without clearing, the previous error would satisfy
        // the wait.
        recorder.heard.clear();
        recorder.connect(uri);
        ASSERT_TRUE(recorder.waitFor("error"));
        EXPECT_NE(recorder.last("error")->find(reason), std::string::npos)
            << *recorder.last("error");
        // Longer than the 50 ms reconnect delay, so a retry or a close following the error has a
        // chance to show up in the count.
        net_testing::pumpFor(100ms);
        EXPECT_EQ(recorder.heard.size(), 1u) << "more than the error was reported";
    }
}

// The path of the address is the namespace. Here the server is reachable and itself refuses, and
// this too has to arrive as an error.
TEST_F(SocketIOPeerTest, WrongNamespaceIsRefusedByTheServer) {
    startPeer();
    useTransport();
    recorder.connect(peer->url() + "/nowhere");
    ASSERT_TRUE(recorder.waitFor("error"));
    EXPECT_NE(recorder.last("error")->find("Invalid namespace"), std::string::npos);
}

TEST_F(SocketIOPeerTest, EndingTheClientAtAnyMomentIsSafeAndSilent) {
    startPeer();
    // reach brings a new client to the moment to be tested and returns false if it never got
    // there. toldTheServer says whether an explicit disconnect at that moment must be seen by the
    // server.
    struct Case {
        const char* moment;
        std::function<bool(Recorder&, SocketIOClient*)> reach;
        bool toldTheServer;
    };
    const std::vector<Case> cases = {
        {"right after connect", [](Recorder&, SocketIOClient*) { return true; }, false},
        {"connected", [](Recorder& r, SocketIOClient*) { return r.waitFor("welcome"); }, true},
        {"reconnecting",
         [](Recorder& r, SocketIOClient* c) {
             if (!r.waitFor("welcome")) {
                 return false;
             }
             c->emit("drop_transport", "");
             // Returns as soon as the loss is heard, which leaves the client between sessions.
             return r.waitFor("disconnect");
         },
         false},
    };
    for (const auto& c : cases) {
        for (const bool teardown : {false, true}) {
            SCOPED_TRACE(std::string(c.moment) + (teardown ? ", torn down" : ", disconnect"));
            // Needed in each round, since a torn-down round destroys the SocketIO instance
            // together with its transport.
            useTransport();
            recorder.heard.clear();
            // One peer serves all six rounds, so lines printed in earlier rounds are counted first
            // and the check below asks for exactly one more.
            const size_t serverSaw = peer->lines("DISCONNECT client namespace disconnect").size();
            // The reference keeps the client alive after SocketIO::destroyInstance(), so that its
            // state can still be read.
            engine::RefPtr<SocketIOClient> client = recorder.connect(peer->url());
            ASSERT_TRUE(c.reach(recorder, client.get()));
            const size_t heardBefore = recorder.heard.size();
            if (teardown) {
                SocketIO::destroyInstance();
            } else {
                client->disconnect();
            }
            net_testing::pumpFor(300ms);
            // Ending the client from this side adds no entry, not even close or disconnect, and
            // nothing arrives late within the 300 ms.
            EXPECT_EQ(recorder.heard.size(), heardBefore);
            EXPECT_EQ(client->getState(), SocketIOClient::State::CLOSED);
            if (c.toldTheServer && !teardown) {
                EXPECT_FALSE(
                    peer->waitForLine("DISCONNECT client namespace disconnect", 2s).empty());
                EXPECT_EQ(peer->lines("DISCONNECT client namespace disconnect").size(),
                          serverSaw + 1);
            }
        }
    }
}

TEST_F(SocketIOPeerTest, SecureSocketNeedsATrustedCertificateForTheHost) {
    for (const auto& c : net_testing::kTrustCases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const auto certificate = net_testing::writeSelfSignedCertificate(dir.path(), c.altName);
        startPeer({"--cert", certificate.certFile, "--key", certificate.keyFile});
        auto options = quickOptions();
        if (c.trusted) {
            // The self-signed certificate is its own authority, so it is trusted only when named
            // here.
            options.caFile = certificate.certFile;
        }
        useTransport(options);
        recorder.heard.clear();
        SocketIOClient* client = recorder.connect(peer->url("wss"));
        // Waits for either outcome, so a wrong one fails in the checks below at once instead of
        // running into the time limit.
        ASSERT_TRUE(
            pumpUntil([&] { return recorder.count("welcome") + recorder.count("error") > 0; }));
        if (c.accepted) {
            EXPECT_EQ(recorder.last("welcome"), R"({"connection":1})");
            client->emit("echo", "secure");
            ASSERT_TRUE(recorder.waitFor("echo"));
            EXPECT_EQ(recorder.last("echo"), R"("secure")");
        } else {
            ASSERT_TRUE(recorder.last("error"));
            EXPECT_NE(recorder.last("error")->find("TLS"), std::string::npos)
                << *recorder.last("error");
        }
        // Ends this round's client before the next round replaces the peer it is connected to.
        SocketIO::destroyInstance();
    }
}

}  // namespace
