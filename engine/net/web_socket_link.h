#pragma once

// One websocket connection of the Socket.IO transport, as its session sees it. The websocket
// code behind it is compiled in a unit per kind of connection (plain, TLS) so that the
// heaviest code of the build compiles in parallel.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include "engine/net/socket_io_web_socket_transport.h"

namespace engine {

// Reports of one websocket connection, tagged with the connection's number so that news of
// an older one is ignored.
class WebSocketLinkOwner {
  public:
    virtual ~WebSocketLinkOwner() = default;
    virtual void linkOpened(uint64_t link) = 0;
    virtual void linkFrame(uint64_t link, std::string_view text) = 0;
    virtual void linkLost(uint64_t link, std::string reason) = 0;
};

// One websocket connection (one attempt of a session). Worker thread only.
class WebSocketLink {
  public:
    virtual ~WebSocketLink() = default;
    virtual void start() = 0;
    virtual void send(std::string frame) = 0;
    // Sends what is queued, then the websocket close.
    virtual void close() = 0;
    // Cuts the connection now.
    virtual void abort() = 0;
};

// What a link takes from its transport; the transport outlives its links.
struct WebSocketLinkSetup {
    boost::asio::io_context& io;
    boost::asio::ssl::context& tls;
    std::chrono::milliseconds connectTimeout;
};

// A link over TCP, and one over TLS with the peer and its host name verified. `id` tags what
// it reports to `owner`.
std::shared_ptr<WebSocketLink> makePlainWebSocketLink(
    const WebSocketLinkSetup& setup, const SocketIOWebSocketTransport::Address& address,
    std::weak_ptr<WebSocketLinkOwner> owner, uint64_t id);
std::shared_ptr<WebSocketLink> makeTlsWebSocketLink(
    const WebSocketLinkSetup& setup, const SocketIOWebSocketTransport::Address& address,
    std::weak_ptr<WebSocketLinkOwner> owner, uint64_t id);

}  // namespace engine
