#pragma once

#include <map>

#include "engine/base/geometry.h"
#include "engine/base/ref_ptr.h"
#include "engine/events/event.h"

namespace engine {

// Plays touches and keys into the director's event dispatcher, as the device would between
// frames. Points are world (screen) coordinates.
class InputInjector {
  public:
    void touchBegan(const Vec2& point, int id = 0);
    void touchMoved(const Vec2& point, int id = 0);
    void touchEnded(const Vec2& point, int id = 0);
    void touchCancelled(int id = 0);
    // Began and ended at one point.
    void tap(const Vec2& point, int id = 0);
    // Began at `from`, `steps` moves to `to`, ended at `to`.
    void drag(const Vec2& from, const Vec2& to, int steps = 4, int id = 0);

    void keyPressed(EventKeyboard::KeyCode code);
    void keyReleased(EventKeyboard::KeyCode code);
    // The device's back key: pressed then released.
    void backKey();

  private:
    void dispatch(EventTouch::EventCode code, Touch* touch);
    std::map<int, RefPtr<Touch>> _touches;
};

}  // namespace engine
