#pragma once

#include <functional>

#include "engine/base/color.h"
#include "engine/scene/node.h"
#include "engine/ui/layout.h"

namespace engine {
class Action;
class FiniteTimeAction;
}  // namespace engine

namespace Galdora {

// 0 closed, 1 open, 2 moving.
enum POPUP_STATUS { POPUP_STATUS_CLOSED = 0, POPUP_STATUS_OPEN = 1, POPUP_STATUS_MOVING = 2 };
// The edge the panel closes to; any value above 2 means the bottom.
enum POPUP_CLOSE_TYPE {
    POPUP_CLOSE_LEFT = 0,
    POPUP_CLOSE_RIGHT = 1,
    POPUP_CLOSE_TOP = 2,
    POPUP_CLOSE_BOTTOM = 3
};

// A drawer: one layout that slides in from one edge of the screen and out to it with a bounce,
// telling its owner (with the panel's tag) when a movement has ended.
class LayoutPanel : public engine::Node {
  public:
    using Callback = std::function<void(int tag)>;

    static LayoutPanel* create(int tag, const engine::Size& size, const engine::Vec2& position,
                               Callback onOpen, Callback onClose, int closeType, float duration,
                               bool startOpen, float closeOffset);

    // Animated movements; `force` restarts a movement that is already running.
    void openThis(bool force);
    void closeThis(bool force);
    // As above, running `action` after the movement; when the movement is not allowed the
    // action runs at once.
    void openThisCallFunc(bool force, engine::FiniteTimeAction* action);
    void closeThisCallFunc(bool force, engine::FiniteTimeAction* action);
    void openThisNow();
    void closeThisNow();

    engine::Vec2 getOpenPosition() const { return edgePosition(true); }
    engine::Vec2 getClosePosition() const { return edgePosition(false); }
    engine::Vec2 getLayoutPosition() const;
    engine::Size getLayoutContentSize() const;
    // Moves the layout there and stops its actions.
    void setLayoutPosition(const engine::Vec2& position);
    int getPopupStatus() const { return _status; }
    void setPopupStatus(int status) { _status = status; }
    void setCloseOffset(float offset) { _closeOffset = offset; }

    void addChildToLayout(engine::Node* node);
    engine::Node* getLayoutChildByTag(int tag) const;
    engine::Node* getChildByTagLayout(int tag) const { return getLayoutChildByTag(tag); }
    void runActionToLayout(engine::Action* action);
    void setLayoutBackgroundColor(const engine::Color3B& color);
    engine::ui::Layout* getLayout() const { return _layout; }

    const char* getTypeName() const override { return "LayoutPanel"; }
    void describe(engine::PropertyList& properties) const override;

  private:
    LayoutPanel() = default;
    bool init(int tag, const engine::Size& size, const engine::Vec2& position, Callback onOpen,
              Callback onClose, int closeType, float duration, bool startOpen, float closeOffset);
    // Where the layout rests open or closed: one coordinate changed by the close type.
    engine::Vec2 edgePosition(bool open) const;
    // Starts the movement when the status allows it; returns whether it started.
    bool move(bool opening, bool force, engine::FiniteTimeAction* after);
    void arrive(bool opened);
    static void runNow(engine::FiniteTimeAction* action, engine::Node* target);

    engine::ui::Layout* _layout = nullptr;
    int _status = POPUP_STATUS_CLOSED;
    int _closeType = POPUP_CLOSE_LEFT;
    float _duration = 1.0f;
    float _closeOffset = 0;
    Callback _onOpen;
    Callback _onClose;
    int _childCounter = 0;
};

}  // namespace Galdora
