#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/scale9_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/ui/widget.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/core/services/user_system.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/shop_item_base.h"

namespace Galdora {

class PurchaseButton;
class RoosterShopItem;
class RoosterSkeleton;

// The popup of one owned weapon or armour: its name, level with the cards collected towards
// the next upgrade, rarity, damage or defence, draw chance, durability and race, and the
// current rooster wearing it. The player upgrades it with gold once enough cards are in
// ("shop_upgrade"), repairs a worn item with gold on a timer or skips a running repair with
// gems ("shop_repair"). Short of gold or gems, the shortfall popup opens instead, and a
// purchase there repeats the tap.
class RepairPanel : public LayerExtension {
  public:
    // Tags of the price buttons and of the confirmation box.
    static constexpr int kUpgradeTag = 1;
    static constexpr int kRepairTag = 2;
    static constexpr int kSkipTag = 3;
    static constexpr int kConfirmBoxTag = 50;
    // While a child of this tag is open the back key does nothing.
    static constexpr int kTutorialTag = 1000;
    static constexpr TutorialSteps kTutorialStep = 31;
    // PleaseBuyPopupType.
    static constexpr int kGoldShortfall = 0;
    static constexpr int kGemShortfall = 1;

    static constexpr const char* kUpgradeApi = "shop_upgrade";
    static constexpr const char* kRepairApi = "shop_repair";
    static constexpr const char* kOneSecondKey = "repair_panel_one_sec_update";
    static constexpr const char* kTutorialFirstKey = "TUT_REPAIR_FIRST";
    static constexpr const char* kChangedEvent = "USER_INV_UPDATE";

    // The panel of an owned catalogue item; none without the item or the background.
    static RepairPanel* create(RoosterShopItem* item);

    // Title, rows, buttons, hints and the preview's dressing again.
    void updateThis();
    void createTitle();
    void createContainers();
    void createButtons();
    void createRepairBox();
    void createLabels();
    // The preview of the current rooster wearing the item, at a point of the background.
    void setRooster(const engine::Vec2& position);
    void updateRoosterAnimation();
    // The member of the item's class at the record's level + 1; none at the top of the class.
    RoosterShopItem* getNextItem() const;
    static engine::Color3B getRarityColor(CardRarity rarity);

    // The price buttons: by the tapped button's tag.
    void repairCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    RoosterShopItem* getItem() const { return _item; }
    InventoryItemData* getRecord() const;
    engine::Node* getBackgroundHolder() const { return _holder; }
    engine::Scale9Sprite* getBackground() const { return _background; }
    gdLabel* getTitleLabel() const { return _title; }
    engine::Node* getRowsNode() const { return _rows; }
    engine::Node* getHintsNode() const { return _hints; }
    PurchaseButton* getUpgradeButton() const { return _upgradeButton; }
    engine::Node* getRepairBox() const { return _repairBox; }
    PurchaseButton* getRepairButton() const { return _repairButton; }
    PurchaseButton* getSkipButton() const { return _skipButton; }
    gdLabel* getTimeLabel() const { return _timeLabel; }
    RoosterSkeleton* getPreview() const { return _preview; }
    RoosterData* getPreviewRooster() const { return _previewRooster.get(); }
    engine::Sprite* getRaceStamp() const { return _raceStamp; }
    int64_t getLastSkipGemCost() const { return _lastSkipGemCost; }
    RepairState getBoxState() const { return _boxState; }

    void onEnter() override;
    void onExit() override;
    void openActionFinished() override;
    void keyBack() override;
    void popThis() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "RepairPanel"; }

  private:
    RepairPanel() = default;
    ~RepairPanel() override;
    bool init(RoosterShopItem* item);

    // One info row below the last; none when the left text is empty.
    engine::Sprite* addRow(const std::string& left, const std::string& right, float& y);
    void createLevelProgressBar(engine::Node* row, const engine::Vec2& point);
    void createItemRarity(engine::Node* row);
    void addHint(int value, float y);
    PurchaseButton* makePriceButton(Currency currency, int price, int tag);
    void removeSkipParts();

    void tapUpgrade(engine::Ref* sender);
    void tapRepair(engine::Ref* sender);
    void tapSkip(engine::Ref* sender);
    void openPleaseBuy(int type, engine::Ref* sender);
    void confirmRepair(engine::Ref* sender);
    void cancelRepair(engine::Ref* sender);
    void sendRepair(bool instant);

    void repairReplied(const rapidjson::Value& data);
    // False when the record could not move up (no next member): nothing changed.
    bool upgradeReplied(const rapidjson::Value& data);

    void oneSecondUpdate(float dt);

    RoosterShopItem* _item = nullptr;  // the catalogue's
    std::unique_ptr<RoosterData> _previewRooster;
    RoosterSkeleton* _preview = nullptr;
    engine::Sprite* _raceStamp = nullptr;
    // The content node; every other node is a child of the background on it.
    engine::Sprite* _holder = nullptr;
    engine::Scale9Sprite* _background = nullptr;
    gdLabel* _title = nullptr;
    engine::Node* _rows = nullptr;
    engine::Node* _hints = nullptr;
    PurchaseButton* _upgradeButton = nullptr;
    engine::Node* _repairBox = nullptr;
    PurchaseButton* _repairButton = nullptr;  // in the box
    PurchaseButton* _skipButton = nullptr;    // in the box
    engine::Sprite* _timer = nullptr;         // in the box
    gdLabel* _timeLabel = nullptr;            // on the timer
    // The y of the damage or defence row and of the durability row, for the hints.
    float _statRowY = 0;
    float _durabilityRowY = 0;
    int _averageStat = 0;
    int _remainingUses = 0;
    RepairState _boxState = RepairState::None;
    int64_t _lastSkipGemCost = 0;
    // True while the last "shop_repair" sent was a skip with gems.
    bool _instant = false;
};

}  // namespace Galdora
