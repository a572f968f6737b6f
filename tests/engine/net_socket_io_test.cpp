// The socket.io client as the game sees it, over the scripted transport: what reaches the
// delegate and the handlers, in which frame and order, and that nothing does after the end.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/base/ref.h"
#include "engine/net/scripted_socket_io_transport.h"
#include "engine/net/socket_io.h"
#include "engine/runtime/director.h"

namespace {

using engine::ScriptedSocketIOTransport;
using engine::SocketIO;
using engine::SocketIOClient;
using Log = std::vector<std::string>;

// Records every callback as one line.
class RecordingDelegate : public engine::SocketIODelegate {
  public:
    explicit RecordingDelegate(Log& log, std::string name = "delegate")
        : _log(log), _name(std::move(name)) {}
    void onConnect(SocketIOClient*) override { _log.push_back(_name + ".connect"); }
    void onMessage(SocketIOClient*, const std::string& data) override {
        _log.push_back(_name + ".message " + data);
    }
    void onClose(SocketIOClient*) override { _log.push_back(_name + ".close"); }
    void onError(SocketIOClient*, const std::string& data) override {
        _log.push_back(_name + ".error " + data);
    }

  private:
    Log& _log;
    std::string _name;
};

// Gives each test a fresh SocketIO over a scripted transport: the test plays the server through
// `server`, then calls frame() to let the client hear of it. `server` does not own the transport,
// so it must not be used once SocketIO is destroyed or given another one.
class SocketIOClientTest : public ::testing::Test {
  protected:
    static constexpr const char* kUri = "http://socket.game.test:3000";

    void SetUp() override {
        auto transport = std::make_unique<ScriptedSocketIOTransport>();
        server = transport.get();
        SocketIO::getInstance()->setTransport(std::move(transport));
    }
    void TearDown() override {
        SocketIO::destroyInstance();
        engine::Director::destroyInstance();
        // Drained last: objects whose last reference goes with SocketIO or the director are only
        // queued for deletion, and the drain frees them before the next test counts live objects.
        engine::AutoreleasePool::getInstance()->drain();
    }

    // Connects and binds handlers that log "on.<event> <text>".
    SocketIOClient* connect(engine::SocketIODelegate& to,
                            const std::vector<std::string>& events = {"connect", "disconnect",
                                                                      "json", "message"}) {
        // Binding after connecting loses nothing, since reports wait for the next frame. An event
        // name left out of the list has no handler and so leaves no "on." line in the log.
        SocketIOClient* client = SocketIO::connect(kUri, to);
        for (const auto& event : events) {
            // The event name is copied into the handler, because the loop variable is gone when
            // the handler runs in a later frame.
            client->on(event, [this, event](SocketIOClient*, const std::string& text) {
                log.push_back("on." + event + (text.empty() ? "" : " " + text));
            });
        }
        return client;
    }
    static void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60); }

    ScriptedSocketIOTransport* server = nullptr;
    Log log;
    // Declared after `log`, to which it keeps a reference: members are destroyed in reverse order,
    // so the log outlives the delegate.
    RecordingDelegate delegate{log};
};

