#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/events/event.h"
#include "engine/events/event_listener.h"

namespace engine {

class Node;

// Delivers touch, key and custom events, synchronously, in this order: fixed priorities below
// 0 (lowest first), then scene-graph listeners from the topmost node down (reverse drawing
// order of the running scene, the persistent overlay node counting as above it), then fixed
// priorities above 0. Listeners of nodes that are off stage or paused are skipped. Listeners
// may be added or removed during a dispatch: removal takes effect at once, additions see the
// next event.
//
// A touch claimed by a one-by-one listener is forgotten when the listener is removed, when its
// node leaves the stage or is paused, and when a touch with the same id begins again: a later
// touch never ends on a listener that claimed an earlier one.
class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();

    // The listener lives with the node: removed when the node is cleaned up or freed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    bool hasEventListener(const EventListener* listener) const;
    // Forgets the touches claimed by the listeners of `node` (it left the stage or was paused).
    void forgetTouchClaims(const Node* node);
    size_t getListenerCount() const { return _listeners.size() - _holes; }
    // Listener entries looked at by removals since the dispatcher was made (profiling).
    uint64_t getRemovalVisits() const { return _removalVisits; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Whether dispatch happens at all.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

  private:
    void add(EventListener* listener, Node* node, int fixedPriority);
    // Listeners of the given type in dispatch order, active ones only.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type,
                                               const std::string* customName) const;
    void dispatchTouchEvent(EventTouch* event);
    static bool isActive(const EventListener* listener);
    // Takes a listener out of the list (and out of its node's entry unless the caller already
    // took that entry), marks it unregistered and drops its touch claims. The caller holds the
    // returned reference while it walks the list: freeing a listener may free nodes that
    // remove listeners.
    RefPtr<EventListener> unregister(EventListener* listener, bool fromIndex);
    // Closes the holes removals left once they are many and nobody walks the list; done when
    // adding and dispatching, so that a teardown does not walk the listeners that stay.
    void compact();
    template <typename Predicate>
    void unregisterIf(Predicate predicate);
    bool holdsClaim(int touchId, const EventListener* listener) const;
    void dropClaim(int touchId, const EventListener* listener);

    // A touch claimed by a one-by-one listener, which gets the touch's later phases.
    struct TouchClaim {
        int touchId;
        const EventListener* listener;
    };

    // In the order added; a removed listener leaves a null hole until the next compaction.
    std::vector<RefPtr<EventListener>> _listeners;
    size_t _holes = 0;
    int _walking = 0;
    uint64_t _removalVisits = 0;
    std::vector<TouchClaim> _touchClaims;
    uint64_t _nextOrder = 1;
    bool _enabled = true;
};

}  // namespace engine
