#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "game/core/services/gd_label.h"
#include "game/shop/shop_list_scene.h"
#include "game/shop/shops/shop_items_scene_data.h"

namespace Galdora {

class ShopItemCard;

// The rotating card shop: for a limited time the server offers the cards of some armour and
// weapons, each card with its own gold price, bought one at a time or all left at once. When
// the offer's deadline passes, the screen asks for the next offer by itself.
class ShopItemsScene : public ShopListScene {
  public:
    static constexpr const char* kOfferRequest = "shop";
    static constexpr const char* kBuyRequest = "shop_buy_tb";
    static constexpr const char* kTimerBoxFrame = "SHOP_TimerBg.png";
    static constexpr const char* kHeaderKey = "ONE_TIME_OFFER_HEADER";
    static constexpr const char* kTimerKey = "shop_items_one_sec_update";
    static constexpr const char* kPageViewEvent = "shop_items_page_view";
    static constexpr const char* kBuyEvent = "buy_item";
    static constexpr const char* kNewItemEvent = "newItem_purchase";
    static constexpr const char* kBulkEvent = "bulk_purchase";
    static constexpr const char* kSingleEvent = "single_purchase";
    static constexpr int kCardsPerRow = 3;
    static constexpr float kRowHeight = 220;

    static engine::Scene* createScene();
    static ShopItemsScene* create();

    // Asks for the offer at the player's level.
    void fetchDataFromServer();
    // Buys the item's next card, or all cards left; nothing when the catalogue lacks the item.
    void sendBuyCardRequest(int itemId, bool bulk);
    // A buy button released (its tag says one or all, its user data is the offer).
    void buyCallback(engine::Ref* sender);
    // The same button again, after the player bought the gold it lacked.
    void buyCurrencyCallback(engine::Ref* sender);
    // The place of the item's offer, or -1.
    int getShopItemDataIndexById(int itemId) const;
    // True when the player owns no armour or weapon of that catalogue id.
    static bool isItemNew(int itemId);
    // Empties the list and builds its rows again from the offer.
    void resetView();
    // Reads the offer of a "shop" or "shop_buy_tb" reply; a reply without "data" changes
    // nothing, one without a readable "deadline" keeps the deadline.
    void updateDataFromServer(const rapidjson::Value& reply);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void onEnter() override;

    const std::vector<std::unique_ptr<ShopItemsSceneData>>& getItems() const { return _items; }
    int64_t getDeadline() const { return _deadline; }
    // The cards of the rows, in offer order.
    const std::vector<ShopItemCard*>& getCards() const { return _cards; }
    gdLabel* getDeadlineLabel() const { return _deadlineLabel; }
    gdLabel* getLiveOpLabel() const { return _liveOpLabel; }

    const char* getTypeName() const override { return "ShopItemsScene"; }

  private:
    ShopItemsScene() = default;
    bool init() override;
    bool buildTimerBox();
    void clearList();
    void oneSecondUpdate();
    // The offer of a buy button, when it is still one of this screen's.
    ShopItemsSceneData* offerOf(engine::Ref* sender) const;

    std::vector<std::unique_ptr<ShopItemsSceneData>> _items;
    int64_t _deadline = 0;
    int _pendingItemId = 0;
    bool _pendingBulk = false;
    // The offer as it was when the purchase on its way was asked for: its cards reach the
    // inventory even when the deadline replaced the offers before the reply came.
    std::optional<ShopItemsSceneData> _pendingOffer;
    std::vector<ShopItemCard*> _cards;  // children of the list's rows
    engine::Sprite* _timerBox = nullptr;
    gdLabel* _liveOpLabel = nullptr;
    gdLabel* _deadlineLabel = nullptr;
};

}  // namespace Galdora
