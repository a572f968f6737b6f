#pragma once

#include <array>
#include <functional>

#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The three tabs across the top of the friends panel and the inbox: "Tabs.png" cells with a
// caption, an optional notification dot, the chosen one drawn white above the others.
class SocialPanelTabs {
  public:
    static constexpr int kCount = 3;
    static constexpr int kSpriteTag = 78;
    static constexpr int kLabelTag = 79;
    static constexpr int kDotTag = 1001;

    // The cells on the frame (its height given), tagged by index; a released touch on one
    // calls onTap with its index. False when a cell cannot be made.
    bool build(engine::Node* frame, float frameHeight, const std::array<const char*, kCount>& keys,
               std::function<void(int)> onTap);
    // The "MS_notification.png" dot on a tab, shown when asked.
    void addDot(int tab, bool visible);
    void hideDot(int tab);
    // Draws the tab as chosen: grey tabs at their index's z-order, the chosen one white on top;
    // choosing tab 0 also lowers the last tab to the bottom.
    void select(int tab);

    engine::ui::Layout* getCell(int tab) const { return _cells[tab]; }
    engine::Sprite* getDot(int tab) const { return _dots[tab]; }

  private:
    std::array<engine::ui::Layout*, kCount> _cells{};
    std::array<engine::Sprite*, kCount> _sprites{};
    std::array<gdLabel*, kCount> _labels{};
    std::array<engine::Sprite*, kCount> _dots{};
};

}  // namespace Galdora
