#pragma once

#include "engine/ui/button.h"
#include "game/core/services/user_system.h"

namespace Galdora {

class LayerExtension;

// Where a hint button stands on its parent: bottom left (2, 2), or for any other value the
// bottom right corner, 5 points in from the right and bottom edges.
enum HintPosition : int { HintBottomRight = 0, HintBottomLeft = 1 };

// The small information button in a screen's corner; a touch opens the screen's hint, a
// tutorial step of the hint range, over the screen. The step is the button's tag, the screen
// its user data.
//
// During the first-run tutorial the button is made hidden and inert, so that a screen that
// keeps one still builds, but none is seen or touched.
class HintButton : public engine::ui::Button {
  public:
    static constexpr const char* kSheet = "CommonAssets";
    static constexpr const char* kFrame = "CA_Info_Icon.png";
    static constexpr int kZOrder = 10;

    // The button, added to parent at z-order 10; null when its picture is missing or parent is
    // null.
    static HintButton* create(engine::Node* parent, LayerExtension* screen, TutorialSteps step,
                              int position);

    TutorialSteps getStep() const { return getTag(); }
    LayerExtension* getScreen() const { return static_cast<LayerExtension*>(getUserData()); }

    void onHintButtonClickCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    const char* getTypeName() const override { return "HintButton"; }

  protected:
    HintButton() = default;
    bool init(engine::Node* parent, LayerExtension* screen, TutorialSteps step, int position);
};

}  // namespace Galdora
