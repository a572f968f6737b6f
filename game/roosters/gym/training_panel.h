#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/popup_panel.h"
#include "game/roosters/gym/training_panel_entity.h"
#include "game/roosters/training_system.h"

namespace Galdora {

class RoosterData;

// The two views of the training panel.
enum TrainingPanelType : int { TrainingPanelMain = 0, TrainingPanelInfo = 1 };

// The gym's training popup: the player spends the shown rooster's tickets on slots of attack,
// defence and chance, each costing the room's gold and time (less the gym discount while that
// live event runs), and trains ("train"). It also shows the room's level and experience, a
// view comparing the room with the next, and levels the room up for gold ("train_build").
class TrainingPanel : public PopupPanel {
  public:
    static constexpr const char* kTrainApi = "train";
    static constexpr const char* kBuildApi = "train_build";
    static constexpr int kConfirmBoxTag = 50;
    // PleaseBuyPopupType of gold.
    static constexpr int kGoldShortfall = 0;
    static constexpr const char* kNotificationFormat = "TRAINING_PUSHNOTI_%d";

    // The rooster (not owned, may be null) with its id, tickets and whether a training of it
    // runs or waits to be claimed. Null when the main view or the trainer cannot be made.
    static TrainingPanel* create(RoosterData* rooster, int64_t roosterId, int tickets,
                                 bool inTraining);

    void changePanelType(TrainingPanelType type);
    TrainingPanelType getPanelType() const { return _type; }

    int getTotalSelectedSlots() const;
    // The gold of the chosen slots, less the running gym discount.
    int64_t getTotalGoldValue() const;
    int64_t getTotalTime() const;
    // A total less a discount percent, truncated toward zero.
    static int64_t applyDiscount(int64_t total, int percent);
    // Null out of range.
    TrainingPanelEntity* getTrainingPanelEntity(unsigned index) const;
    // Tickets, totals and whether the train button can be used.
    void updateUI();
    // The room's experience reached its maximum and a next room exists.
    static bool isLevelupButton();

    // The buttons' handlers, on touch end.
    void trainCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void levelupCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    gdLabel* getTicketsLabel() const { return _ticketsLabel; }
    gdLabel* getGoldLabel() const { return _goldLabel; }
    gdLabel* getTimeLabel() const { return _timeLabel; }
    gdLabel* getLevelupCostLabel() const { return _levelupCostLabel; }
    gdLabel* getLiveOpsTimeLabel() const { return _liveOpsTimeLabel; }
    engine::Sprite* getLiveOpsBadge() const { return _liveOpsBadge; }
    engine::ui::Button* getTrainButton() const { return _trainButton; }
    engine::ui::Button* getLevelupButton() const { return _levelupButton; }
    engine::ui::Button* getInfoButton() const { return _infoButton; }
    engine::Node* getContent() const { return _content; }

    void popThis() override;
    void refreshPopup() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void onEnter() override;
    void onExit() override;

    const char* getTypeName() const override { return "TrainingPanel"; }

  private:
    TrainingPanel() = default;
    bool init(RoosterData* rooster, int64_t roosterId, int tickets, bool inTraining);
    bool changeToMainType();
    void changeToInfoType();
    void clearContent();
    bool addHeader();
    bool addLevelupButton();
    bool addRows();
    bool addTotals();
    // The card of the current room or of the next one, its top at y.
    void setInfoContent(bool next, float y);
    void createEventInfo();
    void colourLevelupCost();

    void confirmTrain(engine::Ref* sender);
    void confirmLevelup(engine::Ref* sender);
    void closeConfirmBox(engine::Ref* sender = nullptr);
    void sendTrain();

    void trainReplied(const rapidjson::Value& data);
    void buildReplied(const rapidjson::Value& data);
    void onLiveOpsEvent(engine::EventCustom* event);

    RoosterData* _rooster = nullptr;  // the gym's
    int64_t _roosterId = 0;
    int _tickets = 0;
    bool _inTraining = false;
    TrainingPanelType _type = TrainingPanelMain;
    std::vector<TrainingPanelEntity*> _rows;  // children of the content node, by kind
    std::vector<int> _savedChoice;
    engine::Node* _content = nullptr;  // child of the frame
    gdLabel* _ticketsLabel = nullptr;
    gdLabel* _goldLabel = nullptr;
    gdLabel* _timeLabel = nullptr;
    gdLabel* _levelupCostLabel = nullptr;
    gdLabel* _liveOpsTimeLabel = nullptr;
    engine::Sprite* _liveOpsBadge = nullptr;
    engine::ui::Button* _trainButton = nullptr;
    engine::ui::Button* _levelupButton = nullptr;
    engine::ui::Button* _infoButton = nullptr;
    engine::RefPtr<engine::EventListenerCustom> _liveOpsListener;
};

}  // namespace Galdora
