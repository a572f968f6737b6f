/*
 * Keeps the scene stack and the running scene as separate state. Requests edit the stack at once
 * and set a pending flag; applySceneChange, called from mainLoop, later brings the running scene
 * into line with the top of the stack. Until then getRunningScene still returns the old scene.
 * Scenes dropped while not running wait in a leaving list for their cleanup. Teardown does not use
 * this path: shutdown exits and cleans up directly.
 */
#include "engine/runtime/director.h"

#include <algorithm>

#include "engine/actions/action_manager.h"
#include "engine/base/autorelease_pool.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/gl_view.h"
#include "engine/runtime/scheduler.h"
#include "engine/scene/scene.h"
#include "engine/storage/key_value_store.h"

namespace engine {

namespace {
Director* gDirector = nullptr;
constexpr Size kNoViewSize{1024, 576};
}  // namespace

Director* Director::getInstance() {
    if (!gDirector) {
        gDirector = new Director();
    }
    return gDirector;
}

bool Director::hasInstance() {
    return gDirector != nullptr;
}

void Director::destroyInstance() {
    if (gDirector) {
        // The pointer stays set during shutdown, so exit and cleanup callbacks that call
        // getInstance reach this director instead of creating a second one.
        gDirector->shutdown();
        delete gDirector;
        gDirector = nullptr;
    }
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

void Director::shutdown() {
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
    }
    for (auto& scene : _stack) {
        scene->cleanup();
    }
    for (auto& scene : _leaving) {
        scene->cleanup();
    }
    if (_runningScene) {
        _runningScene->cleanup();
    }
    if (_notificationNode) {
        if (_notificationNode->isRunning()) {
            _notificationNode->onExit();
        }
        _notificationNode->cleanup();
    }
    _stack.clear();
    _leaving.clear();
    _afterLeaving.clear();  // the stage goes with the process: no work waits on it
    _runningScene.reset();
    _notificationNode.reset();
    _view.reset();
    _eventDispatcher->removeAllEventListeners();
    _scheduler->unscheduleAll();
    _actionManager->removeAllActions();
    AutoreleasePool::getInstance()->drain();
}

void Director::setOpenGLView(GLView* view) {
    _view = view;
}

Size Director::getVisibleSize() const {
    return _view ? _view->getVisibleSize() : kNoViewSize;
}

Vec2 Director::getVisibleOrigin() const {
    return _view ? _view->getVisibleOrigin() : Vec2::ZERO;
}

void Director::runWithScene(Scene* scene) {
    if (_stack.empty()) {
        pushScene(scene);
    } else {
        replaceScene(scene);
    }
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (_stack.empty()) {
        pushScene(scene);
        return;
    }
    // applySceneChange finds the running scene through _runningScene, but a top that is not
    // running would be lost once overwritten, so it is held here for cleanup.
    if (_stack.back() != _runningScene) {
        _leaving.push_back(_stack.back());
    }
    _stack.back() = scene;
    _sceneChangePending = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        return;
    }
    _stack.emplace_back(scene);
    _sceneChangePending = true;
}

void Director::popScene() {
    // The root scene stays: the game never pops its last scene.
    if (_stack.size() <= 1) {
        return;
    }
    if (_stack.back() != _runningScene) {
        _leaving.push_back(_stack.back());
    }
    _stack.pop_back();
    _sceneChangePending = true;
}

void Director::popToRootScene() {
    // With A, B, C stacked and C running, the first pop leaves C to applySceneChange and the
    // second puts B in _leaving; both are cleaned up and A enters once.
    while (_stack.size() > 1) {
        popScene();
    }
}

void Director::setNotificationNode(Node* node) {
    if (node == _notificationNode.get()) {
        return;
    }
    // The old node exits and is cleaned up while _notificationNode still holds its reference,
    // which the assignment below replaces.
    if (_notificationNode) {
        if (_notificationNode->isRunning()) {
            _notificationNode->onExitTransitionDidStart();
            _notificationNode->onExit();
        }
        _notificationNode->cleanup();
    }
    _notificationNode = node;
    if (node && !node->isRunning()) {
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

void Director::runWhenScenesHaveLeft(std::function<void()> work) {
    if (!work) {
        return;
    }
    if (!_sceneChangePending) {
        work();
        return;
    }
    _afterLeaving.push_back(std::move(work));
}

void Director::applySceneChange() {
    if (!_sceneChangePending) {
        return;
    }
    _sceneChangePending = false;
    std::vector<RefPtr<Scene>> leaving;
    // Taken into a local list because exit and cleanup callbacks may request further scene
    // changes; those fill _leaving anew for the next pass without disturbing the loop below.
    leaving.swap(_leaving);
    RefPtr<Scene> next = _stack.empty() ? RefPtr<Scene>() : _stack.back();
    // The comparison is with the final top, not with each request: if B is pushed over a running A
    // and popped in the same frame, A neither exits nor enters, and B only gets its cleanup.
    const bool changes = next != _runningScene;
    if (changes && _runningScene) {
        RefPtr<Scene> old = _runningScene;
        old->onExitTransitionDidStart();
        old->onExit();
        if (std::find(_stack.begin(), _stack.end(), old) == _stack.end()) {
            old->cleanup();
        }
    }
    for (auto& scene : leaving) {
        if (scene != next && std::find(_stack.begin(), _stack.end(), scene) == _stack.end()) {
            scene->cleanup();
        }
    }
    std::vector<std::function<void()>> afterLeaving;
    // Swapped out first because work may call runWhenScenesHaveLeft again: that runs at once, or
    // waits for the next change if one has been requested meanwhile.
    afterLeaving.swap(_afterLeaving);
    for (auto& work : afterLeaving) {
        work();
    }
    if (changes) {
        _runningScene = next;
        if (next) {
            next->onEnter();
            next->onEnterTransitionDidFinish();
        }
    }
}

void Director::mainLoop(float dt) {
    ++_frames;
    _scheduler->runMainThreadQueue();
    if (!_paused) {
        // A dt of 0.02 at time scale 0.5 advances both the scheduler and the actions by 0.01.
        const float scaled = dt * _scheduler->getTimeScale();
        _scheduler->update(scaled);
        _actionManager->update(scaled);
    }
    applySceneChange();
    AutoreleasePool::getInstance()->drain();
    // Settings set during the frame reach the disk before the next one starts.
    KeyValueStore::flushInstance();
}

}  // namespace engine
