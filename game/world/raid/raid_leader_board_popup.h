#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/events/event_listener.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"

namespace Galdora {

// The "raid_leader_board" reply: the boss, the damage of all players against the damage that
// beats it, and the damage leaderboard in rank order.
struct RaidLeaderBoardData {
    struct Entry {
        int64_t playerId = 0;
        std::string playerName;  // empty: unknown
        int64_t damage = 0;
    };

    // False when data is not an object or its "boards" is not an array; other values take their
    // defaults, and board entries that are not objects are left out (the ranks keep their place).
    bool init(const rapidjson::Value& data);

    int64_t playerDamage = 0;
    // Below 3 the player may fight; 3 and 4 took part; 4 after the end may claim the prize.
    int playerStatus = 0;
    // The prize's chest type; 0 or less: nothing to collect; -1: none.
    int playerChest = -1;
    int64_t totalDamage = 0;
    int64_t maxDamage = 1;
    int64_t totalPlayer = 100;
    std::string name;
    std::vector<Entry> boards;
    std::vector<int> ranks;  // the rank of each entry of boards
};

// The raid event's popup: while the raid runs, the boss, its damage bar, the participants, the
// time left, the leaderboard and the fight button; after the raid, whether the boss was beaten
// and the prize button. When the raid ends while it shows, it asks for the leaderboard again and
// gives way to a popup of the new reply.
class RaidLeaderBoardPopup : public LayerExtension {
  public:
    static constexpr int kCloseTag = 21;
    static constexpr int kActionTag = 22;
    static constexpr const char* kBoardRequest = "raid_leader_board";
    static constexpr const char* kClaimRequest = "raid_claim_reward";
    // The player states of "playerStatus".
    static constexpr int kStatusTookPart = 3;
    static constexpr int kStatusMayClaim = 4;

    // One leaderboard row and its three labels.
    struct Row {
        engine::ui::Layout* layout = nullptr;
        gdLabel* rank = nullptr;
        gdLabel* name = nullptr;
        gdLabel* damage = nullptr;
        bool own = false;
    };

    // The reply's "data"; null when it cannot be read or a part of the popup cannot be built.
    static RaidLeaderBoardPopup* create(const rapidjson::Value& data, LayerExtension* parent,
                                        bool openAnimation);

    void buttonTouchCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onLiveOpsEvent(engine::EventCustom* event);
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    const RaidLeaderBoardData& getData() const { return _data; }
    bool isAfterRaid() const { return _afterRaid; }
    engine::Sprite* getBackground() const { return _background; }
    engine::ui::ListView* getList() const { return _list; }
    const std::vector<Row>& getRows() const { return _rows; }
    // The player's own row under the list; empty when the list shows it.
    const Row& getPinnedRow() const { return _pinned; }
    // The number of rows the list is high.
    int getVisibleRowCount() const { return _visibleRows; }
    engine::ui::LoadingBar* getDamageBar() const { return _damageBar; }
    gdLabel* getDamageCountLabel() const { return _damageCount; }
    gdLabel* getTimeLabel() const { return _timeLabel; }
    // The fight or prize button; null when the player took part and the raid runs.
    engine::ui::Button* getActionButton() const { return _actionButton; }
    gdLabel* getActionLabel() const { return _actionLabel; }
    // The texts of the boss panel's labels, in the order they were placed.
    std::vector<std::string> getPanelTexts() const;

    const char* getTypeName() const override { return "RaidLeaderBoardPopup"; }

  private:
    RaidLeaderBoardPopup() = default;
    using LayerExtension::init;
    bool init(const rapidjson::Value& data, LayerExtension* parent, bool openAnimation);

    bool buildLeaderBoard();
    Row createRow(const std::string& rank, const std::string& name, int64_t damage, bool own) const;
    bool loadBossInfo(const char* frame);
    bool buildRunningPanel();
    bool buildAfterRaidPanel();
    engine::ui::Button* createActionButton(const char* frame, const engine::Vec2& position);
    gdLabel* addPanelLabel(const std::string& text, float size, const engine::Vec2& position,
                           const engine::Color3B& color, const engine::Vec2& anchor);
    // The raid's time ran out while the popup shows: once, the button goes and the leaderboard
    // is asked for again.
    void raidTimeOver();

    LayerExtension* _parent = nullptr;
    RaidLeaderBoardData _data;
    double _remaining = 0;  // seconds of the raid left when built, counted down per frame
    bool _afterRaid = false;
    bool _refreshSent = false;
    engine::Sprite* _background = nullptr;
    engine::ui::ListView* _list = nullptr;
    std::vector<Row> _rows;
    Row _pinned;
    int _visibleRows = 4;
    engine::ui::LoadingBar* _damageBar = nullptr;
    gdLabel* _damageCount = nullptr;
    gdLabel* _timeLabel = nullptr;
    engine::ui::Button* _actionButton = nullptr;
    gdLabel* _actionLabel = nullptr;
    std::vector<gdLabel*> _panelLabels;
    engine::RefPtr<engine::EventListenerCustom> _liveOpsListener;
};

}  // namespace Galdora
