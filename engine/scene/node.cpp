/*
 * Implements the scene tree: ownership of children, drawing order, transforms, inherited opacity
 * and colour, and the enter and exit life cycle. A node keeps ordinary and protected children in
 * two lists, both filled by insertChild and emptied by detachChild, which also send the life cycle
 * calls when the parent is running. Lists are marked dirty on change and sorted when next read.
 * Timers and actions live in the Director's scheduler and action manager with the node as their
 * target, so they are paused, resumed and removed along with it.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"

namespace engine {

namespace {
// One counter serves all nodes, so a later insertion or reorder has a higher number than any
// earlier one, whichever parent it was for.
uint64_t gNextOrderOfArrival = 1;
}

Node* Node::create() {
    return createRef(new Node(), [](Node* n) { return n->init(); });
}

Node::Node() = default;

Node::~Node() {
    for (auto* list : {&_children, &_protectedChildren}) {
        for (Node* child : *list) {
            // A child may outlive this node if something else retains it, so its parent pointer is
            // cleared before the reference is given up.
            child->_parent = nullptr;
            child->release();
        }
        list->clear();
    }
    // A node freed without cleanup (never removed from a parent) must not leave callbacks behind.
    if (Director::hasInstance()) {
        Director* director = Director::getInstance();
        director->getEventDispatcher()->removeEventListenersForTarget(this);
        // The flag is set by the schedule calls and lets nodes that never scheduled anything skip
        // the scheduler.
        if (_hasScheduled) {
            director->getScheduler()->unscheduleAllForTarget(this);
        }
        director->getActionManager()->removeAllActionsFromTarget(this);
    }
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// ---- tree -----------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z order the child already has. The null test is needed here because the child is
    // read before the other overload can reject it.
    addChild(child, child ? child->_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    // A child that still has a parent is silently refused. To move it, remove it from the old
    // parent first.
    if (!child || child->_parent || child == this) {
        return;
    }
    insertChild(child, localZOrder, _children, _childrenDirty);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child->_parent || child == this) {
        return;
    }
    // Written only after the checks, so a refused child keeps its old tag.
    child->_tag = tag;
    insertChild(child, localZOrder, _children, _childrenDirty);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child->_parent || child == this) {
        return;
    }
    child->_name = name;
    insertChild(child, localZOrder, _children, _childrenDirty);
}

// The child is retained, linked and listed before it is entered, so its onEnter already sees its
// parent and place in the tree. A parent that is not running sends nothing now, and its own
// onEnter passes the call on later. The second notice follows at once only if the parent has
// already had its own.
void Node::insertChild(Node* child, int localZOrder, std::vector<Node*>& list, bool& dirty) {
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = gNextOrderOfArrival++;
    list.push_back(child);
    dirty = true;
    if (_running) {
        child->onEnter();
        if (_transitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// The exit calls and the cleanup run while the child is still linked, so their callbacks can reach
// the parent. The release comes last, as it may free the child. Without cleanup, the child's
// actions and timers stay registered but paused by onExit, ready for the child to be added again.
void Node::detachChild(Node* child, std::vector<Node*>& list, size_t index, bool cleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    child->_parent = nullptr;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    // Only the ordinary list is searched. Null, a stranger or a protected child is not found, and
    // nothing happens.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        detachChild(child, _children, static_cast<size_t>(it - _children.begin()), cleanup);
    }
}

void Node::addProtectedChild(Node* child, int localZOrder) {
    if (!child || child->_parent || child == this) {
        return;
    }
    insertChild(child, localZOrder, _protectedChildren, _protectedChildrenDirty);
}

void Node::removeProtectedChild(Node* child, bool cleanup) {
    auto it = std::find(_protectedChildren.begin(), _protectedChildren.end(), child);
    if (it != _protectedChildren.end()) {
        detachChild(child, _protectedChildren, static_cast<size_t>(it - _protectedChildren.begin()),
                    cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(std::string_view name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taking from the back shifts no other elements, and testing the list anew each time also
    // removes children that an exit callback adds. Protected children stay.
    while (!_children.empty()) {
        detachChild(_children.back(), _children, _children.size() - 1, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) {
        return;
    }
    child->_localZOrder = localZOrder;
    // The new number puts the child after its equals even if z stays the same. With A and B at z 0
    // and numbers 1 and 2, reordering A to 0 gives it 3, and it is drawn after B.
    child->_orderOfArrival = gNextOrderOfArrival++;
    bool isProtected = std::find(_protectedChildren.begin(), _protectedChildren.end(), child) !=
                       _protectedChildren.end();
    (isProtected ? _protectedChildrenDirty : _childrenDirty) = true;
}

void Node::setLocalZOrder(int z) {
    // With a parent, the change has to go through reorderChild so that the parent's list is marked
    // for sorting.
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

namespace {
void sortByDrawingOrder(std::vector<Node*>& list, bool& dirty) {
    if (!dirty) {
        return;
    }
    // std::sort does not keep the order of equal elements, so the arrival number, unique among
    // inserted children, breaks ties in z.
    std::sort(list.begin(), list.end(), [](const Node* a, const Node* b) {
        return a->getLocalZOrder() != b->getLocalZOrder()
                   ? a->getLocalZOrder() < b->getLocalZOrder()
                   : a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    dirty = false;
}
}  // namespace

const std::vector<Node*>& Node::getChildren() const {
    // Sorting is put off until the list is read, so adding many children costs one sort. The
    // returned reference is the live list: code that may add or remove children while walking it
    // should take a copy, as allChildren does.
    sortByDrawingOrder(_children, _childrenDirty);
    return _children;
}

const std::vector<Node*>& Node::getProtectedChildren() const {
    sortByDrawingOrder(_protectedChildren, _protectedChildrenDirty);
    return _protectedChildren;
}

// Children with negative z come before the node itself and the others after it, each with its
// whole subtree. The two lists are not merged by z: with protected children at -1 and 2 and
// ordinary ones at -3 and 0, the order is protected -1, ordinary -3, this node, protected 2,
// ordinary 0.
void Node::visitInDrawingOrder(const std::function<void(const Node*)>& enter) const {
    const auto& guarded = getProtectedChildren();
    const auto& children = getChildren();
    size_t g = 0;
    size_t c = 0;
    for (; g < guarded.size() && guarded[g]->_localZOrder < 0; ++g) {
        guarded[g]->visitInDrawingOrder(enter);
    }
    for (; c < children.size() && children[c]->_localZOrder < 0; ++c) {
        children[c]->visitInDrawingOrder(enter);
    }
    enter(this);
    for (; g < guarded.size(); ++g) {
        guarded[g]->visitInDrawingOrder(enter);
    }
    for (; c < children.size(); ++c) {
        children[c]->visitInDrawingOrder(enter);
    }
}

std::vector<RefPtr<Node>> Node::allChildren() const {
    // The RefPtr copies keep each child alive even if a callback removes it from the tree during
    // the walk.
    std::vector<RefPtr<Node>> all(getProtectedChildren().begin(), getProtectedChildren().end());
    all.insert(all.end(), getChildren().begin(), getChildren().end());
    return all;
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct ordinary children in drawing order, so among equal tags the one drawn first
    // is returned.
    for (Node* child : getChildren()) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    for (Node* child : getChildren()) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::enumerateChildren(std::string_view name, const std::function<bool(Node*)>& visit) const {
    // Copy: the visitor may remove children.
    std::vector<RefPtr<Node>> matches;
    for (Node* child : getChildren()) {
        if (child->_name == name) {
            matches.emplace_back(child);
        }
    }
    for (auto& child : matches) {
        // A visitor that returns true ends the walk.
        if (visit(child.get())) {
            return;
        }
    }
}

Node* Node::getRootNode() const {
    const Node* node = this;
    while (node->_parent) {
        node = node->_parent;
    }
    return const_cast<Node*>(node);
}

// ---- transform ------------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    const float radians = _rotation * std::numbers::pi_v<float> / 180.0f;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    const Vec2 anchor = getAnchorPointInPoints();
    // Clockwise rotation after scale, both about the anchor.
    AffineTransform t;
    // A point maps to x' = a*x + c*y + tx and y' = b*x + d*y + ty. At 90 degrees and scale 1, a is
    // 0 and b is -1, so the x axis turns to point down, which is clockwise with y up.
    t.a = cosR * _scaleX;
    t.b = -sinR * _scaleX;
    t.c = sinR * _scaleY;
    t.d = cosR * _scaleY;
    // When the anchor is ignored, the position means the lower left corner of the unscaled,
    // unrotated box, so the anchor offset is added to find the pivot.
    Vec2 origin = _ignoreAnchorPointForPosition ? _position + anchor : _position;
    // The translation is chosen so that the anchor lands exactly on the origin. With position
    // (100, 50), anchor (20, 10) and scale 2, it is (60, 30), and the anchor maps to 2 x 20 + 60 =
    // 100 and 2 x 10 + 30 = 50.
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        // The parent's transform goes on the left, so a point passes through this node's transform
        // first and the root's last.
        t = p->getNodeToParentTransform().concat(t);
    }
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The AR variants measure from the anchor point instead of the lower left corner of the
    // content.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's space and covers this node's own content size, not its
    // children.
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, _contentSize.width, _contentSize.height));
}

// ---- look -----------------------------------------------------------------------------------

bool Node::isVisibleOnScreen() const {
    // Only the visible flags of the node and its ancestors count. Position and opacity are not
    // looked at.
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_visible) {
            return false;
        }
    }
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    if (_parent && _parent->_cascadeOpacity) {
        // Multiplying before dividing keeps the precision: 128 under a parent shown at 128 gives
        // 16384 / 255, cut to 64. The recursion climbs until a parent does not cascade, and that
        // parent's own value is then used unscaled by anything above it.
        return static_cast<uint8_t>(_opacity * _parent->getDisplayedOpacity() / 255);
    }
    return _opacity;
}

Color3B Node::getDisplayedColor() const {
    if (_parent && _parent->_cascadeColor) {
        Color3B p = _parent->getDisplayedColor();
        return {static_cast<uint8_t>(_color.r * p.r / 255),
                static_cast<uint8_t>(_color.g * p.g / 255),
                static_cast<uint8_t>(_color.b * p.b / 255)};
    }
    return _color;
}

// ---- life cycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so that a child added from a callback is entered by
    // insertChild at once.
    _running = true;
    resume();
    // Copy: a child's callback may change the list.
    std::vector<RefPtr<Node>> children = allChildren();
    for (auto& child : children) {
        // Skips children that a sibling's callback has removed, and those already entered by
        // insertChild, so none is entered twice.
        if (child->_parent == this && !child->_running) {
            child->onEnter();
        }
    }
    if (_onEnter) {
        // The copy keeps the function alive if the callback replaces or clears _onEnter while it
        // runs. The other life cycle callbacks are copied for the same reason.
        auto callback = _onEnter;
        callback();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set first, so that a child added during the walk gets this notice from insertChild. The
    // check below then passes over it.
    _transitionFinished = true;
    std::vector<RefPtr<Node>> children = allChildren();
    for (auto& child : children) {
        if (child->_parent == this && child->_running && !child->_transitionFinished) {
            child->onEnterTransitionDidFinish();
        }
    }
    if (_onEnterTransitionDidFinish) {
        auto callback = _onEnterTransitionDidFinish;
        callback();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children = allChildren();
    for (auto& child : children) {
        if (child->_parent == this) {
            child->onExitTransitionDidStart();
        }
    }
    if (_onExitTransitionDidStart) {
        auto callback = _onExitTransitionDidStart;
        callback();
    }
}

void Node::onExit() {
    // The node's own callback runs first, while the node and its children are still running.
    if (_onExit) {
        auto callback = _onExit;
        callback();
    }
    pause();
    // Cleared before the children exit, so a child added from one of their callbacks is not
    // entered into a node that is leaving.
    _running = false;
    _transitionFinished = false;
    std::vector<RefPtr<Node>> children = allChildren();
    for (auto& child : children) {
        if (child->_parent == this && child->_running) {
            child->onExit();
        }
    }
}

// Drops actions, timers and listeners for the whole subtree, protected children included, but
// leaves the tree itself and the running state alone.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children = allChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        // Cleaning a large subtree waits on memory: the next child's actions and listeners
        // are fetched while this one is cleaned.
        if (i + 1 < children.size()) {
            const Node* next = children[i + 1].get();
            for (const Action* action : next->_managedActions) {
                // The prefetch is only a hint, with 1 announcing a write, and the result of the
                // cleanup does not depend on it.
                __builtin_prefetch(action, 1);
            }
            for (const EventListener* listener : next->_graphListeners) {
                __builtin_prefetch(listener, 1);
            }
        }
        children[i]->cleanup();
    }
}

// ---- scheduling -----------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    _hasScheduled = true;
    // Outside a running scene the timer starts paused, and the resume in onEnter sets it going.
    // The lambda holds a bare this, so the timer must be gone before the node is, which the
    // destructor sees to.
    getScheduler()->scheduleUpdate(this, priority, !_running || _paused,
                                   [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (_hasScheduled) {
        getScheduler()->unscheduleUpdate(this);
    }
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    _hasScheduled = true;
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay,
                             !_running || _paused, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, REPEAT_FOREVER, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 means a single call, made after the delay.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    if (_hasScheduled) {
        getScheduler()->unschedule(key, this);
    }
}

bool Node::isScheduled(const std::string& key) const {
    return _hasScheduled && getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (_hasScheduled) {
        getScheduler()->unscheduleAllForTarget(this);
    }
}

void Node::pause() {
    _paused = true;
    // The scheduler is asked only if something was scheduled, but the action manager always is, as
    // the flag does not cover actions.
    if (_hasScheduled) {
        getScheduler()->pauseTarget(this);
    }
    getActionManager()->pauseTarget(this);
    // A touch held by this node's listeners must not end as a click once it is back.
    getEventDispatcher()->forgetTouchClaims(this);
}

void Node::resume() {
    _paused = false;
    if (_hasScheduled) {
        getScheduler()->resumeTarget(this);
    }
    getActionManager()->resumeTarget(this);
}

// ---- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // An action given to a node that is not yet running waits paused and starts when onEnter
    // resumes the node.
    getActionManager()->addAction(action, this, !_running || _paused);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---- inspection -----------------------------------------------------------------------------

void Node::describe(PropertyList&) const {}

}  // namespace engine
