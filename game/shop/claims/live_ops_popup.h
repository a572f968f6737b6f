#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/layer_extension.h"
#include "game/shop/live_ops_system.h"

namespace Galdora {

// The live-events popup of the town map: one card per running live event, in type order;
// touching a card takes the player to the screen where the event is used.
class LiveOpsPopup : public LayerExtension {
  public:
    static constexpr const char* kRaidLeaderBoardRequest = "raid_leader_board";

    // Null when the panel or the list cannot be made.
    static LiveOpsPopup* create(LayerExtension* owner);

    // A card for the event, tagged with its type; null when the type has no picture.
    engine::ui::Button* createButtonOptimized(LiveOpsType type, const LiveOpsBaseData& record);
    // A card's touch: opens the event's screen by its type (see the routing in the source).
    void liveOpsButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Asks for the running raid's leaderboard; nothing without a raid.
    void sendRaidLeaderBoardRequest();

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    engine::Node* getPanel() const { return _panel; }
    engine::ui::ListView* getListView() const { return _listView; }
    // The card of a type, null when none was made.
    engine::ui::Button* getCard(LiveOpsType type) const;

    const char* getTypeName() const override { return "LiveOpsPopup"; }

  private:
    LiveOpsPopup() = default;
    using LayerExtension::init;
    bool init(LayerExtension* owner);
    // Whether the player's level is below the building's unlock level; shows the message and
    // closes the popup when it is. Empty when the server's list has no level for the building.
    std::optional<bool> lockedBelowLevel(int building);
    // Leaves at once: no closing animation, no refresh of the screen below.
    void leave();

    LayerExtension* _owner = nullptr;  // the screen below, which holds this popup
    engine::Node* _panel = nullptr;
    engine::ui::ListView* _listView = nullptr;
    std::map<LiveOpsType, engine::ui::Button*> _cards;
};

}  // namespace Galdora
