#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/icon_label_pair.h"
#include "game/shop/chest.h"

namespace Galdora {

class LayerExtension;

// The touchable picture of one chest. In a slot of the chest screen it shows the chest's
// animation, name, timer and what a touch does (start, open now for gems, open); in the chest
// shop it shows a chest for sale with its card count, price and sale badge. It follows the
// chest system's one-second event and the live-ops event and runs no timer of its own. A touch
// opens the confirmation popup on the screen, or hands a ready slot chest to the buy callback.
class ChestVisual : public engine::Node {
  public:
    using BuyCallback = std::function<void(engine::Ref* sender)>;

    static constexpr const char* kReadyFrame = "CHEST_Can_Open.png";
    static constexpr const char* kLockedFrame = "CHEST_Not_Open.png";
    static constexpr const char* kShopFrame = "CHEST_Purcahse.png";
    static constexpr const char* kTimerFrame = "CHEST_Timer.png";
    static constexpr const char* kCardsFrame = "CHEST_OPENING_Cards.png";
    static constexpr const char* kGemFrame = "CA_Gem.png";
    static constexpr const char* kSaleBadgeFrame = "SHOP_OffBadge.png";
    static constexpr const char* kActivateKey = "CHEST_ACTIVATE";
    static constexpr const char* kOpenNowKey = "CHEST_OPEN_NOW";
    static constexpr const char* kReadyKey = "CHEST_READY_TO_OPEN";
    static constexpr const char* kActiveAnimation = "active";
    static constexpr const char* kReadyAnimation = "ready";

    // Null when the chest is missing, or a picture or the skeleton cannot be made. A chest of a
    // type without a look of its own is drawn with the very common look.
    static ChestVisual* create(LayerExtension* screen, const Chest* chest);

    // The receiver of a ready slot chest's touch; the sender is the button, tagged with the
    // chest id.
    void setBuySelector(BuyCallback callback) { _buyCallback = std::move(callback); }
    // The gem number of a slot chest's action label, red when the player holds fewer gems.
    void updateGemAmount(int gems);
    void updateTimer(const std::string& text);
    // Removes the action label with its gem icon and number.
    void removeChestOpenInfo();
    void setOff(int) {}

    // The one-second refresh of "chest_timer_event".
    void oneSecondUpdate();
    // "live_ops_event" of the chest sale: the sale price goes once the sale is over.
    void onLiveOpsEvent(int liveOpsType);

    int getChestId() const { return _chestId; }
    bool getIsForShop() const { return _isForShop; }
    ChestState getShownState() const { return _shownState; }
    bool getOnSale() const { return _onSale; }
    const Chest& getChest() const { return _chest; }
    engine::ui::Button* getButton() const { return _button; }
    engine::SkeletonAnimation* getSkeleton() const { return _skeleton; }
    gdLabel* getNameLabel() const { return _nameLabel; }
    engine::Sprite* getTimerSprite() const { return _timerSprite; }
    gdLabel* getTimerLabel() const { return _timerLabel; }
    gdLabel* getActionLabel() const { return _actionLabel; }
    gdLabel* getGemLabel() const { return _gemLabel; }
    engine::Sprite* getGemIcon() const { return _gemIcon; }
    IconLabelPair* getPricePair() const { return _pricePair; }
    engine::Sprite* getSaleBadge() const { return _saleBadge; }

    void onEnter() override;
    void onExit() override;

    const char* getTypeName() const override { return "ChestVisual"; }

  private:
    ChestVisual() = default;
    bool init(LayerExtension* screen, const Chest* chest);
    bool initSlotChest();
    bool initShopChest();
    // The action label (and for an opening chest its gem icon and number) for the state.
    void buildActionLabel(ChestState state);
    // The price pair: the sale price over the struck-through list price while on sale.
    void buildPricePair();
    void playAnimation(const char* name);
    void buttonTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    LayerExtension* _screen = nullptr;  // the screen the visual lies on, which outlives it
    Chest _chest;
    int _chestId = -1;
    bool _isForShop = false;
    ChestState _shownState = ChestState::Locked;
    int64_t _saleStart = 0;
    int64_t _saleEnd = 0;
    bool _onSale = false;
    int _listPrice = 0;
    BuyCallback _buyCallback;

    // Children, or null.
    engine::ui::Button* _button = nullptr;
    engine::SkeletonAnimation* _skeleton = nullptr;
    gdLabel* _nameLabel = nullptr;
    engine::Sprite* _timerSprite = nullptr;
    gdLabel* _timerLabel = nullptr;
    gdLabel* _actionLabel = nullptr;
    engine::Sprite* _gemIcon = nullptr;
    gdLabel* _gemLabel = nullptr;
    IconLabelPair* _pricePair = nullptr;
    engine::Sprite* _saleBadge = nullptr;

    engine::RefPtr<engine::EventListenerCustom> _chestTimerListener;
    engine::RefPtr<engine::EventListenerCustom> _liveOpsListener;
};

}  // namespace Galdora
