/*
 * Passes each warning to one process-wide sink, or to standard error while that sink is empty.
 */
#include "engine/storage/storage_warning.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
// Function-local, so it is constructed before its first use.
StorageWarningSink& currentSink() {
    static StorageWarningSink sink;
    return sink;
}
}  // namespace

void setStorageWarningSink(StorageWarningSink sink) {
    currentSink() = std::move(sink);
}

void storageWarning(const std::string& message) {
    if (currentSink()) {
        currentSink()(message);
        return;
    }
    std::fprintf(stderr, "[storage] warning: %s\n", message.c_str());
}

}  // namespace engine
