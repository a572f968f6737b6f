/*
 * Compiles the unencrypted link's frame reading and writing on their own.
 */
#include "engine/net/beast_web_socket_link.h"

namespace engine {

template void BeastWebSocketLink<false>::read();
template void BeastWebSocketLink<false>::write();

}  // namespace engine
