/*
 * Serves either system time or a hand-set time, chosen on each call by one atomic flag shared by
 * the whole process.
 */
#include "engine/runtime/clock.h"

#include <atomic>
#include <chrono>

namespace engine {

namespace {
std::atomic<bool> gFixed{false};
std::atomic<int64_t> gFixedMillis{0};
}  // namespace

int64_t Clock::nowMillis() {
    if (gFixed.load()) {
        return gFixedMillis.load();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setFixedMillis(int64_t millis) {
    // The time is stored before the flag, so a thread that sees the flag set never reads an older
    // time.
    gFixedMillis.store(millis);
    gFixed.store(true);
}

void Clock::advanceMillis(int64_t millis) {
    if (gFixed.load()) {
        gFixedMillis.fetch_add(millis);
    }
}

void Clock::useRealTime() {
    gFixed.store(false);
}

bool Clock::isFixed() {
    return gFixed.load();
}

}  // namespace engine
