#include "engine/net/socket_io.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/callback_guard.h"
#include "engine/net/socket_io_web_socket_transport.h"
#include "engine/runtime/director.h"
#include "engine/runtime/main_thread_queue.h"
#include "engine/runtime/scheduler.h"

namespace engine {

namespace {
SocketIO* gSocketIO = nullptr;

// Names the protocol keeps for the client's own life-cycle; a server event named so is not
// delivered, so that it cannot pass for the client's own "connect" or "disconnect".
constexpr std::array<std::string_view, 6> kReservedEvents = {
    "connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"};

bool isReservedEvent(std::string_view name) {
    return std::find(kReservedEvents.begin(), kReservedEvents.end(), name) != kReservedEvents.end();
}
}  // namespace

SocketIODelegate::~SocketIODelegate() {
    // disconnect() detaches the client from this list.
    while (!_clients.empty()) {
        _clients.back()->disconnect();
    }
}

// Carries the session's reports to the main thread, where they reach the client while it is
// still listening. Reports gather in an inbox that one queued job empties, in order: a flood
// of events costs one main-thread job per batch, not one per event.
struct SocketIOClient::Relay : SocketIOSessionListener {
    enum class Kind { CONNECTED, ANNOUNCED, EVENT, DROPPED, CLOSED, FAILED };
    struct Report {
        Kind kind;
        std::string name;
        std::string text;
    };
    struct Inbox {
        std::mutex mutex;
        std::vector<Report> reports;
        // Written and read on the main thread only.
        SocketIOClient* client = nullptr;
    };

    Relay(std::shared_ptr<MainThreadQueue> queue, SocketIOClient* client)
        : queue(std::move(queue)), inbox(std::make_shared<Inbox>()) {
        inbox->client = client;
    }

    // Any thread. Whenever the inbox holds reports, a job that will take them is queued.
    void report(Kind kind, std::string name = {}, std::string text = {}) {
        bool first = false;
        {
            std::lock_guard lock(inbox->mutex);
            first = inbox->reports.empty();
            inbox->reports.push_back({kind, std::move(name), std::move(text)});
        }
        if (first) {
            queue->post([inbox = inbox] { deliver(*inbox); });
        }
    }

    static void deliver(Inbox& inbox) {
        std::vector<Report> reports;
        {
            std::lock_guard lock(inbox.mutex);
            reports.swap(inbox.reports);
        }
        for (Report& report : reports) {
            // A handler may end the client: what is left goes to nobody.
            if (!inbox.client) {
                return;
            }
            runGuarded("socket", [&] { handle(inbox.client, report); });
        }
    }

    static void handle(SocketIOClient* client, const Report& report) {
        switch (report.kind) {
            case Kind::CONNECTED:
                return client->handleConnected();
            case Kind::ANNOUNCED:
                if (client->isConnected()) {
                    client->handleConnected();
                }
                return;
            case Kind::EVENT:
                return client->handleEvent(report.name, report.text);
            case Kind::DROPPED:
                return client->handleDropped(report.text);
            case Kind::CLOSED:
                return client->handleClosed(report.text);
            case Kind::FAILED:
                return client->handleFailed(report.text);
        }
    }

    void connected() override { report(Kind::CONNECTED); }
    void event(std::string name, std::string payload) override {
        report(Kind::EVENT, std::move(name), std::move(payload));
    }
    void dropped(std::string reason) override { report(Kind::DROPPED, {}, std::move(reason)); }
    void closed(std::string reason) override { report(Kind::CLOSED, {}, std::move(reason)); }
    void failed(std::string error) override { report(Kind::FAILED, {}, std::move(error)); }

