#pragma once

#include <string>

namespace Galdora {

// The game's one socket connection as every subsystem reaches it. The node that owns the
// connection (BackgroundNode, game/app) registers itself while it exists; before that, and
// after it is freed, get() answers null and nothing is sent.
class SocketConnection {
  public:
    // The registered connection, or null.
    static SocketConnection* get();

    // Sends only while a client exists; nothing is queued.
    virtual void emitSocketMessage(const std::string& event, const std::string& text) = 0;
    virtual bool getIsSocketRegistered() const = 0;
    // "register_user" again, e.g. after the player's clan changed.
    virtual void reconnectSocket() = 0;
    virtual void clanStatusChange() = 0;
    // Drops the client and connects anew.
    virtual void forceReconnectSocket() = 0;
    virtual void resetWatchdogTimer() = 0;
    // A fight was committed.
    virtual void setFightFinished() = 0;

  protected:
    SocketConnection() = default;
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;
    // Unregisters this connection if it is the registered one.
    ~SocketConnection();
    // Makes this the connection get() answers.
    void registerConnection();
};

}  // namespace Galdora
