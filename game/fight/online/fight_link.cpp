/*
 * Connects the online fight to the running game: reads the player id from UserSystem, sends
 * through the SocketConnection, and hears socket messages as a custom event on the engine's
 * dispatcher. listen registers one dispatcher listener and stores the callback apart from it, so a
 * later listen swaps the callback without registering again. stopListening undoes both, and the
 * destructor calls it because the registered lambda holds a plain this.
 */
#include "game/fight/online/fight_link.h"

#include "engine/base/ref_ptr.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener.h"
#include "engine/runtime/director.h"
#include "game/core/services/socket_connection.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

// The socket messages come from the dispatcher ahead of the screens' own listeners.
constexpr int kFightLinkListenerPriority = 1;

class SocketFightLink : public FightLink {
  public:
    ~SocketFightLink() override { stopListening(); }

    int64_t getLocalUserId() const override { return UserSystem::getInstance()->playerId; }

    // False also when there is no connection object, so callers need no check of their own.
    bool isSocketRegistered() const override {
        const SocketConnection* socket = SocketConnection::get();
        return socket != nullptr && socket->getIsSocketRegistered();
    }

    void emit(const std::string& event, const std::string& text) override {
        if (SocketConnection* socket = SocketConnection::get()) {
            socket->emitSocketMessage(event, text);
        }
    }

    void listen(Listener listener) override {
        _callback = std::move(listener);
        // Already registered: the lambda reads _callback at each event, so the new callback is
        // used from the next message on. A second registration would deliver each message twice.
        if (_listener) {
            return;
        }
        _listener = engine::EventListenerCustom::create(
            CustomSocketEvent::kName, [this](engine::EventCustom* event) {
                // An event of this name but of another class gives null here and is dropped.
                const auto* socket = dynamic_cast<CustomSocketEvent*>(event);
                if (socket != nullptr && _callback) {
                    // The listener may be replaced while it runs.
                    const Listener callback = _callback;
                    callback(socket->type, socket->message);
                }
            });
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
            _listener.get(), kFightLinkListenerPriority);
    }

    void stopListening() override {
        _callback = nullptr;
        // Taking the reference out of _listener keeps the object alive until it is unregistered
        // and lets a later listen register afresh.
        if (engine::RefPtr<engine::EventListenerCustom> listener = std::move(_listener)) {
            // Without a director there is no dispatcher to unregister from, so only the reference
            // is dropped.
            if (engine::Director::hasInstance()) {
                engine::Director* director = engine::Director::getInstance();
                director->getEventDispatcher()->removeEventListener(listener.get());
            }
        }
    }

    bool isListening() const override { return _listener != nullptr; }

  private:
    engine::RefPtr<engine::EventListenerCustom> _listener;
    Listener _callback;
};

}  // namespace

std::unique_ptr<FightLink> FightLink::createDefault() {
    return std::make_unique<SocketFightLink>();
}

}  // namespace Galdora
