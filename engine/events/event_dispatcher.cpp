/*
 * Keeps the registered listeners and delivers touch, key and custom events to them in priority
 * order. Listeners sit in one slot list, where a removal leaves a null hole so that the other
 * slots stay valid until compact() closes the gaps; node-bound listeners are also indexed on their
 * node. A dispatch runs over an ordered snapshot of retained handles, so callbacks can add or
 * remove listeners meanwhile, and each entry is tested with isActive again before its call. Touch
 * claims tie a finger to the listeners that accepted its beginning, and later phases of that
 * finger follow them.
 */
#include "engine/events/event_dispatcher.h"

#include <algorithm>

#include <boost/container/small_vector.hpp>
#include <unordered_map>

#include "engine/runtime/director.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// `next` carries over between calls, so the nodes of a tree visited later get higher numbers than
// those of an earlier one.
void assignDrawOrder(const Node* root, std::unordered_map<const Node*, int>& order, int& next) {
    root->visitInDrawingOrder([&](const Node* node) { order[node] = next++; });
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::add(EventListener* listener, Node* node, int fixedPriority) {
    // A listener has room for one registration: adding it again is ignored and keeps its first
    // node and priority.
    if (!listener || listener->_registered) {
        return;
    }
    listener->_registered = true;
    listener->_node = node;
    listener->_fixedPriority = fixedPriority;
    // Breaks ties later on: among equal priorities, or on the same node, the earlier registration
    // is called first.
    listener->_order = _nextOrder++;
    // Must come before the slot is taken from the list's size, because compaction can shrink the
    // list.
    compact();
    listener->_slot = _listeners.size();
    _listeners.emplace_back(listener);
    if (node) {
        node->_graphListeners.push_back(listener);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (node) {
        add(listener, node, 0);
    }
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    // Zero is refused, since fixed priorities run either before the node-bound listeners
    // (negative) or after them (positive).
    if (fixedPriority != 0) {
        add(listener, nullptr, fixedPriority);
    }
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    auto* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places the callback after the node-bound listeners of the same event.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Takes out a listener that must be registered and returns its handle, so the caller decides when
// that reference is dropped. Pass `fromIndex` as false when the node's entry has already been
// emptied.
RefPtr<EventListener> EventDispatcher::unregister(EventListener* listener, bool fromIndex) {
    // The move leaves a null hole, so no other listener's slot changes.
    RefPtr<EventListener> held = std::move(_listeners[listener->_slot]);
    ++_holes;
    if (fromIndex && listener->_node) {
        auto& listeners = listener->_node->_graphListeners;
        _removalVisits += listeners.size();
        listeners.erase(std::remove(listeners.begin(), listeners.end(), listener),
                        listeners.end());
    }
    listener->_registered = false;
    listener->_node = nullptr;
    // Otherwise a finger still down would stay claimed by a listener that is no longer registered.
    if (!_touchClaims.empty()) {
        std::erase_if(_touchClaims, [&](const TouchClaim& c) { return c.listener == listener; });
    }
    return held;
}

void EventDispatcher::compact() {
    // Slots must not move during an index walk. Otherwise compaction waits for 64 holes that make
    // up at least half the list, which spreads its cost over many removals: 64 holes in 128 slots
    // compact, 64 in 129 do not.
    if (_walking || _holes < 64 || _holes * 2 < _listeners.size()) {
        return;
    }
    std::erase_if(_listeners, [](const RefPtr<EventListener>& l) { return !l; });
    for (size_t i = 0; i < _listeners.size(); ++i) {
        _listeners[i]->_slot = i;
    }
    _holes = 0;
}

template <typename Predicate>
void EventDispatcher::unregisterIf(Predicate predicate) {
    // Holds the removed listeners until the walk is over, so their references are not dropped in
    // the middle of it.
    std::vector<RefPtr<EventListener>> removed;
    ++_walking;
    for (size_t i = 0; i < _listeners.size(); ++i) {
        ++_removalVisits;
        if (_listeners[i] && predicate(*_listeners[i])) {
            removed.push_back(unregister(_listeners[i].get(), true));
        }
    }
    --_walking;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (hasEventListener(listener)) {
        ++_removalVisits;
        RefPtr<EventListener> removed = unregister(listener, true);
    }
}

void EventDispatcher::removeEventListenersForTarget(const Node* node) {
    if (!node || node->_graphListeners.empty()) {
        return;
    }
    // The node's entry goes first (it is bookkeeping of ours, not the node's state). Each
    // listener is held until all are out: freeing one may free nodes that remove listeners.
    auto& entry = const_cast<Node*>(node)->_graphListeners;
    const auto listeners = std::move(entry);
    entry.clear();
    // Every listener in a node's entry is registered: unregister takes it out of the entry.
    boost::container::small_vector<RefPtr<EventListener>, 4> held;
    for (EventListener* listener : listeners) {
        ++_removalVisits;
        // False skips the search of the node's entry, which is already empty; removing one by one
        // would rescan the remaining listeners each time.
        held.push_back(unregister(listener, false));
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    unregisterIf([&](const EventListener& l) {
        // The type test has to come first, because the cast is valid only for custom listeners.
        return l.getType() == EventListener::Type::CUSTOM &&
               static_cast<const EventListenerCustom&>(l)._eventName == eventName;
    });
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    unregisterIf([type](const EventListener& l) { return l.getType() == type; });
}

void EventDispatcher::removeAllEventListeners() {
    unregisterIf([](const EventListener&) { return true; });
}

// The listeners stay registered: fingers already down no longer reach them, but a new touch can be
// claimed again.
void EventDispatcher::forgetTouchClaims(const Node* node) {
    std::erase_if(_touchClaims, [node](const TouchClaim& c) { return c.listener->_node == node; });
}

bool EventDispatcher::holdsClaim(int touchId, const EventListener* listener) const {
    return std::any_of(_touchClaims.begin(), _touchClaims.end(), [&](const TouchClaim& c) {
        return c.touchId == touchId && c.listener == listener;
    });
}

void EventDispatcher::dropClaim(int touchId, const EventListener* listener) {
    std::erase_if(_touchClaims, [&](const TouchClaim& c) {
        return c.touchId == touchId && c.listener == listener;
    });
}

bool EventDispatcher::hasEventListener(const EventListener* listener) const {
    // The slot makes this a constant-time check, and comparing the pointer stored there rules out
    // a listener registered with another dispatcher. The listener is dereferenced, so it must be
    // null or still alive.
    return listener && listener->_registered && listener->_slot < _listeners.size() &&
           _listeners[listener->_slot].get() == listener;
}

bool EventDispatcher::isActive(const EventListener* listener) {
    if (!listener->_registered || !listener->_enabled) {
        return false;
    }
    // Without a node, being registered and enabled is enough; with one, the node must also be
    // running and not paused.
    const Node* node = listener->_node;
    return !node || (node->isRunning() && !node->isPaused());
}

// Builds the call order for one event. Fixed priorities 5, -1 and 1 plus one node-bound listener
// come out as -1, the node's, 1, 5. The returned handles keep the listeners retained while the
// caller goes through them.
std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type,
                                                            const std::string* customName) const {
    std::vector<RefPtr<EventListener>> before, graph, after;
    for (const auto& l : _listeners) {
        if (!l || l->getType() != type || !isActive(l.get())) {
            continue;
        }
        // A name is passed only together with the CUSTOM type, which the cast relies on.
        if (customName && static_cast<EventListenerCustom*>(l.get())->_eventName != *customName) {
            continue;
        }
        if (l->_node) {
            graph.push_back(l);
        } else if (l->_fixedPriority < 0) {
            before.push_back(l);
        } else {
            after.push_back(l);
        }
    }
    auto byPriority = [](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        return a->_fixedPriority != b->_fixedPriority ? a->_fixedPriority < b->_fixedPriority
                                                      : a->_order < b->_order;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);

    // Numbering the whole drawn tree is the expensive part, so it is skipped when no node-bound
    // listener is left.
    if (!graph.empty()) {
        std::unordered_map<const Node*, int> drawOrder;
        int next = 0;
        Director* director = Director::getInstance();
        if (Node* scene = director->getRunningScene()) {
            assignDrawOrder(scene, drawOrder, next);
        }
        // Numbered after the scene, so the overlay's listeners come ahead of the scene's in the
        // descending sort.
        if (Node* overlay = director->getNotificationNode()) {
            assignDrawOrder(overlay, drawOrder, next);
        }
        // Only listeners of nodes in the drawn tree take part; topmost first.
        std::erase_if(graph, [&](const auto& l) { return !drawOrder.count(l->_node); });
        std::stable_sort(graph.begin(), graph.end(), [&](const auto& a, const auto& b) {
            int oa = drawOrder[a->_node];
            int ob = drawOrder[b->_node];
            return oa != ob ? oa > ob : a->_order < b->_order;
        });
    }

    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_enabled || !event) {
        return;
    }
    compact();
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouchEvent(static_cast<EventTouch*>(event));
            return;
        case Event::Type::KEYBOARD: {
            auto* key = static_cast<EventKeyboard*>(event);
            for (auto& l : ordered(EventListener::Type::KEYBOARD, nullptr)) {
                // An earlier callback may have removed or disabled this listener, or paused its
                // node, since the snapshot was taken.
                if (!isActive(l.get())) {
                    continue;
                }
                auto* kl = static_cast<EventListenerKeyboard*>(l.get());
                event->setCurrentTarget(l->_node);
                auto& handler = key->isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
                if (handler) {
                    // The call goes through a copy, so the function survives even if the callback
                    // replaces or clears the listener's handler.
                    auto call = handler;
                    call(key->getKeyCode(), event);
                }
                if (event->isStopped()) {
                    break;
                }
            }
            return;
        }
        case Event::Type::CUSTOM: {
            auto* custom = static_cast<EventCustom*>(event);
            for (auto& l : ordered(EventListener::Type::CUSTOM, &custom->getEventName())) {
                if (!isActive(l.get())) {
                    continue;
                }
                event->setCurrentTarget(l->_node);
                // Copied for the same reason as the key handlers above.
                auto call = static_cast<EventListenerCustom*>(l.get())->_callback;
                if (call) {
                    call(custom);
                }
                if (event->isStopped()) {
                    break;
                }
            }
            return;
        }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack and dispatch is synchronous, so a listener must not keep a
    // pointer to it after returning.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// Works in two stages. Each finger is first offered to the one-by-one listeners; the fingers that
// none of them swallowed then go together to the all-at-once listeners.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    std::vector<Touch*> unswallowed;

    // Taken once for all fingers, so a listener added while the first finger is handled does not
    // see the others in this event.
    auto oneByOne = ordered(EventListener::Type::TOUCH_ONE_BY_ONE, nullptr);
    for (Touch* touch : event->getTouches()) {
        const int id = touch->getId();
        if (code == Code::BEGAN) {
            // The same id beginning again: whoever held the old touch has lost it.
            std::erase_if(_touchClaims, [id](const TouchClaim& c) { return c.touchId == id; });
        }
        bool swallowed = false;
        for (auto& l : oneByOne) {
            if (!isActive(l.get()) || event->isStopped()) {
                continue;
            }
            auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
            event->setCurrentTarget(l->_node);
            bool claimed = false;
            if (code == Code::BEGAN) {
                if (tl->onTouchBegan) {
                    auto began = tl->onTouchBegan;
                    claimed = began(touch, event);
                    // The callback may have unregistered its own listener. A claim added after
                    // that would be missed by the cleanup in unregister.
                    if (claimed && tl->_registered) {
                        _touchClaims.push_back({id, tl});
                    }
                }
            } else if (holdsClaim(id, tl)) {
                // After the beginning, only listeners that claimed this finger hear about it.
                claimed = true;
                std::function<void(Touch*, Event*)> handler = code == Code::MOVED ? tl->onTouchMoved
                                                              : code == Code::ENDED
                                                                  ? tl->onTouchEnded
                                                                  : tl->onTouchCancelled;
                // The claim ends before the handler runs, so an event dispatched from inside the
                // handler no longer finds the finger held.
                if (code != Code::MOVED) {
                    dropClaim(id, tl);
                }
                if (handler) {
                    handler(touch, event);
                }
            }
            // Swallowing takes both a claim and the flag. A claim alone lets the listeners further
            // down claim the same finger too.
            if (claimed && tl->_swallowTouches) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) {
            unswallowed.push_back(touch);
        }
    }

    if (unswallowed.empty() || event->isStopped()) {
        return;
    }
    // Built after the first stage, so it reflects listeners which that stage added, removed or
    // disabled. If one of three fingers was swallowed, each handler gets the other two in one
    // call.
    for (auto& l : ordered(EventListener::Type::TOUCH_ALL_AT_ONCE, nullptr)) {
        if (!isActive(l.get())) {
            continue;
        }
        auto* al = static_cast<EventListenerTouchAllAtOnce*>(l.get());
        event->setCurrentTarget(l->_node);
        auto handler = code == Code::BEGAN   ? al->onTouchesBegan
                       : code == Code::MOVED ? al->onTouchesMoved
                       : code == Code::ENDED ? al->onTouchesEnded
                                             : al->onTouchesCancelled;
        if (handler) {
            handler(unswallowed, event);
        }
        if (event->isStopped()) {
            break;
        }
    }
}

}  // namespace engine
