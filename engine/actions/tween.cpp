/*
 * Computes easing curves by combining a few raw formulas with three helpers. Each public function
 * passes its formula through pinned, which handles the ends, so the raw curves run only for t
 * strictly between 0 and 1. Most out curves and in-out curves reuse one direction through mirrored
 * and joined instead of repeating the mathematics. The functions keep no state, and their results
 * may lie outside [0, 1] for the back and elastic kinds.
 */
#include "engine/actions/tween.h"

#include <cmath>
#include <numbers>

namespace engine::tween {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the back curves (about 10 percent).
constexpr float kBackOvershoot = 1.70158f;

// The ends are pinned so that an eased action lands exactly on its end state.
template <class Curve>
float pinned(float t, Curve curve) {
    // Some formulas miss their ends: exp2(10 * (t - 1)) is 1/1024 at t = 0, not 0. Progress
    // outside [0, 1] is held at the nearer end.
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    return curve(t);
}

// The curve run backwards in time: an in curve from an out curve and the other way round.
template <class Curve>
float mirrored(float t, Curve curve) {
    return 1 - curve(1 - t);
}

// First half: the in curve squeezed into [0, 0.5]; second half: the out curve into [0.5, 1].
template <class In, class Out>
float joined(float t, In in, Out out) {
    // Both halves meet at 0.5 as long as in(1) is 1 and out(0) is 0. With quadratic curves t =
    // 0.25 gives 0.5 * 0.25 = 0.125.
    return t < 0.5f ? 0.5f * in(2 * t) : 0.5f + 0.5f * out(2 * t - 1);
}

// Four parabolas of the same steepness. As k equals d * d, the first reaches 1 at t = 1 / d, and
// each later one starts at 1, dips to its added constant and returns to 1. At t = 0.5 the second
// gives 0.015625 + 0.75 = 0.765625. The constants belong together: changing one alone makes the
// curve jump.
float rawBounceOut(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) {
        return k * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

float rawBackIn(float t, float s) {
    // Negative while t is below s / (s + 1), about 0.63 for the plain overshoot, which is the pull
    // back; exactly 1 at t = 1 whatever s is.
    return t * t * ((s + 1) * t - s);
}

float rawElasticIn(float t, float period) {
    // A quarter period of shift puts the sine at -1 when t = 1, so the curve arrives at 1. The
    // factor exp2(10 * u) grows from 1/1024 to 1, making the swings widen towards the end. The
    // period is a divisor and must not be 0.
    const float s = period / 4;
    const float u = t - 1;
    return -std::exp2(10 * u) * std::sin((u - s) * 2 * kPi / period);
}

}  // namespace

float linear(float t) {
    return pinned(t, [](float x) { return x; });
}

float easeIn(float t, float rate) {
    return pinned(t, [rate](float x) { return std::pow(x, rate); });
}

float easeOut(float t, float rate) {
    return pinned(t, [rate](float x) { return 1 - std::pow(1 - x, rate); });
}

float easeInOut(float t, float rate) {
    auto in = [rate](float x) { return std::pow(x, rate); };
    auto out = [rate](float x) { return 1 - std::pow(1 - x, rate); };
    return pinned(t, [&](float x) { return joined(x, in, out); });
}

float exponentialIn(float t) {
    return pinned(t, [](float x) { return std::exp2(10 * (x - 1)); });
}

float exponentialOut(float t) {
    return pinned(t, [](float x) { return 1 - std::exp2(-10 * x); });
}

float exponentialInOut(float t) {
    auto in = [](float x) { return std::exp2(10 * (x - 1)); };
    auto out = [](float x) { return 1 - std::exp2(-10 * x); };
    return pinned(t, [&](float x) { return joined(x, in, out); });
}

float sineIn(float t) {
    return pinned(t, [](float x) { return 1 - std::cos(x * kPi / 2); });
}

float sineOut(float t) {
    return pinned(t, [](float x) { return std::sin(x * kPi / 2); });
}

float sineInOut(float t) {
    // One cosine covers both halves: it equals sineIn and sineOut joined at 0.5.
    return pinned(t, [](float x) { return 0.5f * (1 - std::cos(x * kPi)); });
}

float backIn(float t) {
    return pinned(t, [](float x) { return rawBackIn(x, kBackOvershoot); });
}

float backOut(float t) {
    return pinned(t, [](float x) {
        return mirrored(x, [](float y) { return rawBackIn(y, kBackOvershoot); });
    });
}

float backInOut(float t) {
    // A larger overshoot so each half pulls back as far as the plain curves do.
    constexpr float s = kBackOvershoot * 1.525f;
    auto in = [](float x) { return rawBackIn(x, s); };
    auto out = [&](float x) { return mirrored(x, in); };
    return pinned(t, [&](float x) { return joined(x, in, out); });
}

float bounceIn(float t) {
    // The bounce is written as an out curve, so here the in curve is the mirrored one, the
    // opposite of back and elastic.
    return pinned(t, [](float x) { return mirrored(x, rawBounceOut); });
}

float bounceOut(float t) {
    return pinned(t, rawBounceOut);
}

float bounceInOut(float t) {
    auto in = [](float x) { return mirrored(x, rawBounceOut); };
    return pinned(t, [&](float x) { return joined(x, in, rawBounceOut); });
}

float elasticIn(float t, float period) {
    return pinned(t, [period](float x) { return rawElasticIn(x, period); });
}

float elasticOut(float t, float period) {
    return pinned(t, [period](float x) {
        return mirrored(x, [period](float y) { return rawElasticIn(y, period); });
    });
}

float elasticInOut(float t, float period) {
    auto in = [period](float x) { return rawElasticIn(x, period); };
    auto out = [&](float x) { return mirrored(x, in); };
    return pinned(t, [&](float x) { return joined(x, in, out); });
}

}  // namespace engine::tween
