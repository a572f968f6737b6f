#pragma once

#include <string>
#include <vector>

#include "engine/ui/list_view.h"
#include "game/core/ui/popup_panel.h"

namespace Galdora {

// The quest popup of the town map: the completed quests waiting to be claimed, from the
// server's inbox, then the quests in progress from QuestSystem. A claim shows its reward in the
// claim panel and reloads the list.
class QuestPanel : public PopupPanel {
  public:
    static constexpr const char* kInboxRequest = "quest_inbox";
    static constexpr const char* kClaimRequest = "quest_claim";

    // One completed quest of the inbox: [questId, type, value, gem, gold, xp].
    struct QuestBoxObject {
        int questId = 0;
        int type = 0;
        int value = 0;
        int gem = 0;
        int gold = 0;
        int xp = 0;
    };

    // One list entry as built: its claim button (tagged with the box index) and texts.
    struct Entry {
        engine::ui::Widget* item = nullptr;
        engine::ui::Button* claimButton = nullptr;
        int stars = 0;
        std::string progressText;
        int rewardFields = 0;
    };

    // Sends "quest_inbox" at once.
    static QuestPanel* create();

    // Empties the list and asks for the inbox again.
    void refreshData();
    // Every kind but 2 counts stars.
    static bool isStarQuest(int type) { return type != 2; }
    void claimCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const std::vector<QuestBoxObject>& getBoxes() const { return _boxes; }
    const std::vector<Entry>& getEntries() const { return _entries; }
    engine::ui::ListView* getListView() const { return _listView; }

    const char* getTypeName() const override { return "QuestPanel"; }

  private:
    QuestPanel() = default;
    using PopupPanel::init;
    bool init() override;
    void addQuestsInProgress();
    void addEntry(int type, int index, int gem, int gold, int xp, int stars, int progress,
                  int target);

    std::vector<QuestBoxObject> _boxes;
    std::vector<Entry> _entries;
    int _claimingIndex = -1;
    engine::ui::ListView* _listView = nullptr;
};

}  // namespace Galdora
