#pragma once

#include <concepts>
#include <vector>

#include "engine/actions/action.h"
#include "engine/base/ref_ptr.h"

namespace engine {

// Base of the finite actions that run other actions. They follow the elapsed time itself, not
// a fraction of it, so every inner action gets exactly t = 1 in the step where its own time is
// up and a chain of them lands on the exact sum of their changes. When a step of an inner
// action stops the composite (its node was cleaned up meanwhile), nothing after it runs.
class CompositeAction : public ActionInterval {
  public:
    void step(float dt) override;
    void update(float t) override;

  protected:
    // Brings the inner actions to `time` seconds after the start; `finished` on the last step.
    virtual void advance(float time, bool finished) = 0;
    // Ends an inner action at t = 1; false when that stopped this action.
    bool finish(FiniteTimeAction* action);
    bool stopped() const { return _target == nullptr; }
};

// Runs actions one after the other. An instant action runs in the step where the action before
// it ends (in the first step when it comes first).
class Sequence final : public CompositeAction {
  public:
    // Null when an action is null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    requires(std::convertible_to<Actions*, FiniteTimeAction*>&&...) static Sequence* create(
        Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }

    Sequence* clone() const override;
    // The reversed actions in reverse order, or null when one has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;

  protected:
    void advance(float time, bool finished) override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    // When each action ends, in seconds from the start.
    std::vector<float> _ends;
    size_t _current = 0;
    bool _currentStarted = false;
};

// Runs actions at the same time; lasts as long as the longest.
class Spawn final : public CompositeAction {
  public:
    // Null when an action is null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Actions>
    requires(std::convertible_to<Actions*, FiniteTimeAction*>&&...) static Spawn* create(
        Actions*... actions) {
        return create(std::vector<FiniteTimeAction*>{actions...});
    }

    Spawn* clone() const override;
    // Shorter actions are reversed after a delay, so all of them end together.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;

  protected:
    void advance(float time, bool finished) override;

  private:
    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
};

// Runs an action a number of times in a row.
class Repeat final : public CompositeAction {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override { return create(_inner->clone(), _times); }
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return _inner.get(); }

  protected:
    void advance(float time, bool finished) override;

  private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
    bool _innerStarted = false;
};

// Runs an action again and again until it is stopped; never done. The time a round runs past
// its end goes to the next round, so the rounds keep their rhythm at any frame length. A round
// of no duration runs once per step.
class RepeatForever final : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override { return create(_inner->clone()); }
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }

  private:
    RefPtr<ActionInterval> _inner;
};

}  // namespace engine
