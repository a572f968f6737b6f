#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "game/core/data/currency.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/full_upgrade_badge.h"
#include "game/core/ui/icon_label_pair.h"
#include "game/roosters/shop_item_base.h"
#include "game/shop/shop_category_button.h"

namespace Galdora {

class RoosterShopItem;
class ChestOpeningPopup;
class ShopItemsSceneData;

// The card of one catalogue item with the player's progress on it: for armour and weapons the
// rarity, level and the level bar of the cards owned against the cards the next level needs
// (or the full-level badge), for resources the price. A chest card (setChestOpeningObject) is
// the card that flies out of an opened chest, flips over and fills its bar with the cards won.
// In the card shop an armour or weapon card also sells the offer's cards: one, or all left.
class ShopItemCard : public engine::Node {
  public:
    using BuyCallback = std::function<void(engine::Ref* sender)>;

    static constexpr const char* kIconFolder = "item_icons/";
    static constexpr const char* kMissingIcon = "item_icons/No.pvr.ccz";
    static constexpr const char* kBackCoverFrame = "ARSENAL_Chest_Card_Back.png";
    static constexpr const char* kSaleBadgeFrame = "SHOP_OffBadge.png";
    static constexpr const char* kCurrencyBackFrame = "SHOP_Currency_Back.png";
    static constexpr const char* kNewKey = "NEW";
    static constexpr const char* kGemRewardKey = "REWARD_TYPE_GEM";
    static constexpr const char* kGoldRewardKey = "REWARD_TYPE_GOLD";
    static constexpr const char* kTimerKey = "custom_shop_card_one_sec_update";
    static constexpr const char* kBuyButtonFrame = "SHOP_ARMOR_WEAPON_BUTTON.png";
    static constexpr const char* kAvailableFrame = "SHOP_AVAILABEL_CARD.png";
    static constexpr const char* kSoldFrame = "SHOP_SoldIcon.png";
    static constexpr const char* kPurchaseAvailableKey = "PURCHASE_AVAILABLE";
    static constexpr int kChestAnimationTag = 10;
    // The card shop's buy buttons.
    static constexpr int kBuyOneTag = 1;
    static constexpr int kBuyAllTag = 2;
    static constexpr float kColumnWidth = 85;
    static constexpr float kFlightTime = 0.6f;

    // The child that unlock removes.
    static constexpr int kLockTag = 25;

    static ShopItemCard* create();

    // Builds or refreshes the card for the item at its place in a row of three. With the card
    // shop's offer data the card sells its cards; a null item is the catalogue item of the
    // data's id. The data must outlive the card.
    void updateItem(ShopItemsSceneData* data, int index, ShopItemBase* item);
    // updateItem without offer data.
    void chestUpdateItem(ShopItemBase* item, int index);
    void setChestOpeningObject() { _isChestCard = true; }
    void setOwner(ChestOpeningPopup* owner) { _owner = owner; }
    void setBuySelector(BuyCallback callback) { _buyCallback = std::move(callback); }

    // Chest opening: the revealed (true) or the small row form with the cards won.
    void reArrangeForChestOpening(bool reveal, int count);
    // The flight from `from` to `to` with the flip; the bar then fills to finalCount in
    // barFillTime seconds.
    void createChestOpeningAnim(const engine::Vec2& from, const engine::Vec2& to, int finalCount,
                                float barFillTime);
    void onCardFlipFinished();
    // The bar's label reads count (and the bar, when immediate, its share).
    void updateLoadBar(int count, bool immediate);
    // Ends the flight, flip and fill at once.
    void skipChestAnim();
    void setCardAnchorOnTopCenter();
    void setNewBadgeVisible(bool visible);

    // The locked look of the lock state: background, icon, price, "NEW" and badge in grey.
    void lock(int lockState);
    // Removes the child tagged kLockTag.
    void unlock();

    // The card as a shop category button (ShopCategory 1 to 6) at its place in the row; a
    // release on it reaches the buy selector. The offers' button (5) is disabled and unmarked
    // while no sale runs.
    void updateCategory(int category, int index);
    // The easter-egg button's countdown; the timer stops once the game is free.
    void oneSecondUpdate(float dt);
    engine::ui::Button* getCategoryButton() const { return _category.getButton(); }
    gdLabel* getCategoryTimerLabel() const { return _category.getTimerLabel(); }

