#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/roosters/barracks/inventory_base.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_data.h"
#include "game/roosters/widgets/inventory_bottom_panel.h"
#include "game/roosters/widgets/inventory_choose_rooster.h"

namespace Galdora {

class MessageBoxPopup;

// The barracks of the town map: the player picks one of the four races, sees that rooster drawn
// large with its name, level and experience, a running training timer and the bottom panel, and
// from there equips items (the item side panel), creates or customises the rooster, makes it
// the default one or claims its training. Side panels edit a working copy of the rooster; the
// equipment is saved in one "game_equip" request when the item panel closes, and the rooster
// store changes only from a server reply.
class InventoryScene : public LayerExtension {
  public:
    static constexpr const char* kSheet = "InventoryScene";
    static constexpr const char* kTimerKey = "inventory_scene_one_sec_update";
    static constexpr int kGameType = InventoryBottomPanel::kInventoryGameType;
    // Tutorial steps of the barracks.
    static constexpr int kCreateStep = 2;
    static constexpr int kChooseStep = 3;
    static constexpr int kLeaveStep = 4;
    static constexpr int kBeforeLevelStep = 26;
    static constexpr int kLevelStep = 27;
    static constexpr int kStatsStep = 28;
    static constexpr int kWeaponsStep = 29;
    static constexpr int kHintStep = 35;
    static constexpr int kHintPosition = 2;

    // A new scene holding a new screen; the scene stays empty when the screen fails.
    static engine::Scene* createScene();
    static InventoryScene* create();

    // The strip's choice: shows the player's rooster of a race 1 to 4, or a black placeholder.
    void roosterCallback(Race race);
    void roosterCustomizeCallback() { openCustomize(false); }
    // The bottom panel's codes (its tags).
    void inventoryBottomPanelCallback(int code);
    void openInventory(int tab);
    // For the placeholder (a rooster to create) or the shown rooster.
    void openCustomize(bool newRooster);
    void inventoryBaseCloseCallback(bool itemPanel, bool newRooster);
    void inventoryBaseDoneCallback(bool save);
    void updateRoosterSelectedItemsCallback();

    void sendAssignItemsToRooster();
    void sendDefaultRooster();
    // Claims a finished training, or offers to skip the rest for gems.
    void sendTrainClaim(bool trainingOver);
    void sendTrainClaimTimeOut();
    void sendTrainClaimByGem();
    // Gems to skip the shown rooster's training now; 0 without one.
    int getSkipPriceInGem() const;

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void popThis() override;
    void keyBack() override;
    void refreshPopup() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onEnter() override;

    RoosterData* getShownRooster() const { return _shownRooster; }
    RoosterData* getPlaceholder() const { return _placeholder.get(); }
    RoosterData* getWorkingCopy() const { return _workingCopy.get(); }
    RoosterSkeleton* getSkeleton() const { return _skeleton; }
    InventoryBottomPanel* getBottomPanel() const { return _bottomPanel; }
    InventoryChooseRooster* getChooser() const { return _chooser; }
    InventoryBase* getSidePanel() const { return _sidePanel.get(); }
    engine::Node* getDetails() const { return _details; }
    gdLabel* getTrainingLabel() const { return _trainingLabel; }
    engine::ui::Layout* getRoosterTouchArea() const { return _touchArea; }
    engine::ui::Button* getCreateButton() const { return _createButton; }
    MessageBoxPopup* getSkipBox() const { return _skipBox.get(); }
    int64_t getRemainingTrainingTime() const { return _remainingTime; }
    int getSkipPrice() const { return _skipPrice; }

    const char* getTypeName() const override { return "InventoryScene"; }

  private:
    // A node handed to a tutorial step, and where it stood.
    struct TutorialNode {
        engine::RefPtr<engine::Node> node;
        engine::RefPtr<engine::Node> parent;
        engine::Vec2 position;
    };

    InventoryScene() = default;
    bool init() override;
    bool initRoosterHolder();
    bool initTrainingLabel();

    void showSkeleton(RoosterData* rooster, bool silhouette);
    void setRoosterDetails();
    void setBottomPanel();
    void setTrainingTimer();
    void oneSecondUpdate();
    // A side panel made on the working copy: kept, pushed, opened and worn by the skeleton.
    void showSidePanel(InventoryBase* panel);
    // The shown owned rooster's id to apiName, with "instant" when given; none for the placeholder.
    void sendShownRoosterRequest(const char* apiName, const char* instant);
    // Skeleton and bottom panel back on the shown rooster.
    void rebindShownRooster();
    bool isPlaceholderShown() const;

    void startTutorials();
    void startTutorialStep(int step, const std::vector<engine::Node*>& nodes, bool withCallback);
    void tutorialCallback(int step);
    bool inTutorial() const;

    void closeSkipGem(engine::Ref* sender);
    void confirmSkipGem(engine::Ref* sender);
    void onTrainClaimed(const rapidjson::Value& reply);
    void onDefaultRooster(const rapidjson::Value& reply);
    void onEquipped(const rapidjson::Value& reply);

    // Children of the screen or the background, or null.
    engine::Sprite* _background = nullptr;
    InventoryChooseRooster* _chooser = nullptr;
    engine::Node* _roosterHolder = nullptr;
    engine::ui::Layout* _touchArea = nullptr;
    RoosterSkeleton* _skeleton = nullptr;
    InventoryBottomPanel* _bottomPanel = nullptr;
    engine::Node* _details = nullptr;
    gdLabel* _trainingLabel = nullptr;
    engine::Node* _hintHolder = nullptr;
    engine::ui::Button* _createButton = nullptr;

    RoosterData* _shownRooster = nullptr;  // the store's or the placeholder
    std::unique_ptr<RoosterData> _placeholder;
    std::unique_ptr<RoosterData> _workingCopy;
    engine::RefPtr<InventoryBase> _sidePanel;
    engine::RefPtr<MessageBoxPopup> _skipBox;
    int64_t _remainingTime = -10;
    int _skipPrice = 0;
    std::vector<TutorialNode> _tutorialNodes;
};

}  // namespace Galdora
