#pragma once

#include <functional>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/widgets/rooster_stat_node.h"

namespace Galdora {

// The bar along the bottom of the inventory and fight-entry screens: the rooster's stat box,
// six touch slots with the equipped items, its durability beside a dumbbell, and one main
// button whose meaning depends on the panel type. Every touch on a slot or button hands the
// owner the widget's tag; the owner decides what happens.
class InventoryBottomPanel : public engine::Node {
  public:
    enum class PanelType : int {
        OwnedRooster = 0,  // the inventory screen
        NewRooster = 1,    // a rooster still to be created
        Fight = 2,         // the fight entry
        DungeonFight = 3,  // the fight entry of a dungeon fight
    };

    // Tags handed to the callback.
    static constexpr int kDefaultRoosterTag = 0;
    static constexpr int kSkipTrainingTag = 1;
    static constexpr int kFightTag = 2;
    static constexpr int kWeaponTag = 3;      // the weapon slots and the tutorial button
    static constexpr int kFirstArmorTag = 4;  // also the item row's background
    static constexpr int kSecondArmorTag = 5;
    static constexpr int kThirdArmorTag = 6;
    static constexpr int kConsumableTag = 7;  // in a dungeon fight: every slot and the row
    static constexpr int kCreateTag = 8;

    // The owner's game type on the inventory screen, and the pattern training's.
    static constexpr int kInventoryGameType = 1;
    static constexpr int kPatternTrainingGameType = 12;

    static constexpr const char* kSheet = "InventoryBottomPanel";
    static constexpr const char* kIconFolder = "item_icons/";

    using Callback = std::function<void(int tag)>;

    // Null without a rooster or when a picture, button or label cannot be made.
    static InventoryBottomPanel* create(PanelType type, RoosterData* rooster, Callback callback,
                                        int gameType);

    // Builds the item row again from the rooster's items.
    void updateRoosterSelectedItems();
    // Shows another rooster object's items (the stat box keeps the rooster it was built with).
    void changeRoosterData(RoosterData* rooster);
    void setButtonEnable(bool enabled);
    // The main button's active look; dim while the raid's rooster lacks two weapons.
    void setFightButtonBright(bool bright);
    bool getFightButtonIsBright() const;

    engine::ui::Button* getButton() const { return _button; }
    engine::ui::Button* getTutorialButton() const { return _tutorialButton; }
    RoosterStatNode* getRoosterStats() const { return _stats; }
    engine::Size getBackgroundSize() const;
    engine::Node* getItemRow() const { return _itemRow; }
    PanelType getPanelType() const { return _type; }
    RoosterData* getRooster() const { return _rooster; }
    // The race's highest HP from server configuration 95; 0 outside the list.
    static int getRaceMaxHp(Race race);

    const char* getTypeName() const override { return "InventoryBottomPanel"; }

  private:
    InventoryBottomPanel() = default;
    bool init(PanelType type, RoosterData* rooster, Callback callback, int gameType);
    bool initStats();
    bool initNewRoosterButton();
    bool initOwnedRoosterButtons();
    // The main button with its centred title, on the background.
    bool addMainButton(const char* frame, int tag, const engine::Vec2& position,
                       const std::string& titleKey, float titleSize);
    bool initDurability();
    // One item slot: its item's icon or the slot's placeholder.
    void fillSlot(engine::ui::Layout* slot, int index);
    void listen(engine::ui::Widget* widget, int tag);

    void onTouch(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    PanelType _type = PanelType::OwnedRooster;
    RoosterData* _rooster = nullptr;  // not owned
    Callback _callback;
    int _gameType = kInventoryGameType;
    // Children of the background, or null.
    engine::Sprite* _background = nullptr;
    RoosterStatNode* _stats = nullptr;
    engine::Node* _itemRow = nullptr;
    engine::ui::Button* _button = nullptr;
    engine::ui::Button* _tutorialButton = nullptr;
};

}  // namespace Galdora
