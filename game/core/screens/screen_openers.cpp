/*
 * Keeps the shared opener table, the call recorder and the set of names already logged as unset. A
 * call of an opener goes to record first, then to reportUnset when it has no function.
 */
#include "game/core/screens/screen_openers.h"

#include <cstdio>
#include <set>

namespace Galdora {

namespace {
ScreenOpenerLog::Recorder& recorder() {
    static ScreenOpenerLog::Recorder value;
    return value;
}
std::set<std::string>& reportedUnset() {
    static std::set<std::string> names;
    return names;
}
}  // namespace

void ScreenOpenerLog::setRecorder(Recorder value) {
    recorder() = std::move(value);
}

void ScreenOpenerLog::record(const ScreenOpenerCall& call) {
    if (recorder()) {
        // The copy stays alive even if the recorder replaces or clears itself through setRecorder
        // during the call.
        Recorder copy = recorder();
        copy(call);
    }
}

void ScreenOpenerLog::reportUnset(const std::string& name) {
    if (reportedUnset().insert(name).second) {
        std::fprintf(stderr, "screen opener \"%s\" is not set: nothing opened\n", name.c_str());
    }
}

void ScreenOpenerLog::reset() {
    recorder() = nullptr;
    reportedUnset().clear();
}

ScreenOpeners& ScreenOpeners::get() {
    static ScreenOpeners openers;
    return openers;
}

void ScreenOpeners::reset() {
    get() = ScreenOpeners();
    ScreenOpenerLog::reset();
}

}  // namespace Galdora
