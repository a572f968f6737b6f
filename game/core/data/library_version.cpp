/*
 * Returns a string literal, which callers must not free.
 */
#include "game/core/data/library_version.h"

namespace Galdora {

const char* libraryVersion() {
    return "0.1.0";
}

}  // namespace Galdora
