#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/socket_io_transport.h"

namespace engine {

// Socket.IO 5 over Engine.IO 4 on a websocket (ws:// or wss://, also written http:// and
// https://), all sessions on one worker thread. The address's path names the namespace ("/"
// when empty); its query is passed on in the handshake.
//
// A session is up once the server's open packet came and the namespace accepted the CONNECT.
// Each server ping is answered with a pong; when no ping comes within the ping interval plus
// the ping time-out the server announced, the session counts as lost. A lost session is
// reconnected after min(30 s, 1 s * 2^attempt), multiplied by a uniform factor in [0.5, 1.5]
// and capped at 30 s, without limit on the attempts; the attempt count starts again once a
// session is up. Each attempt (TCP, TLS, websocket upgrade, open packet and the namespace's
// answer) must complete within 20 s. TLS peer and host name verification are always on.
class SocketIOWebSocketTransport : public SocketIOTransport {
  public:
    struct Options {
        std::chrono::milliseconds connectTimeout{20'000};
        std::chrono::milliseconds reconnectDelay{1'000};
        std::chrono::milliseconds reconnectDelayMax{30'000};
        double randomizationFactor = 0.5;
        // Trusted certificates (PEM file) to use instead of the system's; empty for the system's.
        std::string caFile;
    };

    // Where a session connects, from its address.
    struct Address {
        bool tls = false;
        std::string host;
        std::string port;
        // Host header and request target of the websocket upgrade.
        std::string hostHeader;
        std::string target;
        std::string nsp;
    };

    SocketIOWebSocketTransport() : SocketIOWebSocketTransport(Options{}) {}
    explicit SocketIOWebSocketTransport(Options options);
    // Cuts every session and joins the worker.
    ~SocketIOWebSocketTransport() override;

    std::unique_ptr<SocketIOConnection> open(
        const std::string& uri, std::shared_ptr<SocketIOSessionListener> listener) override;

    // Null for an address this transport cannot reach (scheme, host, port, stray characters).
    static std::optional<Address> parseAddress(const std::string& uri);
    // The wait before reconnection attempt `attempt` (0 first) given a uniform draw in [0, 1).
    static std::chrono::milliseconds reconnectDelay(const Options& options, int attempt,
                                                    double draw);

    struct Core;

  private:
    std::shared_ptr<Core> _core;
    std::thread _worker;
};

}  // namespace engine
