/*
 * Records custom events of the given names in the order its listeners receive them. The
 * constructor registers one listener per name with the director's dispatcher, each appending to
 * _emissions, which names() and count() read. The callbacks hold this, so the destructor removes
 * them and the watcher must stay at its address until then.
 */
#include "engine/testing/event_watcher.h"

#include <algorithm>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"

namespace engine {

// A name listed twice gets two listeners and is recorded twice per event. Without a describer the
// description is empty.
EventWatcher::EventWatcher(const std::vector<std::string>& names, Describer describer) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const auto& name : names) {
        // Last of the fixed priorities, so it sees what every other listener let through.
        auto* listener = EventListenerCustom::create(name, [this, describer](EventCustom* event) {
            _emissions.push_back(
                {event->getEventName(), describer ? describer(event) : std::string()});
        });
        dispatcher->addEventListenerWithFixedPriority(listener, 1 << 30);
        _listeners.emplace_back(listener);
    }
}

EventWatcher::~EventWatcher() {
    // Checked first, so teardown after the director does not ask for it again.
    if (!Director::hasInstance()) {
        return;
    }
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    for (auto& listener : _listeners) {
        dispatcher->removeEventListener(listener.get());
    }
}

std::vector<std::string> EventWatcher::names() const {
    std::vector<std::string> out;
    for (const auto& e : _emissions) {
        out.push_back(e.name);
    }
    return out;
}

size_t EventWatcher::count(const std::string& name) const {
    return static_cast<size_t>(std::count_if(_emissions.begin(), _emissions.end(),
                                             [&](const Emission& e) { return e.name == name; }));
}

}  // namespace engine
