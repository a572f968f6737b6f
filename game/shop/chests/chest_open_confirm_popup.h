#pragma once

#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/ui/button.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/shop/chest.h"

namespace Galdora {

class PurchaseButton;

// The panel of a touched locked or opening slot chest, or of a chest for sale: the chest, its
// name and time, what it holds at least, and one action button that follows the chest's state
// (start its timer, open it now for gems, open it, buy it). Only one chest opens at a time:
// while another chest is opening the button offers to finish that one. It sends the matching
// request, keeps the chest and its local notification in step with the reply, and hands an
// opening reply to the chest opening popup on the screen below.
class ChestOpenConfirmPopup : public LayerExtension {
  public:
    static constexpr const char* kUnlockRequest = "game_chest_unlock";
    static constexpr const char* kOpenRequest = "game_chest";
    static constexpr const char* kBuyRequest = "shop_buy_chest";
    static constexpr const char* kNotificationPrefix = "CHEST_OPENING_NO_";
    static constexpr const char* kOpenKey = "CHEST_OPEN";
    static constexpr const char* kOpenNowKey = "CHEST_OPEN_NOW";
    static constexpr const char* kActivateKey = "CHEST_ACTIVATE";
    static constexpr const char* kAnotherChestKey = "ANOTHER_CHEST_IN_PROGRESS";
    static constexpr int kButtonTag = 21;
    static constexpr int kCloseTag = 21;
    // Tutorial steps of the popup: start the first chest, buy from the shop.
    static constexpr int kStartStepAfterSlots = 17;
    static constexpr int kStartStep = 18;
    static constexpr int kShopStep = 24;
    static constexpr int kUnlockStep = 19;
    static constexpr int kBuyStep = 25;

    // Null when the chest is missing or the panel cannot be built. A slot chest is followed in
    // ChestSystem by its id; a chest for sale is copied.
    static ChestOpenConfirmPopup* create(LayerExtension* screen, const Chest* chest);

    // The chest now opening, if any; else the popup's own slot chest (null once it is gone).
    // A chest for sale is the popup's copy.
    const Chest* getCurrentChest() const;
    // Rebuilds the button when the current chest's state changed (or when forced), then
    // refreshes the time and the price.
    void changeState(bool force);
    void oneSecondUpdate(float) { changeState(false); }
    void setGemCost(bool);
    void setTimerTime(const std::string& text);
    static std::string getItemRarityIconName(int rarity);

    void buttonTouched(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void sendShopChestRequest(int chestId);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void onEnter() override;
    void onExit() override;

    int getChestId() const { return _chestId; }
    bool getIsForShop() const { return _isForShop; }
    ChestState getShownState() const { return _shownState; }
    int getShownPrice() const { return _shownPrice; }
    bool getIsSkip() const { return _isSkip; }
    engine::Scale9Sprite* getPanel() const { return _panel; }
    engine::ui::Button* getActionButton() const { return _actionButton; }
    gdLabel* getNameLabel() const { return _nameLabel; }
    gdLabel* getTimeLabel() const { return _timeLabel; }
    gdLabel* getAnotherChestNote() const { return _anotherChestNote; }
    engine::Node* getContentsRow() const { return _contentsRow; }

    const char* getTypeName() const override { return "ChestOpenConfirmPopup"; }

  private:
    ChestOpenConfirmPopup() = default;
    using LayerExtension::init;
    bool init(LayerExtension* screen, const Chest* chest);
    void buildChestBox(const Chest& chest);
    void buildContents(const Chest& chest);
    // The plain button of the ready and locked states.
    void makeTextButton(const char* key);
    void makePurchaseButton(int price);
    void removeActionButton();
    void setPriceColour(int price);
    void sendUnlock(int chestId);
    void sendOpen(int chestId, bool instant);
    void tutorialStepClosed(int step);
    void handleUnlockReply(const rapidjson::Value& reply);
    void handleOpeningReply(const std::string& apiName, const rapidjson::Value& reply);

    LayerExtension* _screen = nullptr;  // the screen below, which outlives the popup
    int _chestId = -1;
    bool _isForShop = false;
    Chest _shopChest;
    ChestState _shownState = ChestState::Opened;
    int _shownPrice = 0;
    bool _isSkip = false;
    // The chest that was opening when "game_chest" went out, -1 for none.
    int _openingChestId = -1;

    // Children, or null.
    engine::Scale9Sprite* _panel = nullptr;
    engine::Node* _chestBox = nullptr;
    engine::SkeletonAnimation* _skeleton = nullptr;
    gdLabel* _nameLabel = nullptr;
    gdLabel* _timeLabel = nullptr;
    engine::Node* _contentsRow = nullptr;
    engine::ui::Button* _actionButton = nullptr;
    PurchaseButton* _purchaseButton = nullptr;
    gdLabel* _anotherChestNote = nullptr;
    engine::Vec2 _namePosition;

    engine::RefPtr<engine::EventListenerCustom> _chestTimerListener;
};

}  // namespace Galdora
