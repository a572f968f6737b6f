/*
 * Moves, scales, turns, fades, tints, blinks or fills a node as a function of progress t. A create
 * function stores the goal, startWithTarget reads the state the target has at that moment, and
 * update(t) writes the value for t, so starting has to come before the first update. Subclasses
 * that need a start value call the base startWithTarget first and derive their change from what it
 * read, which lets one action start again from a different state. Path actions share a single
 * update and differ in offsetAt, with _absolute deciding whether the result is set outright or
 * stacked on other changes. Updates write nothing while _target is null.
 */
#include "engine/actions/interval_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/progress_target.h"
#include "engine/scene/node.h"

namespace engine {

namespace {

// Shared by the create functions here. A negative duration becomes 0, and so does NaN, because
// std::max returns its first argument when the comparison is false.
template <class T, class Init>
T* createInterval(float duration, Init&& init) {
    return createRef(new T(), [&](T* action) {
        action->setDuration(std::max(0.0f, duration));
        init(action);
        return true;
    });
}

// The value at progress t between two ends; exactly `to` at t = 1.
template <class T>
T between(const T& from, const T& to, float t) {
    // Rounding can make from + (to - from) miss `to` by a little, hence the separate branch. Any
    // other t is used as it comes, so an eased t beyond the ends extrapolates: 0 to 100 at t = 1.1
    // gives about 110.
    return t == 1.0f ? to : from + (to - from) * t;
}

uint8_t betweenBytes(uint8_t from, uint8_t to, float t) {
    const float value = between(static_cast<float>(from), static_cast<float>(to), t);
    // Back and elastic easing can push t outside [0, 1], and a plain cast would then wrap or be
    // undefined. Fading 0 to 255 at t = 1.2 computes 306 and is held at 255.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The change from `from` to `to` degrees the short way round, in [-180, 180].
float shortestTurn(float from, float to) {
    // The remainder is taken from the nearest multiple of 360, unlike fmod: 10 to 350 is a
    // difference of 340 and yields -20. A half turn keeps its sign for differences of 180 and
    // -180.
    return std::remainder(to - from, 360.0f);
}

// The Vec3 operators stand ahead of `stacked` because a template body finds by ordinary lookup
// only what is declared before it, and argument-dependent lookup does not search an unnamed
// namespace.
Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(const Vec3& a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}

// A relative action's value at progress t: its own change on top of the start value, which
// first takes in whatever other actions changed since this action last set the value.
template <class T>
T stacked(T& start, T& previous, const T& current, const T& change) {
    // Example: start 10, last set value 15, but the node now reads 18, so something else added 3.
    // The start becomes 13, and a change of 6 gives 19. `previous` has to hold exactly what is
    // written to the node, or the next step would count this action's own change as foreign.
    start = start + (current - previous);
    previous = start + change;
    return previous;
}

}  // namespace

// ---- paths ----------------------------------------------------------------------------------

void PathAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Equal at the start, so the first stacked step picks up just what changed between starting
    // and that step. The target is dereferenced and must not be null.
    _start = _previous = target->getPosition();
}

void PathAction::setEndPoint(const Vec2& end) {
    _absolute = true;
    _end = end;
}

void PathAction::update(float t) {
    if (!_target) {
        return;
    }
    // Computed once per update in both modes, which matters for Shake, whose offsetAt advances its
    // generator.
    const Vec2 offset = offsetAt(t);
    if (_absolute) {
        // Start plus offset may round, so the stored end point is used at t = 1. Changes other
        // code made to the position since the last step are overwritten here.
        _target->setPosition(t == 1.0f ? _end : _start + offset);
    } else {
        _target->setPosition(stacked(_start, _previous, _target->getPosition(), offset));
    }
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createInterval<MoveBy>(duration, [&](MoveBy* a) { a->_delta = delta; });
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createInterval<MoveTo>(duration, [&](MoveTo* a) { a->setEndPoint(position); });
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // _delta is known only now, since it depends on where the target stands. It is worked out anew
    // on each start, and clone therefore copies _end instead.
    _delta = _end - _start;
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createInterval<JumpBy>(duration, [&](JumpBy* a) {
        a->_delta = delta;
        a->_height = height;
        // With 0 jumps the hop term stays 0 and the motion is a straight line.
        a->_jumps = std::max(0, jumps);
    });
}

JumpBy* JumpBy::clone() const {
    return create(_duration, _delta, _height, _jumps);
}

// The height keeps its sign, so the way back hops upward as well.
JumpBy* JumpBy::reverse() const {
    return create(_duration, -_delta, _height, _jumps);
}

Vec2 JumpBy::offsetAt(float t) {
    // Each hop is a parabola: 0 at its ends, `height` in its middle.
    const float hop = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    // 4 * hop * (1 - hop) peaks at 1 when hop is 0.5. With 2 jumps and height 40, t = 0.25 gives
    // hop 0.5 and a lift of 40; at t = 1 hop is 0 again, leaving just the delta.
    return {_delta.x * t, _height * 4 * hop * (1 - hop) + _delta.y * t};
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createInterval<JumpTo>(duration, [&](JumpTo* a) {
        a->setEndPoint(position);
        a->_height = height;
        a->_jumps = std::max(0, jumps);
    });
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _end - _start;
}

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createInterval<BezierBy>(duration, [&](BezierBy* a) { a->_config = config; });
}

