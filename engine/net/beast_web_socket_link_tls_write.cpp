/*
 * Compiles the TLS link's frame writing apart from its handshakes.
 */
#include "engine/net/beast_web_socket_link.h"

namespace engine {

template void BeastWebSocketLink<true>::write();
template void BeastWebSocketLink<true>::sendClose();

}  // namespace engine
