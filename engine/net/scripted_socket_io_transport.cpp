/*
 * Opens sessions that a test drives by hand. open stores the client's listener in a new Session
 * and returns a connection that records what the client emits there; destroying that connection
 * marks the session as released.
 */
#include "engine/net/scripted_socket_io_transport.h"

namespace engine {

namespace {

class ScriptedConnection : public SocketIOConnection {
  public:
    using Session = ScriptedSocketIOTransport::Session;

    ScriptedConnection(std::shared_ptr<Session> session,
                       std::vector<std::pair<std::string, std::string>>& emitted, bool& released)
        : _session(std::move(session)), _emitted(emitted), _released(released) {}
    ~ScriptedConnection() override { _released = true; }

    void emit(const std::string& event, const std::string& text) override {
        _emitted.emplace_back(event, text);
    }

  private:
    // Keeps the recorded lists alive.
    std::shared_ptr<Session> _session;
    std::vector<std::pair<std::string, std::string>>& _emitted;
    bool& _released;
};

}  // namespace

std::unique_ptr<SocketIOConnection> ScriptedSocketIOTransport::open(
    const std::string& uri, std::shared_ptr<SocketIOSessionListener> listener) {
    auto session = std::make_shared<Session>();
    session->_uri = uri;
    session->_listener = std::move(listener);
    _sessions.push_back(session);
    // The connection gets references to the private fields because Session befriends only the
    // transport. It also shares ownership of the session, so they stay valid.
    return std::make_unique<ScriptedConnection>(session, session->_emitted, session->_released);
}

}  // namespace engine
