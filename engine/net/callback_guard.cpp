/*
 * Writes one line to standard error for a callback that threw.
 */
#include "engine/net/callback_guard.h"

#include <cstdio>

namespace engine {

void reportCallbackFailure(const char* where, const char* what) {
    std::fprintf(stderr, "[net] error: a %s callback failed: %s\n", where, what);
}

}  // namespace engine
