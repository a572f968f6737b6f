/*
 * Each action does its whole work in update(), which ActionInstant::step() or a composite's
 * finish() calls with 1; the progress value itself is ignored. The create() functions just store
 * what update() will need, so a node is not touched before that. Actions that use the target check
 * it first, because stop() sets it to null.
 */
#include "engine/actions/instant_actions.h"

#include "engine/scene/node.h"

namespace engine {

namespace {
template <class T>
T* createInstant() {
    return createRef(new T(), [](T*) { return true; });
}
}  // namespace

Show* Show::create() {
    return createInstant<Show>();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    if (_target) {
        _target->setVisible(true);
    }
}

Hide* Hide::create() {
    return createInstant<Hide>();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    if (_target) {
        _target->setVisible(false);
    }
}

ToggleVisibility* ToggleVisibility::create() {
    return createInstant<ToggleVisibility>();
}

void ToggleVisibility::update(float) {
    if (_target) {
        // Flips whatever state is current, so running it twice restores the first state; that is
        // why another toggle serves as its reverse.
        _target->setVisible(!_target->isVisible());
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createRef(new RemoveSelf(), [&](RemoveSelf* a) {
        a->_cleanup = cleanup;
        return true;
    });
}

void RemoveSelf::update(float) {
    if (_target) {
        // With cleanup this call also stops the running action, so _target can be null once it
        // returns. Keep it as the last thing done here.
        _target->removeFromParentAndCleanup(_cleanup);
    }
}

CallFunc* CallFunc::create(std::function<void()> function) {
    return createRef(new CallFunc(), [&](CallFunc* a) {
        a->_function = std::move(function);
        return true;
    });
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw std::bad_function_call, so an empty one is
    // skipped. The target is not needed here.
    if (_function) {
        _function();
    }
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createRef(new CallFuncN(), [&](CallFuncN* a) {
        a->_function = std::move(function);
        return true;
    });
}

void CallFuncN::update(float) {
    if (_function && _target) {
        _function(_target);
    }
}

Place* Place::create(const Vec2& position) {
    return createRef(new Place(), [&](Place* a) {
        a->_position = position;
        return true;
    });
}

void Place::update(float) {
    if (_target) {
        _target->setPosition(_position);
    }
}

}  // namespace engine
