#include "engine/net/socket_io.h"

#include <algorithm>
#include <utility>

#include "engine/net/socket_io_web_socket_transport.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"

namespace engine {

namespace {
SocketIO* gSocketIO = nullptr;
}  // namespace

SocketIODelegate::~SocketIODelegate() {
    // disconnect() detaches the client from this list.
    while (!_clients.empty()) {
        _clients.back()->disconnect();
    }
}

// Carries the session's reports to the main thread, where they reach the client while it is
// still listening.
struct SocketIOClient::Relay : SocketIOSessionListener {
    struct Mailbox {
        SocketIOClient* client = nullptr;
    };

    Relay(Scheduler* scheduler, SocketIOClient* client)
        : scheduler(scheduler), mailbox(std::make_shared<Mailbox>()) {
        mailbox->client = client;
    }

    template <class Work>
    void post(Work work) {
        scheduler->performOnMainThread([mailbox = mailbox, work = std::move(work)] {
            if (mailbox->client) {
                work(mailbox->client);
            }
        });
    }

    void connected() override {
        post([](SocketIOClient* client) { client->handleConnected(); });
    }
    void event(std::string name, std::string payload) override {
        post([name = std::move(name), payload = std::move(payload)](SocketIOClient* client) {
            client->handleEvent(name, payload);
        });
    }
    void dropped(std::string reason) override {
        post([reason = std::move(reason)](SocketIOClient* client) {
            client->handleDropped(reason);
        });
    }
    void closed(std::string reason) override {
        post(
            [reason = std::move(reason)](SocketIOClient* client) { client->handleClosed(reason); });
    }
    void failed(std::string error) override {
        post([error = std::move(error)](SocketIOClient* client) { client->handleFailed(error); });
    }

    Scheduler* scheduler;
    // Written on the main thread only; the posted work reads it there.
    std::shared_ptr<Mailbox> mailbox;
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
    _relay = std::make_shared<Relay>(Director::getInstance()->getScheduler(), this);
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
    if (_state == State::CLOSED) {
        return;
    }
    finish();
}

void SocketIOClient::finish() {
    _state = State::CLOSED;
    if (_relay) {
        _relay->mailbox->client = nullptr;
    }
    _connection.reset();
    setDelegate(nullptr);
    _handlers.clear();
    if (gSocketIO) {
        gSocketIO->forget(this);
    }
}

void SocketIOClient::announceConnected() {
    _relay->post([](SocketIOClient* client) {
        if (client->isConnected()) {
            client->handleConnected();
        }
    });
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
    SocketIODelegate* delegate = _delegate;
    EventHandler onDisconnect = _handlers.count("disconnect") ? _handlers["disconnect"] : nullptr;
    finish();
    if (wasConnected && onDisconnect) {
        onDisconnect(this, reason);
    }
    if (delegate) {
        delegate->onClose(this);
    }
}

void SocketIOClient::handleFailed(const std::string& error) {
    RefPtr<SocketIOClient> keep(this);
    SocketIODelegate* delegate = _delegate;
    finish();
    if (delegate) {
        delegate->onError(this, error);
    }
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
