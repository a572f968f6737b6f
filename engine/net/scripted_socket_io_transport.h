#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/socket_io_transport.h"

namespace engine {

// A transport for tests: each session the client opens is played by the test, which stands for
// the server. What the test does reaches the client in the next frame, as from a real session.
// Main thread only.
class ScriptedSocketIOTransport : public SocketIOTransport {
  public:
    class Session {
      public:
        const std::string& uri() const { return _uri; }
        // The session is up (first time or after a drop).
        void accept() { _listener->connected(); }
        // An event from the server; `payload` is the JSON text of its argument.
        void deliver(const std::string& event, const std::string& payload) {
            _listener->event(event, payload);
        }
        // The session is lost; the client waits for accept() again.
        void drop(const std::string& reason = "transport close") { _listener->dropped(reason); }
        // The server ends the session.
        void serverDisconnect() { _listener->closed("io server disconnect"); }
        // No session could be made.
        void fail(const std::string& error) { _listener->failed(error); }

        // Events the client sent, as (name, text).
        const std::vector<std::pair<std::string, std::string>>& emitted() const { return _emitted; }
        // Whether the client let go of the session (disconnect, or the client finished).
        bool isReleasedByClient() const { return _released; }

      private:
        friend class ScriptedSocketIOTransport;
        std::string _uri;
        std::shared_ptr<SocketIOSessionListener> _listener;
        std::vector<std::pair<std::string, std::string>> _emitted;
        bool _released = false;
    };

    size_t sessionCount() const { return _sessions.size(); }
    Session& session(size_t index) { return *_sessions.at(index); }
    Session& lastSession() { return *_sessions.back(); }

    std::unique_ptr<SocketIOConnection> open(
        const std::string& uri, std::shared_ptr<SocketIOSessionListener> listener) override;

  private:
    std::vector<std::shared_ptr<Session>> _sessions;
};

}  // namespace engine