TEST_F(SocketIOClientTest, ConnectAndEventsArriveInTheNextFrameInOrder) {
    SocketIOClient* client = connect(delegate);
    ASSERT_EQ(server->sessionCount(), 1u);
    EXPECT_EQ(server->lastSession().uri(), kUri);
    server->lastSession().accept();
    server->lastSession().deliver("json", R"({"type":3})");
    // This payload is a JSON string that itself holds JSON. The handler must get it as sent, with
    // its quotes and backslashes, not unpacked.
    server->lastSession().deliver("json", R"("{\"type\":4}")");
    // A "message" event goes to two listeners, first to the delegate's onMessage and then to the
    // handler bound under that name; the "json" events reach their handler alone.
    server->lastSession().deliver("message", R"("hello")");
    server->lastSession().deliver("unbound", "{}");
    EXPECT_TRUE(log.empty()) << "nothing may arrive inside the transport's call";
    EXPECT_EQ(client->getState(), SocketIOClient::State::CONNECTING);
    frame();
    EXPECT_EQ(log, (Log{"delegate.connect", "on.connect", R"(on.json {"type":3})",
                        R"(on.json "{\"type\":4}")", R"(delegate.message "hello")",
                        R"(on.message "hello")"}));
    EXPECT_TRUE(client->isConnected());
}

TEST_F(SocketIOClientTest, EmitsGoOutOnlyWhileTheSessionIsUp) {
    SocketIOClient* client = connect(delegate);
    // Emitted before the session is accepted, so it is dropped for good: it is not kept and sent
    // once the connection stands.
    client->emit("register_user", "too early");
    server->lastSession().accept();
    frame();
    client->emit("register_user", "12345");
    client->emit("ping", R"({"type":100})");
    server->lastSession().drop("ping timeout");
    frame();
    // The frame above has delivered the drop, so the client is reconnecting and this emit is lost
    // like the first one.
    client->emit("ping", "while reconnecting");
    server->lastSession().accept();
    frame();
    client->emit("ping", "again");
    using Sent = std::vector<std::pair<std::string, std::string>>;
    // Both connections belong to one session object, so the list spans the drop: of five emits,
    // the three made while connected remain, in order.
    EXPECT_EQ(server->lastSession().emitted(),
              (Sent{{"register_user", "12345"}, {"ping", R"({"type":100})"}, {"ping", "again"}}));
}

TEST_F(SocketIOClientTest, LostSessionReportsDisconnectThenConnectAgain) {
    SocketIOClient* client = connect(delegate);
    server->lastSession().accept();
    frame();
    log.clear();
    server->lastSession().drop("transport close");
    frame();
    // A lost connection is not an end: the handler gets the reason, and the delegate hears neither
    // onClose nor onError.
    EXPECT_EQ(log, (Log{"on.disconnect transport close"}));
    EXPECT_EQ(client->getState(), SocketIOClient::State::RECONNECTING);
    // The game forgets the client on "disconnect" and connects again: it gets the same one.
    EXPECT_EQ(SocketIO::connect(kUri, delegate), client);
    EXPECT_EQ(server->sessionCount(), 1u);
    server->lastSession().accept();
    frame();
    EXPECT_EQ(log, (Log{"on.disconnect transport close", "delegate.connect", "on.connect"}));
}

TEST_F(SocketIOClientTest, TheEndOfASessionIsReportedOnceAndFinishesTheClient) {
    struct Case {
        const char* what;
        std::function<void(ScriptedSocketIOTransport::Session&)> end;
        bool connectedFirst;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"server disconnect",
         [](auto& s) { s.serverDisconnect(); },
         true,
         {"on.disconnect io server disconnect", "delegate.close"}},
        {"refused at first",
         [](auto& s) { s.fail("connection refused"); },
         false,
         {"delegate.error connection refused"}},
        {"refused on reconnection",
         [](auto& s) { s.fail("Not authorized"); },
         true,
         {"delegate.error Not authorized"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t before = engine::Ref::liveObjectCount();
        // Holds a reference, because the client's state is still read after it has finished and
        // SocketIO has let it go.
        engine::RefPtr<SocketIOClient> client = connect(delegate);
        auto& session = server->lastSession();
        if (c.connectedFirst) {
            session.accept();
            frame();
        }
        log.clear();
        c.end(session);
        session.deliver("json", R"({"late":true})");
        frame();
        // A second frame catches a report that would be made twice.
        frame();
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(client->getState(), SocketIOClient::State::CLOSED);
        EXPECT_TRUE(session.isReleasedByClient());
        client = nullptr;
        // Dropping the last reference only queues the client for deletion; the drain carries it
        // out.
        engine::AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(engine::Ref::liveObjectCount(), before) << "the finished client was not freed";
        // A new connect opens a new session.
        const size_t sessions = server->sessionCount();
        // The URI is the same as before, yet the finished client is not reused. The immediate
        // disconnect() leaves nothing over for the next case.
        SocketIO::connect(kUri, delegate)->disconnect();
        EXPECT_EQ(server->sessionCount(), sessions + 1);
        frame();
    }
}

TEST_F(SocketIOClientTest, NothingArrivesAfterTheEnd) {
    struct Case {
        const char* what;
        std::function<void(SocketIOClient*, std::unique_ptr<RecordingDelegate>&)> end;
        bool transportGone = false;
    };
    const std::vector<Case> cases = {
        {"disconnect", [](SocketIOClient* client, auto&) { client->disconnect(); }},
        {"delegate destroyed", [](SocketIOClient*, auto& owner) { owner.reset(); }},
        {"socket.io torn down", [](SocketIOClient*, auto&) { SocketIO::destroyInstance(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto owner = std::make_unique<RecordingDelegate>(log);
        // Each round installs its own transport, so the fixture's `server` is not used here. The
        // raw pointer stays valid as long as SocketIO owns the transport.
        auto* transport = new ScriptedSocketIOTransport();
        SocketIO::getInstance()->setTransport(
            std::unique_ptr<ScriptedSocketIOTransport>(transport));
        engine::RefPtr<SocketIOClient> client = connect(*owner);
        auto& session = transport->lastSession();
        session.accept();
        frame();
        log.clear();
        // Already queued for the next frame when the end comes.
        session.deliver("json", "{}");
        session.drop("transport close");
        session.serverDisconnect();
        // The end comes between queueing and delivery: an event, a loss and a server disconnect
        // are pending, and none of them may reach the log. Destroying the delegate also closes the
        // client, as the state check below shows.
        c.end(client.get(), owner);
        frame();
        // The message is built only when the check fails, so front() is not called on an empty
        // log.
        EXPECT_TRUE(log.empty()) << log.front();
        EXPECT_EQ(client->getState(), SocketIOClient::State::CLOSED);
        client->emit("ping", "{}");
        // The session went with the transport when SocketIO was destroyed, so its reference may be
        // read only in the other cases.
        if (!c.transportGone) {
            EXPECT_TRUE(session.emitted().empty());
        }
    }
}

TEST_F(SocketIOClientTest, HandlerMayDisconnectInsideItsOwnCallback) {
    const int64_t before = engine::Ref::liveObjectCount();
    SocketIOClient* client = SocketIO::connect(kUri, delegate);
    client->on("json", [this](SocketIOClient* self, const std::string& text) {
        log.push_back("json " + text);
        // Ends the client while its own handler is still running. The client has to outlive the
        // callback, and the second event, already queued, must be dropped.
        self->disconnect();
    });
    server->lastSession().accept();
    server->lastSession().deliver("json", "1");
    server->lastSession().deliver("json", "2");
    frame();
    EXPECT_EQ(log, (Log{"delegate.connect", "json 1"}));
    EXPECT_TRUE(server->lastSession().isReleasedByClient());
    // No explicit drain is needed: the frame that ran the handler has also freed the finished
    // client.
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
}

TEST_F(SocketIOClientTest, ReusedClientTellsItsNewDelegateItIsConnected) {
    Log other;
    RecordingDelegate second(other, "second");
    SocketIOClient* client = connect(delegate, {});
    server->lastSession().accept();
    frame();
    // While connected, connecting again to the same URI returns the same client and swaps the
    // delegate. The new one is told of the standing connection in the next frame, not inside this
    // call.
    EXPECT_EQ(SocketIO::connect(kUri, second), client);
    EXPECT_TRUE(other.empty());
    frame();
    EXPECT_EQ(other, (Log{"second.connect"}));
    server->lastSession().serverDisconnect();
    frame();
    EXPECT_EQ(log, (Log{"delegate.connect"})) << "the replaced delegate heard more";
    EXPECT_EQ(other, (Log{"second.connect", "second.close"}));
}

TEST_F(SocketIOClientTest, OnReplacesAndNullUnbinds) {
    SocketIOClient* client = connect(delegate, {});
    client->on("json", [this](SocketIOClient*, const std::string&) { log.push_back("first"); });
    client->on("json", [this](SocketIOClient*, const std::string&) { log.push_back("second"); });
    client->on("other", [this](SocketIOClient*, const std::string&) { log.push_back("other"); });
    client->on("other", nullptr);
    server->lastSession().accept();
    server->lastSession().deliver("json", "{}");
    server->lastSession().deliver("other", "{}");
    frame();
    EXPECT_EQ(log, (Log{"delegate.connect", "second"}));
}

// A server may send any event name; the ones the protocol keeps for the client's own life-cycle
// must not pass for it (a fake "disconnect" would drop the game's registration).
TEST_F(SocketIOClientTest, ServerEventsWithReservedNamesAreNotDelivered) {
    const std::vector<std::string> reserved = {"connect",       "connect_error", "disconnect",
                                               "disconnecting", "newListener",   "removeListener"};
    std::vector<std::string> events = reserved;
    events.push_back("json");
    // Handlers are bound to the reserved names as well, so an event that got through would show in
    // the log.
    SocketIOClient* client = connect(delegate, events);
    server->lastSession().accept();
    frame();
    log.clear();
    for (const auto& name : reserved) {
        // The text is the same reason a real server disconnect carries, so only the event's origin
        // tells the two apart.
        server->lastSession().deliver(name, R"("io server disconnect")");
    }
    server->lastSession().deliver("json", "{}");
    frame();
    EXPECT_EQ(log, (Log{"on.json {}"}));
    EXPECT_TRUE(client->isConnected());
}

// When the server ends the session, the "disconnect" handler runs before the delegate hears
// onClose; if the handler ends the client or its delegate, the delegate is not called after.
TEST_F(SocketIOClientTest, DelegateDetachedInTheDisconnectHandlerHearsNoClose) {
    struct Case {
        const char* what;
        std::function<void(SocketIOClient*, std::unique_ptr<RecordingDelegate>&)> inHandler;
    };
    const std::vector<Case> cases = {
        {"client disconnected", [](SocketIOClient* client, auto&) { client->disconnect(); }},
        {"delegate destroyed", [](SocketIOClient*, auto& owner) { owner.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        auto owner = std::make_unique<RecordingDelegate>(log);
        SocketIOClient* client = SocketIO::connect(kUri, *owner);
        client->on("disconnect", [&](SocketIOClient* self, const std::string&) {
            log.push_back("on.disconnect");
            c.inHandler(self, owner);
        });
        server->lastSession().accept();
        frame();
        server->lastSession().serverDisconnect();
        frame();
        EXPECT_EQ(log, (Log{"delegate.connect", "on.disconnect"}));
    }
}

TEST_F(SocketIOClientTest, ThrowingHandlerIsLoggedAndLaterEventsStillArrive) {
    SocketIOClient* client = connect(delegate, {"json"});
    client->on("broken", [](SocketIOClient*, const std::string&) {
        throw std::runtime_error("socket handler broke");
    });
    server->lastSession().accept();
    // Placed before the "json" event, so that event arrives only if the exception is caught around
    // the single handler call and not around the whole batch.
    server->lastSession().deliver("broken", "{}");
    server->lastSession().deliver("json", "{}");
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(frame());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, (Log{"delegate.connect", "on.json {}"}));
    EXPECT_NE(err.find("socket handler broke"), std::string::npos) << err;
}

// SocketIO and the director may be destroyed in either order: what the session reports after
// the director is gone is dropped.
TEST_F(SocketIOClientTest, SessionReportsAfterTheDirectorIsGoneAreDropped) {
    connect(delegate);
    auto& session = server->lastSession();
    session.accept();
    frame();
    log.clear();
    engine::Director::destroyInstance();
    session.deliver("json", "{}");
    session.drop("transport close");
    // Runs on the director that getInstance() supplies after the destruction; the reports made in
    // between must not turn up there.
    frame();
    EXPECT_TRUE(log.empty()) << log.front();
    // The opposite of the order in TearDown(), which then calls destroyInstance() a second time.
    SocketIO::destroyInstance();
}

}  // namespace
