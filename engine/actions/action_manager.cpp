#include "engine/actions/action_manager.h"

#include "engine/actions/action.h"
#include "engine/scene/node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    _running.push_back(Running{action, target});
    ++_countByTarget[target];
    if (paused) {
        _pausedTargets.insert(target);
    }
    action->startWithTarget(target);
}

void ActionManager::forget(Running& running) {
    if (running.removed) {
        return;
    }
    running.removed = true;
    _needsCompaction = true;
    auto it = _countByTarget.find(running.target);
    if (it != _countByTarget.end() && --it->second == 0) {
        _countByTarget.erase(it);
    }
    // Keep the action alive until stop() returns even when its holder drops it.
    RefPtr<Action> action = running.action;
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (auto& r : _running) {
        if (!r.removed && r.action.get() == action) {
            forget(r);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& r : _running) {
        if (!r.removed && r.target == target && r.action->getTag() == tag) {
            forget(r);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!_countByTarget.count(target)) {
        _pausedTargets.erase(target);
        return;
    }
    for (auto& r : _running) {
        if (!r.removed && r.target == target) {
            forget(r);
        }
    }
    _pausedTargets.erase(target);
}

void ActionManager::removeAllActions() {
    for (auto& r : _running) {
        forget(r);
    }
    _pausedTargets.clear();
    if (!_updating) {
        _running.clear();
        _needsCompaction = false;
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& r : _running) {
        if (!r.removed && r.target == target && r.action->getTag() == tag) {
            return r.action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = _countByTarget.find(target);
    return it == _countByTarget.end() ? 0 : it->second;
}

void ActionManager::pauseTarget(Node* target) {
    _pausedTargets.insert(target);
}

void ActionManager::resumeTarget(Node* target) {
    _pausedTargets.erase(target);
}

void ActionManager::update(float dt) {
    _updating = true;
    const size_t count = _running.size();
    for (size_t i = 0; i < count; ++i) {
        // Index access: actions may add actions (push_back) while stepping.
        if (_running[i].removed || _pausedTargets.count(_running[i].target)) {
            continue;
        }
        RefPtr<Action> action = _running[i].action;
        action->step(dt);
        if (!_running[i].removed && action->isDone()) {
            forget(_running[i]);
        }
    }
    _updating = false;
    if (_needsCompaction) {
        std::erase_if(_running, [](const Running& r) { return r.removed; });
        _needsCompaction = false;
    }
}

}  // namespace engine
