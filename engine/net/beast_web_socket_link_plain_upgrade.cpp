/*
 * Compiles the unencrypted link's websocket handshake step on its own.
 */
#include "engine/net/beast_web_socket_link.h"

namespace engine {

template void BeastWebSocketLink<false>::upgrade();

}  // namespace engine
