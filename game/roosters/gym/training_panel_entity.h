#pragma once

#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

class TrainingPanel;

// The three kinds a training slot boosts.
enum TrainingPanelEntityType : int { Attack = 0, Defence = 1, Chance = 2 };

// One row of the training panel: the kind's logo and name, the boost the chosen slots give,
// one mark per slot of the room and a plus and a minus button. The panel's tickets limit the
// slots chosen over all rows; every change asks the panel to update its totals.
class TrainingPanelEntity : public engine::Node {
  public:
    static constexpr int kPlusTag = 0;
    static constexpr int kMinusTag = 1;

    // Any kind but defence and chance draws as attack. Null when a part cannot be made.
    static TrainingPanelEntity* create(TrainingPanel* panel, TrainingPanelEntityType type,
                                       int slotCount, int boostPerSlot, int selectedSlots,
                                       int slotLimit);

    int getSelectedSlots() const { return _selected; }
    TrainingPanelEntityType getTrainingPanelEntityType() const { return _type; }
    int getSlotCount() const { return _slotCount; }
    // One slot more (refused at the panel's limit or the row's slot count) or one less.
    void changeSelectedSlots(bool increase);

    gdLabel* getValueLabel() const { return _valueLabel; }
    engine::ui::Button* getPlusButton() const { return _plus; }
    engine::ui::Button* getMinusButton() const { return _minus; }
    const std::vector<engine::Sprite*>& getMarks() const { return _marks; }

    // The kind's logo, name key and chosen-slot mark.
    static const char* logoFrame(TrainingPanelEntityType type);
    static const char* labelKey(TrainingPanelEntityType type);
    static const char* chosenMarkFrame(TrainingPanelEntityType type);

    const char* getTypeName() const override { return "TrainingPanelEntity"; }

  private:
    TrainingPanelEntity() = default;
    bool init(TrainingPanel* panel, TrainingPanelEntityType type, int slotCount, int boostPerSlot,
              int selectedSlots, int slotLimit);
    void updateValueLabel();

    TrainingPanel* _panel = nullptr;  // the row's owner
    TrainingPanelEntityType _type = Attack;
    int _slotCount = 0;
    int _boostPerSlot = 0;
    int _selected = 0;
    int _slotLimit = 0;
    std::vector<engine::Sprite*> _marks;  // children of the holder
    gdLabel* _valueLabel = nullptr;
    engine::ui::Button* _plus = nullptr;
    engine::ui::Button* _minus = nullptr;
};

}  // namespace Galdora
