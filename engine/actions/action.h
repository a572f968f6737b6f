#pragma once

#include <cstddef>

#include "engine/base/ref.h"

namespace engine {

class ActionManager;
class Node;

// Something that changes a node over time. An action runs on one target at a time; run the
// same behaviour on another node with clone().
class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The opposite action, or null when the action has none.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    // Called when the action is stopped or finished; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds (already scaled by the scheduler's time scale).
    virtual void step(float dt);
    // Applies progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

  protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;

  private:
    friend class ActionManager;
    // The action manager's own record: the node it runs on and its place in the running
    // list, while the manager runs it.
    Node* _managedTarget = nullptr;
    size_t _managedSlot = 0;
};

// An action with a duration.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

  protected:
    float _duration = 0;
};

// Runs over its duration. Elapsed time grows by dt from the first step, so an action of
// duration d started before a frame of length d is finished after that frame.
class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return _elapsed; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

  protected:
    bool initWithDuration(float duration);

    float _elapsed = 0;
    bool _started = false;
};

// Takes effect in one step (the first action step after it was run).
class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return _done; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

  protected:
    bool _done = false;
};

}  // namespace engine
