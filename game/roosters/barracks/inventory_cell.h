#pragma once

#include <functional>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/table_button.h"
#include "game/roosters/rooster_shop_item.h"

namespace Galdora {

// One owned item's card in the item panel's table: its icon, the info button, the marks for
// equipped, broken and under repair, the uses left of a consumable, and the lock of an item the
// rooster cannot wear. The parts are made once; a reused cell only changes what it shows.
class InventoryCell : public engine::Node {
  public:
    enum InventoryCellStatus : int { Nothing = 0, Assigned = 1, Broken = 2, UnderRepair = 3 };

    using CardCallback = std::function<void(InventoryCell* cell)>;
    using InfoCallback = std::function<void(int itemId)>;

    static InventoryCell* create(CardCallback onCard, InfoCallback onInfo);

    // Shows a catalogue item (not owned) in a column; false when a part cannot be made.
    bool updateItem(RoosterShopItem* item, int column, bool locked, InventoryCellStatus status);
    void changeItemAssign(bool assigned);

    RoosterShopItem* getItem() const { return _item; }
    TableButton* getCard() const { return _card; }
    engine::ui::Button* getInfoButton() const { return _infoButton; }
    engine::Sprite* getAssignedMark() const { return _assigned; }
    engine::Sprite* getBrokenMark() const { return _broken; }
    engine::Sprite* getHammer() const { return _hammer; }
    engine::Sprite* getUsesBox() const { return _usesBox; }
    engine::Sprite* getLock() const { return _lock; }

    const char* getTypeName() const override { return "InventoryCell"; }

  private:
    InventoryCell() = default;
    bool init(CardCallback onCard, InfoCallback onInfo);
    bool makeParts();

    void onCardTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onInfoTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    RoosterShopItem* _item = nullptr;  // the catalogue's
    CardCallback _onCard;
    InfoCallback _onInfo;
    // Children of the card, or null before the first item.
    TableButton* _card = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::ui::Button* _infoButton = nullptr;
    engine::Sprite* _assigned = nullptr;
    engine::Sprite* _broken = nullptr;
    engine::Sprite* _hammer = nullptr;
    engine::Sprite* _usesBox = nullptr;
    gdLabel* _usesLabel = nullptr;
    engine::Sprite* _lock = nullptr;
};

}  // namespace Galdora
