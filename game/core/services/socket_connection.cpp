/*
 * Keeps a non-owning pointer to the connection that registered last.
 */
#include "game/core/services/socket_connection.h"

namespace Galdora {

namespace {
SocketConnection* gConnection = nullptr;
}  // namespace

SocketConnection* SocketConnection::get() {
    return gConnection;
}

SocketConnection::~SocketConnection() {
    // A newer connection may have registered meanwhile, and destroying the older one must not
    // clear it.
    if (gConnection == this) {
        gConnection = nullptr;
    }
}

void SocketConnection::registerConnection() {
    gConnection = this;
}

}  // namespace Galdora
