#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref_ptr.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Scene;
class Scheduler;

// The engine step and the scene stack.
//
// mainLoop(dt) runs one frame in this order: the main-thread queue; the scheduler (per-frame
// updates, then timers) and the action manager with dt times the time scale (both skipped
// while paused); a pending scene change; the autorelease pool drain; the key-value store's
// flush of what the frame set.
//
// Scene changes asked for during a frame take effect at its step 4: the scene that was running
// gets onExitTransitionDidStart and onExit (and cleanup unless it stays on the stack under a
// pushed scene), then the new top gets onEnter and onEnterTransitionDidFinish.
class Director {
  public:
    static Director* getInstance();
    static bool hasInstance();
    // Tears everything down (scenes exit and are freed); the next getInstance starts afresh.
    static void destroyInstance();

    GLView* getOpenGLView() const { return _view.get(); }
    void setOpenGLView(GLView* view);
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void setDisplayStats(bool display) { _displayStats = display; }
    bool isDisplayStats() const { return _displayStats; }
    void setContentScaleFactor(float factor) { _contentScaleFactor = factor > 0 ? factor : 1; }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    // From the view's design resolution; the default frame when there is no view.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const { return getVisibleSize(); }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    Scene* getRunningScene() const { return _runningScene.get(); }
    size_t getSceneStackSize() const { return _stack.size(); }
    // Runs work once the pending scene change has taken the leaving scenes off the stage
    // (their exit and cleanup done) and before the next scene enters; at once when no change
    // is pending. For state the leaving screens may still read while they go.
    void runWhenScenesHaveLeft(std::function<void()> work);

    // The persistent overlay node: drawn above every scene, kept across scene changes. Setting
    // it makes it enter the stage (onEnter, then onEnterTransitionDidFinish).
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode.get(); }

    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    uint64_t getTotalFrames() const { return _frames; }
    // Asks the host to end the game: it stops running frames and leaves with code 0.
    void end() { _endRequested = true; }
    bool isEndRequested() const { return _endRequested; }

    void mainLoop(float dt);

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

  private:
    Director();
    ~Director();
    void applySceneChange();
    void shutdown();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    RefPtr<GLView> _view;
    std::vector<RefPtr<Scene>> _stack;
    RefPtr<Scene> _runningScene;
    // Scenes taken off the stack before they were cleaned up.
    std::vector<RefPtr<Scene>> _leaving;
    bool _sceneChangePending = false;
    bool _runningStaysOnStack = false;
    std::vector<std::function<void()>> _afterLeaving;
    RefPtr<Node> _notificationNode;
    double _animationInterval = 1.0 / 60;
    bool _displayStats = false;
    float _contentScaleFactor = 1;
    bool _paused = false;
    bool _animating = true;
    bool _endRequested = false;
    uint64_t _frames = 0;
};

}  // namespace engine
