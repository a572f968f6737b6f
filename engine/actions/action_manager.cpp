/*
 * Keeps one list of running actions and steps through it on each update. An action stores its slot
 * in that list and a node stores its own actions, so both records have to change together:
 * addAction() writes them and forget() undoes them. Removal only empties a slot, because update()
 * may be walking the list at that moment; compact() closes the holes later and renumbers the
 * slots.
 */
#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/scene/node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

bool ActionManager::isRunning(const Action* action) const {
    // A recorded target is not enough: the slot must lie within this list and still hold this very
    // action, so an outdated slot number cannot match another action's entry.
    return action->_managedTarget && action->_managedSlot < _running.size() &&
           _running[action->_managedSlot].get() == action;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    // Adding an action that already runs here does nothing, even when the target is a different
    // node.
    if (!action || !target || isRunning(action)) {
        return;
    }
    action->_managedTarget = target;
    action->_managedSlot = _running.size();
    _running.emplace_back(action);
    target->_managedActions.push_back(action);
    // The pause belongs to the node, so it also halts actions already running on it; passing false
    // leaves an earlier pause in place.
    if (paused) {
        target->_actionsPaused = true;
    }
    // This virtual call may come back into the manager, so it waits until both records are
    // complete.
    action->startWithTarget(target);
}

void ActionManager::forget(Action* action, bool fromTarget) {
    // Keep the action alive until stop() returns even when its slot was its last holder.
    RefPtr<Action> held = std::move(_running[action->_managedSlot]);
    _needsCompaction = true;
    Node* target = action->_managedTarget;
    // Cleared before stop(), so isRunning() is already false if stop() leads to another removal of
    // this action.
    action->_managedTarget = nullptr;
    if (fromTarget) {
        auto& actions = target->_managedActions;
        _removalVisits += actions.size();
        actions.erase(std::remove(actions.begin(), actions.end(), action), actions.end());
    }
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (action && isRunning(action)) {
        forget(action);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (!target) {
        return;
    }
    // Only the first match in the order added is removed. The return is needed as well, because
    // forget() has just erased from the vector being walked.
    for (Action* action : target->_managedActions) {
        if (action->getTag() == tag) {
            forget(action);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) {
        return;
    }
    // Done before the early return, so a paused node without actions is unpaused too.
    target->_actionsPaused = false;
    if (target->_managedActions.empty()) {
        return;
    }
    // The target's entry goes first: stopping an action may remove others of the same target
    // (already out of the entry) or add new ones (a fresh entry).
    const auto actions = std::move(target->_managedActions);
    target->_managedActions.clear();
    for (Action* action : actions) {
        ++_removalVisits;
        if (isRunning(action) && action->_managedTarget == target) {
            forget(action, false);
        }
    }
}

void ActionManager::removeAllActions() {
    // The size is read again on each pass, so actions added by a stop() are removed as well.
    for (size_t i = 0; i < _running.size(); ++i) {
        if (Action* action = _running[i].get()) {
            action->_managedTarget->_actionsPaused = false;
            forget(action);
        }
    }
    // During a step the list must not shrink, because update() keeps indexing up to the count it
    // saved.
    if (!_updating) {
        _running.clear();
        _needsCompaction = false;
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (target) {
        for (Action* action : target->_managedActions) {
            if (action->getTag() == tag) {
                return action;
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return target ? target->_managedActions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) {
        target->_actionsPaused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (target) {
        target->_actionsPaused = false;
    }
}

void ActionManager::compact() {
    // The order is kept: [A, null, B] becomes [A, B], and B's slot then changes from 2 to 1.
    std::erase_if(_running, [](const RefPtr<Action>& action) { return !action; });
    for (size_t i = 0; i < _running.size(); ++i) {
        _running[i]->_managedSlot = i;
    }
    _needsCompaction = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Fixing the count here is what defers new actions: with 3 entries, one appended at index 3 is
    // not reached in this walk.
    const size_t count = _running.size();
    for (size_t i = 0; i < count; ++i) {
        // Index access: actions may add actions (push_back) while stepping.
        RefPtr<Action> action = _running[i];
        // The flag is read for each action in turn, so a pause set by an earlier action already
        // holds for later ones in the same step.
        if (!action || action->_managedTarget->_actionsPaused) {
            continue;
        }
        action->step(dt);
        // Still this slot's action: stepping may have removed it, or removed and re-added it.
        if (_running[i] == action && action->isDone()) {
            forget(action.get());
        }
    }
    _updating = false;
    if (_needsCompaction) {
        compact();
    }
}

}  // namespace engine
