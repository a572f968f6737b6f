#pragma once

#include <functional>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/full_upgrade_badge.h"
#include "game/core/ui/icon_label_pair.h"
#include "game/core/ui/table_button.h"
#include "game/roosters/shop_item_base.h"

namespace Galdora {

class RoosterShopItem;

// One weapon or armour of the catalogue as a card of the arsenal: picture, rarity and name,
// level, whether the player owns it or is too low a level for it, and for an owned item the
// cards collected towards the next upgrade. A card is made once per table cell and refilled
// whenever the cell is reused; a tap on its button goes to the owner.
class ArsenalItemCard : public engine::Node {
  public:
    // What the card shows of its item, tested in this order.
    enum class LockState : int {
        Owned = 0,        // the player owns it
        LevelLocked = 1,  // the player's level is below the item's (owned or not)
        NotOwned = 2,
        NoItem = 3,  // no item, or an id below 0
    };

    static constexpr const char* kIconFolder = "item_icons/";
    static constexpr const char* kMissingIcon = "item_icons/No.pvr.ccz";
    // Columns stand this far apart.
    static constexpr float kColumnWidth = 85;
    // The action tag of the full bar's pulse.
    static constexpr int kPulseTag = 7;

    using BuyCallback = std::function<void(engine::Ref* sender)>;

    static ArsenalItemCard* create();

    // Where a tap goes: target's member function, given the tapped button, whose user data is
    // the item shown. The target must outlive the card (its owner does).
    template <class T>
    void setBuySelector(T* target, void (T::*selector)(engine::Ref* sender)) {
        _buyCallback = [target, selector](engine::Ref* sender) { (target->*selector)(sender); };
    }
    // Fills the card with an item; column (0 to 3) places the button when it is first made.
    void updateItem(RoosterShopItem* item, int column);

    static LockState getCardLockState(const RoosterShopItem* item);
    // Sprite-frame names by item type and lock state.
    static std::string getCardBackgroundName(ShopItemType type, LockState state);
    static std::string getItemBackGroundName(LockState state);
    static std::string getItemRarityIconName(CardRarity rarity, LockState state);
    // The prefix of the card-progress sprites ("Back.png", "Full.png", "Not_Full.png",
    // "Reflect.png" follow it).
    static std::string getBarName(ShopItemType type);

    RoosterShopItem* getItem() const { return _item; }
    // The id of the item shown; -1 for none.
    int getItemId() const { return _itemId; }
    LockState getLockState() const { return _lockState; }
    TableButton* getButton() const { return _button; }
    engine::Sprite* getItemBackground() const { return _itemBackground; }
    engine::Sprite* getPicture() const { return _picture; }
    IconLabelPair* getRarityPair() const { return _rarityPair; }
    gdLabel* getLevelLabel() const { return _levelLabel; }
    engine::Sprite* getNewBadge() const { return _newBadge; }
    engine::Sprite* getBarBack() const { return _barBack; }
    engine::ui::LoadingBar* getBar() const { return _bar; }
    gdLabel* getCountLabel() const { return _countLabel; }
    FullUpgradeBadge* getFullUpgradeBadge() const { return _fullBadge; }
    engine::Sprite* getLockedSign() const { return _lockedSign; }
    int getCardsToUpgrade() const { return _cardsToUpgrade; }
    bool isPulsing() const { return _pulsing; }

    void onExit() override;

    const char* getTypeName() const override { return "ArsenalItemCard"; }

  private:
    ArsenalItemCard() = default;

    bool updateButton(ShopItemType type, int column);
    void updateRarityAndName(const RoosterShopItem& item);
    void updateItemBackground();
    void updatePicture(const RoosterShopItem& item);
    void updateNewBadge(const RoosterShopItem& item);
    void updateCardProgress(const RoosterShopItem& item, ShopItemType type);
    void setPulse(bool full);
    void applyLook(const RoosterShopItem& item);

    void itemCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    BuyCallback _buyCallback;
    RoosterShopItem* _item = nullptr;  // the catalogue's
    int _itemId = -1;
    LockState _lockState = LockState::NoItem;
    int _cardsToUpgrade = 0;
    bool _pulsing = false;
    // Made on first use, children of the button (the button of the card); null until then.
    TableButton* _button = nullptr;
    engine::Sprite* _itemBackground = nullptr;
    engine::Sprite* _picture = nullptr;
    IconLabelPair* _rarityPair = nullptr;
    gdLabel* _levelLabel = nullptr;
    engine::Sprite* _newBadge = nullptr;
    engine::Sprite* _barBack = nullptr;
    engine::ui::LoadingBar* _bar = nullptr;
    engine::Sprite* _barReflection = nullptr;
    gdLabel* _countLabel = nullptr;
    FullUpgradeBadge* _fullBadge = nullptr;
    engine::Sprite* _lockedSign = nullptr;
};

}  // namespace Galdora
