#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace engine {

class Node;

// Base of every dispatched event.
class Event {
  public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // Listeners after the current one do not see the event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

  private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

// One finger. Locations are in world (screen) coordinates.
class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    Vec2 getLocation() const { return _location; }
    Vec2 getPreviousLocation() const { return _previousLocation; }
    Vec2 getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }
    // Moves the finger: the current location becomes the previous one.
    void moveTo(const Vec2& location) {
        _previousLocation = _location;
        _location = location;
    }

  private:
    Touch(int id, const Vec2& location)
        : _id(id), _location(location), _previousLocation(location), _startLocation(location) {}
    int _id;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), _code(code), _touches(std::move(touches)) {}
    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

  private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

class EventKeyboard : public Event {
  public:
    // Only the keys the game reads; the values are the platform's key codes.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_BACK = 6,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
        KEY_MENU = 15,
    };

    EventKeyboard(KeyCode code, bool pressed)
        : Event(Type::KEYBOARD), _code(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

  private:
    KeyCode _code;
    bool _pressed;
};

// A named event. Subclass it to carry a payload; listeners downcast the event they receive.
class EventCustom : public Event {
  public:
    explicit EventCustom(std::string name) : Event(Type::CUSTOM), _name(std::move(name)) {}
    const std::string& getEventName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

  private:
    std::string _name;
    void* _userData = nullptr;
};

}  // namespace engine
