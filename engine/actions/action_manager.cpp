#include "engine/actions/action_manager.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/scene/node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target || _byAction.count(action)) {
        return;
    }
    auto& running = _running.emplace_back(std::make_unique<Running>(Running{action, target}));
    _byTarget[target].push_back(running.get());
    _byAction[action] = running.get();
    if (paused) {
        _pausedTargets.insert(target);
    }
    action->startWithTarget(target);
}

void ActionManager::forget(Running& running, bool fromTargetIndex) {
    if (running.removed) {
        return;
    }
    running.removed = true;
    _needsCompaction = true;
    _byAction.erase(running.action.get());
    auto it = fromTargetIndex ? _byTarget.find(running.target) : _byTarget.end();
    if (it != _byTarget.end()) {
        _removalVisits += it->second.size();
        it->second.erase(std::remove(it->second.begin(), it->second.end(), &running),
                         it->second.end());
        if (it->second.empty()) {
            _byTarget.erase(it);
        }
    }
    // Keep the action alive until stop() returns even when its holder drops it.
    RefPtr<Action> action = running.action;
    action->stop();
}

const ActionManager::TargetActions* ActionManager::actionsOf(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : &it->second;
}

void ActionManager::removeAction(Action* action) {
    auto it = _byAction.find(action);
    if (it != _byAction.end()) {
        forget(*it->second);
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (const auto* actions = actionsOf(target)) {
        for (Running* r : *actions) {
            if (r->action->getTag() == tag) {
                forget(*r);
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // The target's entry goes first: stopping an action may remove others of the same target
    // (already out of the index) or add new ones (a fresh entry).
    auto it = _byTarget.find(target);
    if (it != _byTarget.end()) {
        const TargetActions actions = std::move(it->second);
        _byTarget.erase(it);
        for (Running* r : actions) {
            ++_removalVisits;
            forget(*r, false);
        }
    }
    _pausedTargets.erase(target);
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < _running.size(); ++i) {
        forget(*_running[i]);
    }
    _pausedTargets.clear();
    if (!_updating) {
        _running.clear();
        _needsCompaction = false;
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const auto* actions = actionsOf(target)) {
        for (const Running* r : *actions) {
            if (r->action->getTag() == tag) {
                return r->action.get();
            }
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const auto* actions = actionsOf(target);
    return actions ? actions->size() : 0;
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
        Running& running = *_running[i];
        if (running.removed || _pausedTargets.count(running.target)) {
            continue;
        }
        RefPtr<Action> action = running.action;
        action->step(dt);
        if (!running.removed && action->isDone()) {
            forget(running);
        }
    }
    _updating = false;
    if (_needsCompaction) {
        std::erase_if(_running, [](const std::unique_ptr<Running>& r) { return r->removed; });
        _needsCompaction = false;
    }
}

}  // namespace engine
