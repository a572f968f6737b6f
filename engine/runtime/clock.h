#pragma once

#include <cstdint>

namespace engine {

// Device time. Real by default; tests fix it and move it by hand.
class Clock {
  public:
    // Milliseconds since the Unix epoch.
    static int64_t nowMillis();
    static int64_t nowSeconds() { return nowMillis() / 1000; }

    // From now on the clock stands at `millis` until moved or released.
    static void setFixedMillis(int64_t millis);
    static void setFixedSeconds(int64_t seconds) { setFixedMillis(seconds * 1000); }
    // Moves a fixed clock forward (no effect on the real clock).
    static void advanceMillis(int64_t millis);
    static void advanceSeconds(int64_t seconds) { advanceMillis(seconds * 1000); }
    static void useRealTime();
    static bool isFixed();
};

}  // namespace engine
