/*
 * Compiles the connecting and closing steps of the link without TLS and builds such links for
 * callers that see only WebSocketLink.
 */
#include "engine/net/beast_web_socket_link.h"

namespace engine {

template void BeastWebSocketLink<false>::start();
template void BeastWebSocketLink<false>::secure();
template void BeastWebSocketLink<false>::sendClose();

std::shared_ptr<WebSocketLink> makePlainWebSocketLink(
    const WebSocketLinkSetup& setup, const SocketIOWebSocketTransport::Address& address,
    std::weak_ptr<WebSocketLinkOwner> owner, uint64_t id) {
    // Shared ownership is required: the steps call shared_from_this to outlive their pending
    // operations.
    return std::make_shared<BeastWebSocketLink<false>>(setup, address, std::move(owner), id);
}

}  // namespace engine
