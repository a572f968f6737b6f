/*
 * Builds touches and listeners through createRef, handing it a newly allocated object and an
 * initializer that returns true at once, so setup is finished when the constructor returns.
 */
#include "engine/events/event_listener.h"

#include "engine/base/ref_ptr.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    return createRef(new Touch(id, location), [](Touch*) { return true; });
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createRef(new EventListenerTouchOneByOne(), [](auto*) { return true; });
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createRef(new EventListenerTouchAllAtOnce(), [](auto*) { return true; });
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createRef(new EventListenerKeyboard(), [](auto*) { return true; });
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    // The callback arrives by value and is moved onward, sparing a second copy of whatever it
    // captured.
    return createRef(new EventListenerCustom(eventName, std::move(callback)),
                     [](auto*) { return true; });
}

}  // namespace engine
