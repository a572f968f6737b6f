#pragma once

#include <functional>

#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/roosters/rooster_body_parts_data.h"

namespace Galdora {

// The strip on the left of the inventory screen with one row per race: the player's rooster of
// that race (its name) or a free race ("INV_NEW_ROOSTER"), a glow on the chosen row, a mark on
// the default rooster's row, and the customise button beside the chosen row when that race has
// a rooster.
class InventoryChooseRooster : public engine::Node {
  public:
    static constexpr const char* kSheet = "InventoryScene";
    static constexpr Race kFirstRace = 1;
    static constexpr Race kLastRace = 4;

    using ChooseCallback = std::function<void(Race race)>;
    using CustomiseCallback = std::function<void()>;

    // Null when the panel picture cannot be made.
    static InventoryChooseRooster* create(ChooseCallback choose, CustomiseCallback customise);

    // Builds every row again from the player's roosters.
    void setDetails();
    // Moves the glow and the customise button to a race's row; other races are ignored.
    void setSelectedGlow(Race race);
    // Moves the default mark to the default rooster's row, or hides it.
    void updateDefaultRooster();

    engine::Sprite* getPanel() const { return _panel; }
    engine::Sprite* getGlow() const { return _glow; }
    engine::ui::Button* getCustomiseButton() const { return _customiseButton; }
    engine::Sprite* getDefaultMark() const { return _defaultMark; }
    // The touch row of a race; null outside 1 to 4 or when it was not made.
    engine::Node* getRow(Race race) const;

    const char* getTypeName() const override { return "InventoryChooseRooster"; }

  private:
    InventoryChooseRooster() = default;
    bool init(ChooseCallback choose, CustomiseCallback customise);
    bool addRow(Race race);

    void onRowTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onCustomiseTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    ChooseCallback _choose;
    CustomiseCallback _customise;
    engine::Sprite* _panel = nullptr;  // child; the rest are its children or null
    engine::Sprite* _glow = nullptr;
    engine::ui::Button* _customiseButton = nullptr;
    engine::Sprite* _defaultMark = nullptr;
};

}  // namespace Galdora
