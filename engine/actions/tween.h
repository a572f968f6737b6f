#pragma once

namespace engine::tween {

// Easing curves: each maps progress t in [0, 1] to eased progress, with f(0) = 0 and f(1) = 1
// exactly. Back and elastic curves leave [0, 1] in between (overshoot).

float linear(float t);

// Polynomial curves of the given rate (2 is quadratic, 3 cubic).
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

// Pulls back a little before moving (in), or overshoots and settles (out).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

// Spring-like oscillation; a shorter period gives more oscillations.
inline constexpr float DEFAULT_ELASTIC_PERIOD = 0.3f;
float elasticIn(float t, float period = DEFAULT_ELASTIC_PERIOD);
float elasticOut(float t, float period = DEFAULT_ELASTIC_PERIOD);
float elasticInOut(float t, float period = DEFAULT_ELASTIC_PERIOD);

}  // namespace engine::tween
