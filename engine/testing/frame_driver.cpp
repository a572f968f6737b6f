/*
 * Advances the shared Director by explicit frame lengths, each run method ending in tick, so a
 * run's length depends on frame counts and not on a clock.
 */
#include "engine/testing/frame_driver.h"

#include <cmath>

#include "engine/runtime/director.h"

namespace engine {

void FrameDriver::tick(float dt) {
    Director::getInstance()->mainLoop(dt);
}

void FrameDriver::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        tick();
    }
}

void FrameDriver::runSeconds(float seconds) {
    // The small subtraction stops rounding noise from adding a frame: a quotient of 30.00001 gives
    // 30 frames, 30.5 gives 31.
    runFrames(static_cast<int>(std::ceil(seconds / _frame - 1e-4f)));
}

bool FrameDriver::runUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            return true;
        }
        tick();
    }
    return done();
}

}  // namespace engine
