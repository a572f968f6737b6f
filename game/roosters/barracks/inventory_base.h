#pragma once

#include <functional>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/ui/layout_panel.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

// The side panel that slides in from the right over the barracks (or the fight entry) and
// edits a working copy of a rooster: its background in a sliding drawer, its tab buttons, and
// the two callbacks to the screen that opened it. A touch outside the background closes it.
// The item panel and the customisation panel are its two kinds.
class InventoryBase : public LayerExtension {
  public:
    // Called once when the panel has gone: (is the item panel, was opened for a new rooster).
    using CloseCallback = std::function<void(bool itemPanel, bool newRooster)>;
    // Called when the changes are to be saved.
    using DoneCallback = std::function<void(bool save)>;

    static constexpr int kSlidePanelTag = 0;
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr float kSlideCloseOffset = 4;
    // The item panel's drawer is this much taller than its background.
    static constexpr float kItemPanelExtraHeight = 32;

    // Slides the panel in.
    void openThis();
    // Slides the panel out, then popThisV2; once.
    void closeThis();
    bool isClosing() const { return _closing; }
    // The close callback once (when set), then the framework's popThis.
    void popThisV2();
    // popThisV2 at once, without the slide.
    void popThis() override;
    // Zero without a background.
    engine::Size getBackgroundSize() const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    RoosterData* getRooster() const { return _rooster; }
    engine::Sprite* getBackground() const { return _background; }
    LayoutPanel* getSlidePanel() const { return _slidePanel; }
    const std::vector<engine::ui::Button*>& getTabButtons() const { return _tabButtons; }
    bool isItemPanel() const { return _isItemPanel; }
    bool isNewRooster() const { return _newRooster; }

    const char* getTypeName() const override { return "InventoryBase"; }

  protected:
    InventoryBase() = default;
    // Fails without a rooster, a background or its drawer, or when setButtons or setTabIcons
    // fails.
    bool init(bool itemPanel, bool newRooster, RoosterData* rooster, CloseCallback onClose,
              DoneCallback onDone);

    virtual bool setButtons() = 0;
    virtual bool setTabIcons() = 0;
    virtual void updateTabs() = 0;
    virtual void tabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) = 0;

    // A tab button of the panel's sheet at a place, tagged and wired to tabCallback; null when
    // its picture is unknown.
    engine::ui::Button* addTabButton(const std::string& frame, int tag,
                                     const engine::Vec2& position);

    RoosterData* _rooster = nullptr;  // the opener's working copy, not owned
    DoneCallback _onDone;
    std::vector<engine::ui::Button*> _tabButtons;  // children of the background

  private:
    bool _isItemPanel = false;
    bool _newRooster = false;
    bool _closing = false;
    CloseCallback _onClose;
    LayoutPanel* _slidePanel = nullptr;     // child
    engine::Sprite* _background = nullptr;  // in the drawer
};

}  // namespace Galdora
