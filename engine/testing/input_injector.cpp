/*
 * Builds touch and key events and sends them through the Director's event dispatcher, each event
 * being a local that lasts only for its own dispatch. A touch's state lives in _touches from began
 * to ended or cancelled, so the later phases reuse the Touch object made by touchBegan and do
 * nothing for an id that isn't down.
 */
#include "engine/testing/input_injector.h"

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"

namespace engine {

void InputInjector::dispatch(EventTouch::EventCode code, Touch* touch) {
    EventTouch event(code, {touch});
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void InputInjector::touchBegan(const Vec2& point, int id) {
    RefPtr<Touch> touch = Touch::create(id, point);
    _touches[id] = touch;
    dispatch(EventTouch::EventCode::BEGAN, touch.get());
}

void InputInjector::touchMoved(const Vec2& point, int id) {
    auto it = _touches.find(id);
    if (it == _touches.end()) {
        return;
    }
    // This reference keeps the touch alive through the dispatch, even if a listener ends the same
    // id and so erases the map entry.
    RefPtr<Touch> touch = it->second;
    touch->moveTo(point);
    dispatch(EventTouch::EventCode::MOVED, touch.get());
}

void InputInjector::touchEnded(const Vec2& point, int id) {
    auto it = _touches.find(id);
    if (it == _touches.end()) {
        return;
    }
    RefPtr<Touch> touch = it->second;
    // Erased before the dispatch, so a listener may begin a new touch with this id without losing
    // its entry afterwards.
    _touches.erase(it);
    touch->moveTo(point);
    dispatch(EventTouch::EventCode::ENDED, touch.get());
}

void InputInjector::touchCancelled(int id) {
    auto it = _touches.find(id);
    if (it == _touches.end()) {
        return;
    }
    RefPtr<Touch> touch = it->second;
    _touches.erase(it);
    dispatch(EventTouch::EventCode::CANCELLED, touch.get());
}

void InputInjector::tap(const Vec2& point, int id) {
    touchBegan(point, id);
    touchEnded(point, id);
}

void InputInjector::drag(const Vec2& from, const Vec2& to, int steps, int id) {
    touchBegan(from, id);
    // Starts at 1 because the began event already covers `from`. From x 0 to 100 in 4 steps, the
    // moves land on 25, 50, 75 and 100; with steps of 0 or less there are no moves.
    for (int i = 1; i <= steps; ++i) {
        touchMoved(Vec2::lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), id);
    }
    touchEnded(to, id);
}

void InputInjector::keyPressed(EventKeyboard::KeyCode code) {
    EventKeyboard event(code, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void InputInjector::keyReleased(EventKeyboard::KeyCode code) {
    EventKeyboard event(code, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void InputInjector::backKey() {
    keyPressed(EventKeyboard::KeyCode::KEY_BACK);
    keyReleased(EventKeyboard::KeyCode::KEY_BACK);
}

}  // namespace engine
