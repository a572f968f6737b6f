#pragma once

#include <functional>

#include "engine/actions/action.h"
#include "engine/base/geometry.h"

namespace engine {

// Instant actions take effect in the first action step after they are run (or when a Sequence
// reaches them), never inside runAction.

class Show final : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide final : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class ToggleVisibility final : public ActionInstant {
  public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override { return create(); }
    ToggleVisibility* reverse() const override { return create(); }
    void update(float t) override;
};

// Removes the target from its parent. With cleanup (the default) the target's actions stop,
// so whatever follows in the same Sequence does not run; without it the Sequence goes on and
// the node, now off stage, is paused. The node itself is freed at the end of the frame at the
// earliest.
class RemoveSelf final : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override { return create(_cleanup); }
    void update(float t) override;

  private:
    bool _cleanup = true;
};

// Calls a function. Its reverse calls it too.
class CallFunc final : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override { return create(_function); }
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

  private:
    std::function<void()> _function;
};

// Calls a function with the target.
class CallFuncN final : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override { return create(_function); }
    CallFuncN* reverse() const override { return clone(); }
    void update(float t) override;

  private:
    std::function<void(Node*)> _function;
};

// Puts the target at a position.
class Place final : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    Place* clone() const override { return create(_position); }
    void update(float t) override;

  private:
    Vec2 _position;
};

}  // namespace engine
