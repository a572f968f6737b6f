/*
 * Compiles the connecting, handshake and closing steps of the TLS link and builds such links for
 * callers that see only WebSocketLink.
 */
#include "engine/net/beast_web_socket_link.h"

namespace engine {

template void BeastWebSocketLink<true>::start();
template void BeastWebSocketLink<true>::secure();
template void BeastWebSocketLink<true>::sendClose();

std::shared_ptr<WebSocketLink> makeTlsWebSocketLink(
    const WebSocketLinkSetup& setup, const SocketIOWebSocketTransport::Address& address,
    std::weak_ptr<WebSocketLinkOwner> owner, uint64_t id) {
    // Needs a shared owner, since pending operations hold the link through shared_from_this.
    return std::make_shared<BeastWebSocketLink<true>>(setup, address, std::move(owner), id);
}

}  // namespace engine
