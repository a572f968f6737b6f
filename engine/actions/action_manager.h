#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/ref_ptr.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every node. Actions added during a step first run in the next step.
// Several actions may run on one node at once, in the order they were added. Each node and
// each action carries its own entry (the node's actions and whether they are paused, the
// action's place in the running list), so finding, pausing or removing a node's actions
// costs the number of that node's actions: no lookup, and no scan of every running action.
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Index entries looked at by removals since the manager was made (profiling).
    uint64_t getRemovalVisits() const { return _removalVisits; }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every action of unpaused targets with an already scaled dt.
    void update(float dt);

  private:
    bool isRunning(const Action* action) const;
    // Takes it out of the running list (a hole until the next compaction) and stops it; also
    // out of its target's entry unless the caller already took that entry.
    void forget(Action* action, bool fromTarget = true);
    void compact();

    // Every running action in the order added; a removed one leaves a null hole, closed at
    // the end of a step, so slots stay put while a step walks the list.
    std::vector<RefPtr<Action>> _running;
    uint64_t _removalVisits = 0;
    bool _updating = false;
    bool _needsCompaction = false;
};

}  // namespace engine
