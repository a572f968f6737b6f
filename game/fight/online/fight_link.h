#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/core/data/custom_socket_event.h"

namespace Galdora {

// What the online fight needs of the phone it runs on: the local player's id, the socket
// (sending, hearing its messages, whether the server has registered the player). The game's
// own link goes through the SocketConnection and UserSystem; a test gives each of its phones
// its own.
class FightLink {
  public:
    // Called with every socket message and its type while listening.
    using Listener = std::function<void(SocketEventType type, const std::string& text)>;

    virtual ~FightLink() = default;

    virtual int64_t getLocalUserId() const = 0;
    virtual bool isSocketRegistered() const = 0;
    // Sends one socket.io event; lost when there is no socket.
    virtual void emit(const std::string& event, const std::string& text) = 0;
    // Starts hearing socket messages; a second call replaces the listener.
    virtual void listen(Listener listener) = 0;
    virtual void stopListening() = 0;
    virtual bool isListening() const = 0;

    // The phone's own link: the SocketConnection, UserSystem's player, and "socket_event"
    // heard at fixed priority 1 on the engine's dispatcher.
    static std::unique_ptr<FightLink> createDefault();
};

}  // namespace Galdora
