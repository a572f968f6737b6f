#pragma once

#include <string>

#include "engine/base/color.h"
#include "engine/ui/widget.h"
#include "game/core/screens/layer_extension.h"

namespace Galdora {

// Celebrates a new level of the gym's room: the trainer, a belt in the level's colour, the
// level and the boosts per slot of the new room. Any touch closes it.
class TrainingLevelupPopup : public LayerExtension {
  public:
    static constexpr const char* kSheet = "TrainingLevelup";

    // Of the gym's current room. Null when a picture or the trainer is missing.
    static TrainingLevelupPopup* create();

    // The belt of a room level: the first belt tinted by level for 1 to 8, the second untinted
    // for 9, the first untinted for any other.
    static const char* getBeltNameByLevel(int level);
    static engine::Color3B getBeltColorByLevel(int level);

    void closePopupCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    const char* getTypeName() const override { return "TrainingLevelupPopup"; }

  private:
    TrainingLevelupPopup() = default;
    bool init() override;
};

}  // namespace Galdora
