/*
 * Pins down the engine's clock and random numbers in their controlled modes: a fixed time moved by
 * hand, a repeatable seed and a queue of scripted draws. Both are reached through static functions
 * and keep their state between calls, so a test that replaces the time or the source has to put it
 * back before it ends.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"

namespace {

using engine::Clock;
using engine::Random;

TEST(ClockTest, FixedClockStandsStillUntilMovedAndRealClockAdvances) {
    Clock::setFixedSeconds(1'700'000'000);
    EXPECT_EQ(Clock::nowSeconds(), 1'700'000'000);
    // 1500 ms is not a whole second, so the result also shows that the clock keeps milliseconds:
    // 1'700'000'000'000 + 1500.
    Clock::advanceMillis(1500);
    EXPECT_EQ(Clock::nowMillis(), 1'700'000'001'500);
    Clock::useRealTime();
    EXPECT_GT(Clock::nowSeconds(), 1'700'000'000);
    Clock::advanceSeconds(100);  // no effect on the real clock
    // A loose upper bound of ten years, in seconds.
    EXPECT_LT(Clock::nowSeconds(), 1'700'000'000 + 10LL * 365 * 24 * 3600);
}

TEST(RandomTest, SameSeedSameDrawsAndBoundsIncluded) {
    Random::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(Random::uniformInt(1, 3));
    }
    Random::seed(42);
    bool sawMin = false;
    bool sawMax = false;
    for (int i = 0; i < 50; ++i) {
        int v = Random::uniformInt(1, 3);
        EXPECT_EQ(v, first[static_cast<size_t>(i)]);
        sawMin |= v == 1;
        sawMax |= v == 3;
    }
    // Fifty draws from only three values make it very unlikely that either end is missed, and a
    // fixed seed gives the same result in every run.
    EXPECT_TRUE(sawMin && sawMax);
}

TEST(RandomTest, ScriptedSourceAnswersQueuedDrawsClampedToTheRange) {
    auto scripted = std::make_unique<engine::ScriptedRandomSource>();
    scripted->push(5);
    // Lies above the range asked for below, so it comes back as 10.
    scripted->push(100);
    Random::setSource(std::move(scripted));
    EXPECT_EQ(Random::uniformInt(0, 10), 5);
    EXPECT_EQ(Random::uniformInt(0, 10), 10);
    EXPECT_EQ(Random::uniformInt(3, 10), 3) << "empty queue answers the minimum";
    // Takes the scripted source out again so that later draws do not come from its empty queue.
    Random::setSource(nullptr);
}

}  // namespace
