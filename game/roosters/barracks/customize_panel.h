#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/ui/list_view.h"
#include "game/core/services/gd_label.h"
#include "game/roosters/barracks/inventory_base.h"

namespace Galdora {

class SetRoosterNamePopup;

// The side panel where the player chooses the body parts and colours of a rooster: six body-part
// tabs, an eight-colour palette, the parts list, Random and Save. It edits the opener's rooster
// in place, so the drawing bound to it shows each change at once. Save creates the rooster
// ("user_roosters_add", after the name popup and at a gem cost by the roosters owned) or saves
// the edited body parts ("user_roosters_edit").
class CustomizePanel : public InventoryBase {
  public:
    enum CustomizeTab : int { Legs = 0, Head = 1, Tail = 2, Body = 3, Comb = 4, Wings = 5 };
    static constexpr int kTabCount = 6;
    // The body-part slot of each tab.
    static constexpr std::array<Slot, kTabCount> kTabSlots = {7, 1, 6, 4, 2, 5};
    static constexpr int kColorCount = 8;

    static constexpr const char* kAddApi = "user_roosters_add";
    static constexpr const char* kEditApi = "user_roosters_edit";
    // Server configuration number of the first "createRoosterCost" entry (no rooster owned).
    static constexpr int kCreateCostConfig = 118;
    static constexpr int kMaxCostedRoosters = 3;

    // Null when a part cannot be made.
    static CustomizePanel* create(bool newRooster, RoosterData* rooster, CloseCallback onClose,
                                  DoneCallback onDone);

    // The name popup's choice: kept and sent with "user_roosters_add".
    void setRoosterName(const std::string& name);
    // The compact body-part text the server keeps: one {"pn", "cat", "col"} per slot 1 to 7.
    static std::string bodyPartJson(const RoosterData::BodyParts& bodyParts);
    // Gems that Save costs: the "createRoosterCost" entry for the roosters owned when creating,
    // the shown "EditRoosterCost" when editing.
    int getSaveCost() const;

    void changeTab(int tab);
    void saveCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void randomCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // Slides out.
    void popThis() override;
    void refreshPopup() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    // A failed save leaves Save usable again, so the player can retry.
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    int getSelectedTab() const { return _selectedTab; }
    engine::ui::Button* getSaveButton() const { return _saveButton; }
    engine::ui::Button* getRandomButton() const { return _randomButton; }
    engine::Node* getPalette() const { return _palette; }
    engine::ui::ListView* getPartsList() const { return _partsList; }
    gdLabel* getCostLabel() const { return _costLabel; }
    SetRoosterNamePopup* getNamePopup() const { return _namePopup.get(); }
    const std::string& getRoosterName() const { return _roosterName; }

    const char* getTypeName() const override { return "CustomizePanel"; }

  protected:
    bool setButtons() override;
    bool setTabIcons() override;
    void updateTabs() override;
    void tabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;

  private:
    CustomizePanel() = default;
    bool init(bool newRooster, RoosterData* rooster, CloseCallback onClose, DoneCallback onDone);
    bool initPalette();
    bool initPartsList();
    engine::ui::Button* addPanelButton(const char* frame, const engine::Vec2& position,
                                       const char* titleKey);
    void showCost();

    Slot currentSlot() const;
    void updateColorPalette();
    void updateMainBody();
    void updateSaveButton();
    void colorCallback(int tag);
    void partCallback(int part);
    void onRoosterAdded(const rapidjson::Value& reply);
    // True when the edit was applied and the panel stays.
    bool onRoosterEdited(const rapidjson::Value& reply);

    RoosterData::BodyParts _openingParts;
    int _selectedTab = Wings;
    int _saveCost = 0;
    std::string _roosterName;
    engine::RefPtr<SetRoosterNamePopup> _namePopup;
    // Children of the background, or null.
    engine::ui::Button* _saveButton = nullptr;
    engine::ui::Button* _randomButton = nullptr;
    gdLabel* _saveLabel = nullptr;
    gdLabel* _costLabel = nullptr;
    engine::Node* _palette = nullptr;
    std::array<engine::ui::Button*, kColorCount> _colorButtons{};
    engine::ui::ListView* _partsList = nullptr;
};

}  // namespace Galdora