BezierBy* BezierBy::clone() const {
    return create(_duration, _config);
}

BezierBy* BezierBy::reverse() const {
    const Vec2 end = _config.endPosition;
    // The reversed curve starts at the old end, so the points are measured from there and the
    // control points swap places. Control points (0, 10) and (20, 10) with end (30, 0) become
    // (-10, 10), (-30, 10) and (-30, 0).
    return create(_duration, {_config.controlPoint2 - end, _config.controlPoint1 - end, -end});
}

Vec2 BezierBy::offsetAt(float t) {
    const float u = 1 - t;
    // The cubic Bernstein weights; the term of the first point is missing because that point is
    // the origin of these relative coordinates.
    return _config.controlPoint1 * (3 * u * u * t) + _config.controlPoint2 * (3 * u * t * t) +
           _config.endPosition * (t * t * t);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createInterval<BezierTo>(duration, [&](BezierTo* a) {
        a->_absoluteConfig = config;
        a->setEndPoint(config.endPosition);
    });
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // _config is overwritten on each start with points relative to the new position, while
    // _absoluteConfig stays as given, for clone and later starts.
    _config = {_absoluteConfig.controlPoint1 - _start, _absoluteConfig.controlPoint2 - _start,
               _absoluteConfig.endPosition - _start};
}

Shake* Shake::create(float duration, float strength, uint32_t seed) {
    return createInterval<Shake>(duration, [&](Shake* a) {
        a->_strength = std::fabs(strength);
        a->_seed = seed;
    });
}

void Shake::startWithTarget(Node* target) {
    PathAction::startWithTarget(target);
    // Reseeding makes each start replay the same draws. Seeds 0 and 1 give the same sequence, as
    // this generator replaces a zero state by 1.
    _random.seed(_seed);
}

Vec2 Shake::offsetAt(float t) {
    if (t >= 1) {
        // A zero offset lets the stacked update return the target to its start position plus
        // whatever other actions added.
        return Vec2::ZERO;
    }
    auto draw = [this] {
        const auto span = static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
        const auto unit = static_cast<float>(_random() - std::minstd_rand::min()) / span;
        // Maps the draw from [0, 1] to [-strength, strength]. Each offset takes two draws, x
        // first, and depends on how many calls came before rather than on t.
        return (unit * 2 - 1) * _strength;
    };
    const float x = draw();
    return {x, draw()};
}

// ---- scale and rotation ---------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createInterval<ScaleTo>(duration, [&](ScaleTo* a) {
        a->_endX = scaleX;
        a->_endY = scaleY;
    });
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (_target) {
        _target->setScaleX(between(_startX, _endX, t));
        _target->setScaleY(between(_startY, _endY, t));
    }
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createInterval<ScaleBy>(duration, [&](ScaleBy* a) {
        a->_factorX = factorX;
        a->_factorY = factorY;
    });
}

