/*
 * Compiles the TLS link's websocket handshake step on its own.
 */
#include "engine/net/beast_web_socket_link.h"

namespace engine {

template void BeastWebSocketLink<true>::upgrade();

}  // namespace engine