    // Outlives the director safely: posts after it is gone are dropped.
    std::shared_ptr<MainThreadQueue> queue;
    std::shared_ptr<Inbox> inbox;
};

SocketIOClient::SocketIOClient(const std::string& uri, SocketIODelegate* delegate) : _uri(uri) {
    setDelegate(delegate);
}

SocketIOClient::~SocketIOClient() {
    finish();
}

void SocketIOClient::setDelegate(SocketIODelegate* delegate) {
    if (_delegate) {
        std::erase(_delegate->_clients, this);
    }
    _delegate = delegate;
    if (_delegate) {
        _delegate->_clients.push_back(this);
    }
}

void SocketIOClient::start(SocketIOTransport& transport) {
    _relay = std::make_shared<Relay>(Director::getInstance()->getScheduler()->getMainThreadQueue(),
                                     this);
    _connection = transport.open(_uri, _relay);
}

void SocketIOClient::on(const std::string& event, EventHandler handler) {
    if (handler) {
        _handlers[event] = std::move(handler);
    } else {
        _handlers.erase(event);
    }
}

void SocketIOClient::emit(const std::string& event, const std::string& text) {
    if (_state == State::CONNECTED && _connection) {
        _connection->emit(event, text);
    }
}

void SocketIOClient::disconnect() {
    finish();
}

void SocketIOClient::stop() {
    _state = State::CLOSED;
    if (_relay) {
        _relay->inbox->client = nullptr;
    }
    _connection.reset();
    _handlers.clear();
    if (gSocketIO) {
        gSocketIO->forget(this);
    }
}

void SocketIOClient::finish() {
    stop();
    setDelegate(nullptr);
}

void SocketIOClient::tellDelegateFinished(const std::function<void(SocketIODelegate*)>& tell) {
    if (SocketIODelegate* delegate = _delegate) {
        setDelegate(nullptr);
        tell(delegate);
    }
}

void SocketIOClient::announceConnected() {
    _relay->report(Relay::Kind::ANNOUNCED);
}

void SocketIOClient::runHandler(const std::string& event, const std::string& text) {
    auto found = _handlers.find(event);
    if (found != _handlers.end()) {
        // A copy: the handler may rebind or unbind itself.
        EventHandler handler = found->second;
        handler(this, text);
    }
}

void SocketIOClient::handleConnected() {
    RefPtr<SocketIOClient> keep(this);
    _state = State::CONNECTED;
    if (_delegate) {
        _delegate->onConnect(this);
    }
    if (_state == State::CONNECTED) {
        runHandler("connect", "");
    }
}

void SocketIOClient::handleEvent(const std::string& name, const std::string& payload) {
    if (isReservedEvent(name)) {
        return;
    }
    RefPtr<SocketIOClient> keep(this);
    if (name == "message" && _delegate) {
        _delegate->onMessage(this, payload);
    }
    if (_state != State::CLOSED) {
        runHandler(name, payload);
    }
}

void SocketIOClient::handleDropped(const std::string& reason) {
    RefPtr<SocketIOClient> keep(this);
    _state = State::RECONNECTING;
    runHandler("disconnect", reason);
}

void SocketIOClient::handleClosed(const std::string& reason) {
    RefPtr<SocketIOClient> keep(this);
    const bool wasConnected = _state == State::CONNECTED;
    EventHandler onDisconnect = _handlers.count("disconnect") ? _handlers["disconnect"] : nullptr;
    // The delegate stays attached while the handler runs: if the handler disconnects or the
    // delegate goes away meanwhile, it is detached and hears nothing more.
    stop();
    if (wasConnected && onDisconnect) {
        onDisconnect(this, reason);
    }
    tellDelegateFinished([this](SocketIODelegate* delegate) { delegate->onClose(this); });
}

void SocketIOClient::handleFailed(const std::string& error) {
    RefPtr<SocketIOClient> keep(this);
    stop();
    tellDelegateFinished([&](SocketIODelegate* delegate) { delegate->onError(this, error); });
}

SocketIO* SocketIO::getInstance() {
    if (!gSocketIO) {
        gSocketIO = new SocketIO();
    }
    return gSocketIO;
}

void SocketIO::destroyInstance() {
    delete std::exchange(gSocketIO, nullptr);
}

SocketIO::~SocketIO() {
    disconnectAll();
    _transport.reset();
}

void SocketIO::disconnectAll() {
    auto open = std::move(_open);
    _open.clear();
    for (auto& [uri, client] : open) {
        client->disconnect();
    }
}

void SocketIO::setTransport(std::unique_ptr<SocketIOTransport> transport) {
    disconnectAll();
    _transport = std::move(transport);
}

void SocketIO::forget(SocketIOClient* client) {
    auto found = _open.find(client->getUri());
    if (found != _open.end() && found->second.get() == client) {
        // Released after the map entry is gone: the client may be freed at the frame's end.
        RefPtr<SocketIOClient> last = std::move(found->second);
        _open.erase(found);
    }
}

SocketIOClient* SocketIO::connect(const std::string& uri, SocketIODelegate& delegate) {
    SocketIO* self = getInstance();
    auto found = self->_open.find(uri);
    if (found != self->_open.end()) {
        SocketIOClient* client = found->second.get();
        client->setDelegate(&delegate);
        if (client->isConnected()) {
            client->announceConnected();
        }
        return client;
    }
    if (!self->_transport) {
        self->_transport = std::make_unique<SocketIOWebSocketTransport>();
    }
    auto* client = new SocketIOClient(uri, &delegate);
    client->autorelease();
    self->_open.emplace(uri, client);
    client->start(*self->_transport);
    return client;
}

}  // namespace engine