ScaleBy* ScaleBy::reverse() const {
    // The inverse of a factor is its reciprocal, which 0 does not have; one zero axis is enough to
    // return null, so callers have to check.
    if (_factorX == 0 || _factorY == 0) {
        return nullptr;
    }
    return create(_duration, 1 / _factorX, 1 / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The end is fixed here and ScaleTo::update does the rest, setting the scale outright. Start 2
    // with factor 1.5 runs to 3.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return createInterval<RotateTo>(duration, [&](RotateTo* a) { a->_end = degrees; });
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    _diff = shortestTurn(_start, _end);
}

void RotateTo::update(float t) {
    if (_target) {
        // From 350 to 10 the change is +20, so the angle climbs towards 370 and is then set to 10,
        // the value asked for.
        _target->setRotation(t == 1.0f ? _end : _start + _diff * t);
    }
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createInterval<RotateBy>(duration, [&](RotateBy* a) { a->_delta = degrees; });
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) {
        _target->setRotation(stacked(_start, _previous, _target->getRotation(), _delta * t));
    }
}

RotateTo3D* RotateTo3D::create(float duration, const Vec3& degrees) {
    return createInterval<RotateTo3D>(duration, [&](RotateTo3D* a) { a->_end = degrees; });
}

void RotateTo3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation3D();
    _diff = {shortestTurn(_start.x, _end.x), shortestTurn(_start.y, _end.y),
             shortestTurn(_start.z, _end.z)};
}

void RotateTo3D::update(float t) {
    if (_target) {
        _target->setRotation3D(t == 1.0f ? _end : _start + _diff * t);
    }
}

RotateBy3D* RotateBy3D::create(float duration, const Vec3& degrees) {
    return createInterval<RotateBy3D>(duration, [&](RotateBy3D* a) { a->_delta = degrees; });
}

RotateBy3D* RotateBy3D::reverse() const {
    return create(_duration, _delta * -1);
}

void RotateBy3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getRotation3D();
}

void RotateBy3D::update(float t) {
    if (_target) {
        _target->setRotation3D(stacked(_start, _previous, _target->getRotation3D(), _delta * t));
    }
}

// ---- look -----------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createInterval<FadeTo>(duration, [&](FadeTo* a) { a->_end = opacity; });
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) {
        _target->setOpacity(betweenBytes(_start, _end, t));
    }
}

FadeIn* FadeIn::create(float duration) {
    return createInterval<FadeIn>(duration, [](FadeIn* a) { a->_end = 255; });
}

// Defined here because FadeOut is declared after FadeIn in the header. The result fades to 0, not
// to the opacity FadeIn started from.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    return createInterval<FadeOut>(duration, [](FadeOut* a) { a->_end = 0; });
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createInterval<TintTo>(duration, [&](TintTo* a) { a->_end = color; });
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}

void TintTo::update(float t) {
    if (_target) {
        _target->setColor({betweenBytes(_start.r, _end.r, t), betweenBytes(_start.g, _end.g, t),
                           betweenBytes(_start.b, _end.b, t)});
    }
}

DelayTime* DelayTime::create(float duration) {
    return createInterval<DelayTime>(duration, [](DelayTime*) {});
}

Blink* Blink::create(float duration, int blinks) {
    // At least one blink, since update divides by the count.
    return createInterval<Blink>(duration, [&](Blink* a) { a->_blinks = std::max(1, blinks); });
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    if (_target) {
        // Restored before the base stop runs, so this does not rely on what the base does with
        // _target.
        _target->setVisible(_originalVisible);
    }
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!_target) {
        return;
    }
    if (t >= 1) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Hidden in the first half of each blink, shown in the second.
    const float slice = 1.0f / static_cast<float>(_blinks);
    // With 2 blinks a slice is 0.5: t = 0.1 is hidden, 0.3 shown and 0.6 hidden again. A target
    // that started hidden is also shown in between.
    _target->setVisible(std::fmod(t, slice) >= slice / 2);
}

// ---- progress -------------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return createInterval<ProgressTo>(duration, [&](ProgressTo* a) { a->_end = percentage; });
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* progress = dynamic_cast<ProgressTarget*>(target)) {
        _start = progress->getPercentage();
    }
}

void ProgressTo::update(float t) {
    // Casting a null pointer gives null, so this one test covers both a missing target and a node
    // that is not a ProgressTarget.
    if (auto* progress = dynamic_cast<ProgressTarget*>(_target)) {
        progress->setPercentage(between(_start, _end, t));
    }
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return createInterval<ProgressFromTo>(duration, [&](ProgressFromTo* a) {
        a->_from = from;
        a->_end = to;
    });
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // Has to follow the base call, which fills _start with the current percentage. The target
    // jumps to _from at the first update, not here.
    _start = _from;
}

}  // namespace engine
