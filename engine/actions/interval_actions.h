#pragma once

#include <cstdint>
#include <random>

#include "engine/actions/action.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace engine {

// Actions that change one property of their target over their duration. Each starts from the
// value the target has when the action starts, and ends exactly on its end value. Stopping one
// midway leaves the target as it is. Relative actions (the By kinds and Shake) add their change
// to whatever other actions changed meanwhile, so several can run on one node at once; absolute
// ones (the To kinds) set the value outright, so the one run last wins.

// Base of the actions that move their target along a path from where it started.
class PathAction : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    // Displacement from the start position at progress t (the whole path at t = 1).
    virtual Vec2 offsetAt(float t) = 0;
    // Absolute actions call this in their initialiser: their path then ends exactly on `end`.
    void setEndPoint(const Vec2& end);

    Vec2 _start;
    Vec2 _previous;
    Vec2 _end;
    bool _absolute = false;
};

class MoveBy : public PathAction {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

  protected:
    Vec2 offsetAt(float t) override { return _delta * t; }

    Vec2 _delta;
};

class MoveTo final : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override { return create(_duration, _end); }
    MoveBy* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
};

// Hops `jumps` times of the given height while moving by delta.
class JumpBy : public PathAction {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

  protected:
    Vec2 offsetAt(float t) override;

    Vec2 _delta;
    float _height = 0;
    int _jumps = 1;
};

class JumpTo final : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override { return create(_duration, _end, _height, _jumps); }
    JumpBy* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
};

// A cubic Bezier curve from the start position through two control points to an end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Points relative to the start position.
class BezierBy : public PathAction {
  public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

  protected:
    Vec2 offsetAt(float t) override;

    BezierConfig _config;
};

// Points in the parent's space.
class BezierTo final : public BezierBy {
  public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override { return create(_duration, _absoluteConfig); }
    BezierBy* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

  private:
    BezierConfig _absoluteConfig;
};

// Jolts the target every step by up to `strength` points each way around its start position
// and puts it back there at the end. The offsets come from a generator seeded with `seed` on
// every start, so a run is repeatable.
class Shake final : public PathAction {
  public:
    static Shake* create(float duration, float strength, uint32_t seed = 1);
    Shake* clone() const override { return create(_duration, _strength, _seed); }
    Shake* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;

  protected:
    Vec2 offsetAt(float t) override;

  private:
    float _strength = 0;
    uint32_t _seed = 1;
    std::minstd_rand _random;
};

// Scales to an absolute scale.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override { return create(_duration, _endX, _endY); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float _startX = 1;
    float _startY = 1;
    float _endX = 1;
    float _endY = 1;
};

// Multiplies the scale the target has when it starts.
class ScaleBy final : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override { return create(_duration, _factorX, _factorY); }
    // Null for a factor of 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

  private:
    float _factorX = 1;
    float _factorY = 1;
};

// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo final : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override { return create(_duration, _end); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float _start = 0;
    float _diff = 0;
    float _end = 0;
};

class RotateBy final : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override { return create(_duration, _delta); }
    RotateBy* reverse() const override { return create(_duration, -_delta); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float _delta = 0;
    float _start = 0;
    float _previous = 0;
};

// Tilts to angles about the x, y and z axes (Node::setRotation3D), each the short way round.
class RotateTo3D final : public ActionInterval {
  public:
    static RotateTo3D* create(float duration, const Vec3& degrees);
    RotateTo3D* clone() const override { return create(_duration, _end); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec3 _start;
    Vec3 _diff;
    Vec3 _end;
};

class RotateBy3D final : public ActionInterval {
  public:
    static RotateBy3D* create(float duration, const Vec3& degrees);
    RotateBy3D* clone() const override { return create(_duration, _delta); }
    RotateBy3D* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Vec3 _delta;
    Vec3 _start;
    Vec3 _previous;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override { return create(_duration, _end); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    uint8_t _start = 255;
    uint8_t _end = 255;
};

// Fades to full opacity from the current one.
class FadeIn final : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override { return create(_duration); }
    FadeTo* reverse() const override;
};

// Fades to transparent from the current opacity.
class FadeOut final : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(_duration); }
    FadeTo* reverse() const override { return FadeIn::create(_duration); }
};

class TintTo final : public ActionInterval {
  public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B(r, g, b));
    }
    TintTo* clone() const override { return create(_duration, _end); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    Color3B _start;
    Color3B _end;
};

// Waits; used between the steps of a Sequence.
class DelayTime final : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(_duration); }
    DelayTime* reverse() const override { return clone(); }
    void update(float) override {}
};

// Hides and shows the target `blinks` times (each blink ends visible). The visibility the
// target had at the start is restored at the end and when the action is stopped.
class Blink final : public ActionInterval {
  public:
    static Blink* create(float duration, int blinks);
    Blink* clone() const override { return create(_duration, _blinks); }
    Blink* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    int _blinks = 1;
    bool _originalVisible = true;
};

// Drives the percentage of a ProgressTarget from its current value; does nothing on any other
// node.
class ProgressTo : public ActionInterval {
  public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override { return create(_duration, _end); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    float _start = 0;
    float _end = 0;
};

// Drives the percentage of a ProgressTarget from one given value to another.
class ProgressFromTo final : public ProgressTo {
  public:
    static ProgressFromTo* create(float duration, float from, float to);
    ProgressFromTo* clone() const override { return create(_duration, _from, _end); }
    ProgressFromTo* reverse() const override { return create(_duration, _end, _from); }
    void startWithTarget(Node* target) override;

  private:
    float _from = 0;
};

}  // namespace engine
