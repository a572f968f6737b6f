#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"

namespace Galdora {

enum MessageType : int { MESSAGE_TYPE_ERROR = 0, MESSAGE_TYPE_INFO = 1 };

// One message waiting for its toast.
struct MessageData {
    MessageData(std::string text, MessageType type) : text(std::move(text)), type(type) {}

    std::string text;
    MessageType type;
};

// A toast: slides down from above the top edge, stays 3 seconds and slides back, then leaves.
// Toasts shown close together stack lower: the n-th of a run (up to five) drops by
// n x 35 + 60 points. Tapping a toast sends it back up at once. Add it to the running scene.
class MessagePopup : public engine::Node {
  public:
    static constexpr float kDropBase = 60;
    static constexpr float kDropStep = 35;
    static constexpr int kTouchPriority = -10000;

    // The stacking position of the next toast, 0 to 4.
    static inline int messagesCount = 0;

    // Errors are written red, information white. Null for an empty text.
    static MessagePopup* create(const std::string& text, bool isError);

    // Removes the toast (its background with it) and lowers messagesCount, never below 0; once.
    void removeCallback(engine::Node* node);

    engine::Sprite* getBackground() const { return _background.get(); }
    // How far this toast slides down.
    float getDrop() const { return _drop; }

    void onEnter() override;
    void onExit() override;

    const char* getTypeName() const override { return "MessagePopup"; }

  private:
    MessagePopup() = default;
    bool init(const std::string& text, bool isError);
    bool onTouchBegan(engine::Touch* touch);

    engine::RefPtr<engine::Sprite> _background;  // a child until the toast leaves
    float _drop = 0;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    bool _leaving = false;
};

}  // namespace Galdora
