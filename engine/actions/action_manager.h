#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "engine/base/ref_ptr.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every node. Actions added during a step first run in the next step.
// Several actions may run on one node at once, in the order they were added. Running actions
// are indexed by target and by action, so finding or removing a node's actions costs the
// number of that node's actions, not of every running action.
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
    struct Running {
        RefPtr<Action> action;
        Node* target;
        bool removed = false;
    };
    // Marks it removed and stops it; also takes it out of the target's entry unless the caller
    // already took that entry.
    void forget(Running& running, bool fromTargetIndex = true);
    // Most targets run one or two actions at a time.
    using TargetActions = boost::container::small_vector<Running*, 2>;
    const TargetActions* actionsOf(const Node* target) const;

    // Every running action in the order added; entries are stable while removed ones wait
    // for the compaction at the end of a step.
    std::vector<std::unique_ptr<Running>> _running;
    std::unordered_map<const Node*, TargetActions> _byTarget;
    std::unordered_map<const Action*, Running*> _byAction;
    std::unordered_set<const Node*> _pausedTargets;
    uint64_t _removalVisits = 0;
    bool _updating = false;
    bool _needsCompaction = false;
};

}  // namespace engine
