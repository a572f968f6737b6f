#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/property_list.h"
#include "engine/base/ref.h"
#include "engine/base/ref_ptr.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class EventListener;
class Scheduler;

// A node of the scene graph. Children are ordered by local z-order, then by order of arrival
// (a reorder counts as a new arrival); that order is the drawing order, and touch dispatch
// visits it backwards (topmost first).
//
// A child added to a running parent gets onEnter at once, and onEnterTransitionDidFinish too
// when the parent's transition has finished. Timers, updates, actions and event listeners of a
// node are paused while it is off stage, and dropped when it is cleaned up.
class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();

    // Tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);

    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(std::string_view name) const;
    template <class T>
    T* getChildByName(std::string_view name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Protected children belong to the node's own drawing (a button's title, a scroll view's
    // container): they enter, leave and are drawn with the node, but are not among
    // getChildren() and survive removeAllChildren().
    void addProtectedChild(Node* child, int localZOrder = 0);
    void removeProtectedChild(Node* child, bool cleanup = true);
    const std::vector<Node*>& getProtectedChildren() const;

    // Walks the subtree in drawing order: children (protected ones first) below z 0, the node,
    // then the others. `enter` sees each node as it is drawn.
    void visitInDrawingOrder(const std::function<void(const Node*)>& enter) const;

    // Calls visit for each direct child with this name, in drawing order, until it returns true.
    void enumerateChildren(std::string_view name, const std::function<bool(Node*)>& visit) const;
    // In drawing order.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // The scene this node is in, or null.
    Node* getRootNode() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    void setUserObject(Ref* object) { _userObject = object; }
    Ref* getUserObject() const { return _userObject.get(); }

    // Transform
    virtual void setPosition(const Vec2& position) { _position = position; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    // Anchor in unit coordinates of the content size.
    virtual void setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    // When set, the position names the node's bottom-left corner whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size) { _contentSize = size; }
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale) { _scaleX = _scaleY = scale; }
    void setScale(float scaleX, float scaleY) { setScaleX(scaleX), setScaleY(scaleY); }
    // The horizontal scale (the uniform scale when both are equal).
    float getScale() const { return _scaleX; }
    virtual void setScaleX(float scale) { _scaleX = scale; }
    virtual void setScaleY(float scale) { _scaleY = scale; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees) { _rotation = degrees; }
    float getRotation() const { return _rotation; }
    // Tilt about the horizontal (x) and vertical (y) axes, in degrees. Kept and animated but not
    // applied to the 2D transform of the headless engine.
    void setRotation3D(const Vec3& degrees) { _rotation3D = degrees; }
    const Vec3& getRotation3D() const { return _rotation3D; }

    // Transform from this node's space into its parent's space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Look
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // Visible and every ancestor visible.
    bool isVisibleOnScreen() const;
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    // Opacity times the parent's displayed opacity when the parent cascades opacity.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // Life cycle. Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, timers and event listeners of this node and its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    bool hasEnterTransitionFinished() const { return _transitionFinished; }
    void setOnEnterCallback(std::function<void()> callback) { _onEnter = std::move(callback); }
    void setOnExitCallback(std::function<void()> callback) { _onExit = std::move(callback); }
    void setOnEnterTransitionDidFinishCallback(std::function<void()> callback) {
        _onEnterTransitionDidFinish = std::move(callback);
    }
    void setOnExitTransitionDidStartCallback(std::function<void()> callback) {
        _onExitTransitionDidStart = std::move(callback);
    }

    // Scheduling: update() every frame, and keyed timers.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // Every frame.
    void schedule(std::function<void(float)> callback, const std::string& key) {
        schedule(std::move(callback), 0, key);
    }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every keyed timer and the per-frame update.
    void unscheduleAllCallbacks();
    // Pause and resume timers, actions and event listeners of this node only.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // Inspection: the type shown in tree dumps, and the node's own state for dumps and queries.
    virtual const char* getTypeName() const { return "Node"; }
    virtual void describe(PropertyList& properties) const;
    // Text shown by the node (labels, buttons); empty for others.
    virtual std::string getDisplayText() const { return {}; }

  protected:
    Node();
    ~Node() override;
    virtual bool init() { return true; }

  private:
    friend class ActionManager;
    friend class EventDispatcher;

    void insertChild(Node* child, int localZOrder, std::vector<Node*>& list, bool& dirty);
    void detachChild(Node* child, std::vector<Node*>& list, size_t index, bool cleanup);
    // Children and protected children, for life-cycle calls that may change either list.
    std::vector<RefPtr<Node>> allChildren() const;

    Node* _parent = nullptr;
    mutable std::vector<Node*> _protectedChildren;
    mutable bool _protectedChildrenDirty = false;

    mutable std::vector<Node*> _children;
    mutable bool _childrenDirty = false;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    RefPtr<Ref> _userObject;

    Vec2 _position;
    Vec2 _anchorPoint;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotation = 0;
    Vec3 _rotation3D;

    bool _visible = true;
    uint8_t _opacity = 255;
    bool _cascadeOpacity = false;
    Color3B _color = Color3B::WHITE;
    bool _cascadeColor = false;

    bool _running = false;
    bool _transitionFinished = false;
    bool _paused = false;
    bool _hasScheduled = false;
    // Kept by the action manager and the event dispatcher, so that they find a node's
    // actions and listeners without a lookup: the running actions in the order added, whether
    // the manager holds them paused, and the scene-graph listeners in the order added.
    bool _actionsPaused = false;
    boost::container::small_vector<Action*, 2> _managedActions;
    boost::container::small_vector<EventListener*, 2> _graphListeners;
    std::function<void()> _onEnter;
    std::function<void()> _onExit;
    std::function<void()> _onEnterTransitionDidFinish;
    std::function<void()> _onExitTransitionDidStart;
};

// The middle of a node's content, in the node's own coordinates.
inline Vec2 centreOf(const Node* node) {
    const Size& size = node->getContentSize();
    return Vec2(size.width / 2, size.height / 2);
}

}  // namespace engine
