#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// Pieces the game's dialogs share: the corner close button and the white title of a button.
class PopupParts {
  public:
    static constexpr const char* kCloseFrame = "CloseBigIcon.png";
    static constexpr float kCloseScale = 0.88f;
    static constexpr float kButtonTitleSize = 12;

    // The corner close button ("CloseBigIcon.png" at scale 0.88) with the touch listener; null
    // without the frame.
    static engine::ui::Button* createCloseButton(engine::ui::Widget::TouchCallback listener);
    // A touch listener that runs action on touch end only. The action must not outlive what it
    // captures: listeners of a screen's own buttons go with the screen.
    static engine::ui::Widget::TouchCallback onTouchEnded(std::function<void()> action);
    // A white label of the text (style 0), its box the node's size, centred on the node and
    // added to it.
    static gdLabel* addCentredLabel(engine::Node* node, const std::string& text,
                                    float size = kButtonTitleSize);
    // Grows a list's new row in from scale 0 to 1 in 0.4 s (exponential ease-out). The list lays
    // its rows out by their scaled size, so it lays them out again once the row is full size.
    static void growListRow(engine::Node* row, engine::ui::ListView* list);
    // GameHelpers::addLocalizedSpriteFrames for each sheet.
    static void loadSheets(std::initializer_list<const char*> sheets);
};

}  // namespace Galdora
