#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"
#include "engine/net/socket_io_transport.h"

namespace engine {

class SocketIOClient;

// Receives a client's connection news on the main thread. A client whose delegate is destroyed
// is disconnected, and a client never calls a delegate it was detached from (by disconnect,
// by another delegate taking the client over, or by the delegate's destruction).
class SocketIODelegate {
  public:
    SocketIODelegate() = default;
    SocketIODelegate(const SocketIODelegate&) = delete;
    SocketIODelegate& operator=(const SocketIODelegate&) = delete;
    virtual ~SocketIODelegate();

    // The session is up: at first and after each reconnection.
    virtual void onConnect(SocketIOClient* client) { (void)client; }
    // An event named "message", with its payload text.
    virtual void onMessage(SocketIOClient* client, const std::string& data) {
        (void)client;
        (void)data;
    }
    // The server ended the session; the client is finished.
    virtual void onClose(SocketIOClient* client) = 0;
    // No session could be made, or the server refused it; the client is finished.
    virtual void onError(SocketIOClient* client, const std::string& data) = 0;

  private:
    friend class SocketIOClient;
    std::vector<SocketIOClient*> _clients;
};

// A Socket.IO session to one address, as the game sees it. Everything happens on the main
// thread, one message at a time, at the start of a frame.
//
// Handlers bound with on() get (client, text), where text is the JSON text of the event's
// first argument: an object as its JSON text, a string as a quoted JSON string, nothing as an
// empty text. Besides the server's events, "connect" runs after the delegate's onConnect, and
// "disconnect" (with the reason) when the session is lost or ended. Server events with a name
// the protocol reserves ("connect", "connect_error", "disconnect", "disconnecting",
// "newListener", "removeListener") are dropped. An exception that escapes a callback is logged
// and the game goes on.
//
// A lost session is reconnected by the transport ("disconnect", later "connect" again). When
// the server ends the session the client reports "disconnect" and onClose; when no session
// can be made at first it reports onError. Either way it is then finished: connect again for a
// new one. After disconnect() nothing is called any more.
class SocketIOClient : public Ref {
  public:
    using EventHandler = std::function<void(SocketIOClient*, const std::string&)>;
    enum class State { CONNECTING, CONNECTED, RECONNECTING, CLOSED };

    // Binds the handler of an event, replacing the previous one (null unbinds).
    void on(const std::string& event, EventHandler handler);
    // Sends an event whose argument is `text`: a JSON object or array text as that JSON value,
    // any other text as a string. Dropped while the session is not up.
    void emit(const std::string& event, const std::string& text);
    // Ends the session at once, without callbacks; the client is finished.
    void disconnect();

    const std::string& getUri() const { return _uri; }
    State getState() const { return _state; }
    bool isConnected() const { return _state == State::CONNECTED; }

  private:
    friend class SocketIO;
    struct Relay;

    SocketIOClient(const std::string& uri, SocketIODelegate* delegate);
    ~SocketIOClient() override;
    void setDelegate(SocketIODelegate* delegate);
    void start(SocketIOTransport& transport);
    void announceConnected();
    void handleConnected();
    void handleEvent(const std::string& name, const std::string& payload);
    void handleDropped(const std::string& reason);
    void handleClosed(const std::string& reason);
    void handleFailed(const std::string& error);
    void runHandler(const std::string& event, const std::string& text);
    // No more handlers or session reports; the client leaves the open list. The delegate stays.
    void stop();
    // stop(), and the delegate is detached.
    void finish();
    // Detaches the delegate, if one is still attached, and then tells it the client finished.
    void tellDelegateFinished(const std::function<void(SocketIODelegate*)>& tell);

    std::string _uri;
    SocketIODelegate* _delegate = nullptr;
    State _state = State::CONNECTING;
    std::map<std::string, EventHandler> _handlers;
    std::shared_ptr<Relay> _relay;
    std::unique_ptr<SocketIOConnection> _connection;
};

// Opens Socket.IO clients over a websocket (or a test's transport). Main thread only. It may be
// destroyed before or after the director: session reports reach the main thread through the
// scheduler's queue handle, which drops them once the director is gone.
class SocketIO {
  public:
    static SocketIO* getInstance();
    // Ends every session without callbacks.
    static void destroyInstance();

    // A client for the address with this delegate: the one still open for it when there is
    // one (its delegate replaced; a connected one reports onConnect again in the next frame),
    // else a new one. The client stays alive while open; keep a RefPtr to hold it longer.
    static SocketIOClient* connect(const std::string& uri, SocketIODelegate& delegate);

    // Replaces the transport for new clients (null: back to the websocket transport). Clients
    // of the old one are disconnected.
    void setTransport(std::unique_ptr<SocketIOTransport> transport);

  private:
    friend class SocketIOClient;

    SocketIO() = default;
    ~SocketIO();
    void disconnectAll();
    void forget(SocketIOClient* client);

    std::unique_ptr<SocketIOTransport> _transport;
    std::map<std::string, RefPtr<SocketIOClient>> _open;
};

}  // namespace engine
