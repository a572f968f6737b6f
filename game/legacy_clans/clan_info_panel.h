#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "game/core/ui/message_box_popup.h"
#include "game/core/ui/popup_panel.h"
#include "game/legacy_clans/clan_details.h"
#include "game/legacy_clans/i_clan_home.h"
#include "game/legacy_clans/i_clan_info_panel.h"

namespace Galdora {

// One older clan: its banner (flag, name, signature, experience, statistics), its members and
// what the player may do: join, cancel a request, leave, the war log, edit, the clan message,
// and the leader's management of members.
class ClanInfoPanel : public PopupPanel, public IClanInfoPanel {
  public:
    using RoosterRole = ClanDetails::RoosterRole;
    // Run after each reply that changed the player's own clan (join, leave, edit, an action).
    using ChangeCallback = std::function<void()>;

    // Control-panel actions, as the member rows carry them and the server numbers them less 3
    // (action 4 assigns the leader, 5 a co-leader, 3 kicks, 6 demotes a co-leader).
    enum MemberAction : int { AssignLeader = 1, AssignCoLeader = 2, Kick = 3, DemoteCoLeader = 4 };

    static constexpr const char* kJoinApi = "clan_join";
    static constexpr const char* kLeaveApi = "clan_leave";
    static constexpr const char* kActionApi = "clan_action";
    static constexpr const char* kInfoApi = "clan_info";
    static constexpr const char* kMyClanApi = "clan_myclan";
    static constexpr const char* kRoostersApi = "user_roostersibling";
    static constexpr const char* kOpponentNameKey = "OpponentRoosterUserName";
    static constexpr int kBannerTag = 77;
    static constexpr float kRowsStartDelay = 1.0f;

    // home: the clan home screen (none when opened from the leaderboards); canJoin: the
    // player has no clan; myClanMode: the player's own clan. Null when a picture is missing.
    static ClanInfoPanel* create(IClanHome* home, const ClanDetails& details, bool canJoin,
                                 bool myClanMode, RoosterRole viewerRole,
                                 ChangeCallback onChange = {});

    // The member's three control actions (none when the viewer may not act on the member).
    static std::array<int, 3> actionsFor(RoosterRole viewer, int memberRole, bool ownRooster,
                                         bool myClanMode);
    // Whether the member's row has its action button.
    static bool hasActionButton(RoosterRole viewer, int memberRole, bool ownRooster,
                                bool myClanMode);

    void refreshData() override;
    void refreshClanInfoPanel(RoosterRole viewerRole);
    void setBanner(const ClanDetails& details, bool canJoin);
    void addChildToList(int index, ClanMember& member);

    void fetchJoinRequest();
    void fetchLeaveRequest();
    void sendLeaderAction(int action);
    void fetchClanInfo();
    void fetchMyClan();
    void fetchUserRoosters(int64_t roosterId);

    void joinButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void leaveClanCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void warLogCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void editClanCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void messageCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void profileCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // A row's action button: opens the control panel for its member, or shuts it.
    void popupButtonCallback(int index);
    // A control-panel button: the confirmation box of its action.
    void viewCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void hideControlPanel();

    const ClanDetails& getDetails() const { return _details; }
    bool isMyClanMode() const { return _myClanMode; }
    RoosterRole getViewerRole() const { return _viewerRole; }
    engine::ui::ListView* getListView() const { return _listView; }
    engine::Node* getBanner() const;
    // The control panel's three buttons (leader, co-leader, kick).
    const std::array<engine::ui::Button*, 3>& getControlButtons() const { return _controlButtons; }
    bool isControlPanelShown() const;
    int getOpenControlRow() const { return _openControlRow; }
    // The number shown on the next member row.
    int getNextPosition() const { return _position; }

    void update(float dt) override;
    void onEnter() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "ClanInfoPanel"; }

  private:
    ClanInfoPanel() = default;
    ~ClanInfoPanel() override;
    bool init(IClanHome* home, const ClanDetails& details, bool canJoin, bool myClanMode,
              RoosterRole viewerRole, ChangeCallback onChange);
    bool buildControlPanel();
    void queueMembers();
    // The confirmation box on the home screen, or on this panel without one.
    void pushBox(MessageBoxPopup* box);
    void confirm(const std::string& textKey, std::function<void()> action);
    LayerExtension* boxHost();
    void changed();
    int64_t currentRoosterId() const;

    IClanHome* _home = nullptr;  // the screen below this panel; may be none
    ClanDetails _details;
    bool _canJoin = false;
    bool _myClanMode = false;
    RoosterRole _viewerRole = RoosterRole::None;
    ChangeCallback _onChange;
    engine::ui::ListView* _listView = nullptr;  // child of the frame
    std::vector<ClanMember> _members;
    size_t _shown = 0;
    int _position = 1;
    float _startDelay = kRowsStartDelay;
    int _rowTimer = 0;
    engine::ui::Layout* _controlLayer = nullptr;  // child, hidden until a row's button
    std::array<engine::ui::Button*, 3> _controlButtons{};
    std::array<gdLabel*, 3> _controlLabels{};
    int _openControlRow = -1;
    int64_t _selectedRooster = 0;
    // False once the panel is gone; its confirmation boxes check it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Galdora