    static std::string getItemRarityIconName(int rarity, bool disabled);
    static std::string getCardBackgroundName(ShopItemType type);
    static std::string getItemBackGroundName(int lockState);
    std::string getBarName(ShopItemType type) const;
    static std::string getCurrencyIcon(Currency currency);
    static bool isArmorOrWeapon(ShopItemType type);
    static int getCardLockState(const ShopItemBase* item);
    // The catalogue item of the level after the one owned; none when not owned or at the last.
    static RoosterShopItem* getNextItem(const RoosterShopItem* item);

    ShopItemBase* getItem() const { return _item; }
    bool getIsChestCard() const { return _isChestCard; }
    int getLockState() const { return _lockState; }
    int getCardsToUpgrade() const { return _cardsToUpgrade; }
    int getFinalCount() const { return _finalCount; }
    float getBarFillTime() const { return _barFillTime; }
    engine::Sprite* getBackground() const { return _background; }
    engine::Sprite* getItemBack() const { return _itemBack; }
    engine::Sprite* getIcon() const { return _icon; }
    engine::Sprite* getBackCover() const { return _backCover; }
    gdLabel* getNewLabel() const { return _newLabel; }
    IconLabelPair* getNamePair() const { return _namePair; }
    gdLabel* getLevelLabel() const { return _levelLabel; }
    engine::Sprite* getBarBack() const { return _barBack; }
    engine::ui::LoadingBar* getBar() const { return _bar; }
    gdLabel* getBarLabel() const { return _barLabel; }
    FullUpgradeBadge* getBadge() const { return _badge; }
    IconLabelPair* getPricePair() const { return _pricePair; }
    engine::Sprite* getCurrencyBack() const { return _currencyBack; }
    gdLabel* getCountLabel() const { return _countLabel; }
    ShopItemsSceneData* getSceneData() const { return _sceneData; }
    // The card shop's buy buttons (kBuyOneTag, kBuyAllTag), their price pairs and "+n" labels.
    engine::ui::Button* getBuyButton(int tag) const;
    IconLabelPair* getBuyPricePair(int tag) const;
    gdLabel* getBuyCountLabel(int tag) const;
    IconLabelPair* getAvailablePair() const { return _availablePair; }
    engine::Sprite* getSoldMark() const { return _soldMark; }

    void onExit() override;

    const char* getTypeName() const override { return "ShopItemCard"; }

  private:
    ShopItemCard() = default;
    void clearCard();
    void buildArmorWeaponContent();
    void buildResourceContent();
    void buildBuyButtons();
    // The buy button of the tag with its gold price and count, under the card.
    void addBuyButton(int tag, int64_t price, const std::string& count, float x);
    void applyLockLook();
    // Red buy prices while the player holds less gold than they say.
    void colourBuyPrices();
    // The bar's share for count, divided by at least 1.
    float barPercent(int count) const;
    void setBarPicture(float percent);
    int ownedCards() const;

    ShopItemBase* _item = nullptr;  // owned by ShopSystem
    ShopItemType _itemType = ShopItemType::Untyped;
    int _itemSubType = 0;
    bool _isChestCard = false;
    int _lockState = 0;
    int _cardsToUpgrade = 0;
    int _finalCount = 0;
    float _barFillTime = 0;
    ChestOpeningPopup* _owner = nullptr;       // the popup that holds the card
    ShopItemsSceneData* _sceneData = nullptr;  // the card shop's, not owned
    BuyCallback _buyCallback;

    // Children, or null.
    engine::Sprite* _background = nullptr;
    engine::Sprite* _itemBack = nullptr;
    engine::Sprite* _icon = nullptr;
    gdLabel* _newLabel = nullptr;
    engine::Sprite* _saleBadge = nullptr;
    IconLabelPair* _namePair = nullptr;
    gdLabel* _levelLabel = nullptr;
    engine::Sprite* _barBack = nullptr;
    engine::ui::LoadingBar* _bar = nullptr;
    engine::Sprite* _barReflect = nullptr;
    gdLabel* _barLabel = nullptr;
    FullUpgradeBadge* _badge = nullptr;
    engine::Sprite* _currencyBack = nullptr;
    IconLabelPair* _pricePair = nullptr;
    engine::Sprite* _backCover = nullptr;
    gdLabel* _countLabel = nullptr;
    // The card shop's buy buttons, one and all, and their parts.
    struct BuyButton {
        engine::ui::Button* button = nullptr;
        IconLabelPair* price = nullptr;
        gdLabel* count = nullptr;
        int64_t amount = 0;
    };
    BuyButton _buyOne;
    BuyButton _buyAll;
    IconLabelPair* _availablePair = nullptr;
    gdLabel* _purchaseAvailableLabel = nullptr;
    engine::Sprite* _soldMark = nullptr;
    ShopCategoryButton _category;
};

}  // namespace Galdora
