// Entry points of the shared library the host activity loads.
#include "game/core/data/library_version.h"

extern "C" __attribute__((visibility("default"))) const char* galdora_library_version() {
    return Galdora::libraryVersion();
}
