#pragma once

#include <memory>
#include <string>

namespace engine {

// What a Socket.IO session reports. Called from any thread; the client side carries each call
// to the main thread.
class SocketIOSessionListener {
  public:
    virtual ~SocketIOSessionListener() = default;
    // The session is up (the namespace accepted the connection); again after each reconnection.
    virtual void connected() = 0;
    // An event from the server; `payload` is the JSON text of its first argument.
    virtual void event(std::string name, std::string payload) = 0;
    // The session was lost; the transport is reconnecting.
    virtual void dropped(std::string reason) = 0;
    // The server ended the session. Final.
    virtual void closed(std::string reason) = 0;
    // The first connection could not be made, or the server refused it. Final.
    virtual void failed(std::string error) = 0;
};

// One session as the client holds it. Main thread only.
class SocketIOConnection {
  public:
    // Ends the session. A call already under way on another thread may still reach the
    // listener; the client drops such late calls.
    virtual ~SocketIOConnection() = default;
    // Sends an event now; dropped while the session is not up.
    virtual void emit(const std::string& event, const std::string& text) = 0;
};

// Opens sessions. Destroying it ends every session it opened.
class SocketIOTransport {
  public:
    virtual ~SocketIOTransport() = default;
    virtual std::unique_ptr<SocketIOConnection> open(
        const std::string& uri, std::shared_ptr<SocketIOSessionListener> listener) = 0;
};

}  // namespace engine
