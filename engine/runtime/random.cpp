/*
 * Integer draws made through Random go to one process-wide source, built on first use with a
 * random_device seed. seed() and setSource() replace that object, so a reference taken earlier
 * from source() must not be used afterwards. The lrand48 pair keeps its state in the C library, so
 * those draws never shift the integer sequence.
 */
#include "engine/runtime/random.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace engine {

struct MersenneSource::State {
    std::mt19937 engine;
};

MersenneSource::MersenneSource(uint32_t seed) : _state(std::make_unique<State>()) {
    _state->engine.seed(seed);
}

void MersenneSource::seed(uint32_t seed) {
    _state->engine.seed(seed);
}

int MersenneSource::uniformInt(int min, int max) {
    // uniform_int_distribution requires min <= max, so reversed bounds are swapped first.
    if (max < min) {
        std::swap(min, max);
    }
    return std::uniform_int_distribution<int>(min, max)(_state->engine);
}

int ScriptedRandomSource::uniformInt(int min, int max) {
    if (max < min) {
        std::swap(min, max);
    }
    if (_queue.empty()) {
        return min;
    }
    int value = _queue.front();
    // The value is used up even when clamped: a queued 9 asked for 1 to 6 answers 6.
    _queue.pop_front();
    return std::clamp(value, min, max);
}

namespace {
std::unique_ptr<RandomSource>& currentSource() {
    static std::unique_ptr<RandomSource> source =
        std::make_unique<MersenneSource>(std::random_device{}());
    return source;
}
}  // namespace

RandomSource& Random::source() {
    return *currentSource();
}

int Random::uniformInt(int min, int max) {
    return currentSource()->uniformInt(min, max);
}

void Random::seed(uint32_t seed) {
    currentSource() = std::make_unique<MersenneSource>(seed);
}

void Random::setSource(std::unique_ptr<RandomSource> source) {
    currentSource() =
        source ? std::move(source) : std::make_unique<MersenneSource>(std::random_device{}());
}

void Random::seedLrand48(long seed) {
    ::srand48(seed);
}

long Random::lrand48() {
    return ::lrand48();
}

}  // namespace engine
