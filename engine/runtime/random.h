#pragma once

#include <cstdint>
#include <deque>
#include <memory>

namespace engine {

// Where game rules draw their random numbers from.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Uniform over [min, max], both included.
    virtual int uniformInt(int min, int max) = 0;
};

// The shared 32-bit Mersenne twister.
class MersenneSource : public RandomSource {
  public:
    explicit MersenneSource(uint32_t seed);
    int uniformInt(int min, int max) override;
    void seed(uint32_t seed);

  private:
    struct State;
    std::unique_ptr<State> _state;
};

// Answers with queued values, for tests that need exact draws. A queued value outside the
// asked range is clamped into it; an empty queue answers `min`.
class ScriptedRandomSource : public RandomSource {
  public:
    void push(int value) { _queue.push_back(value); }
    size_t pending() const { return _queue.size(); }
    int uniformInt(int min, int max) override;

  private:
    std::deque<int> _queue;
};

// Entry point for random numbers: game rules use uniformInt (the shared Mersenne twister or a
// test's source), cosmetic choices use lrand48. Main thread only.
class Random {
  public:
    static int uniformInt(int min, int max);
    static void seed(uint32_t seed);
    // Replaces the source (null restores the Mersenne twister).
    static void setSource(std::unique_ptr<RandomSource> source);
    static RandomSource& source();

    static void seedLrand48(long seed);
    static long lrand48();
};

}  // namespace engine
