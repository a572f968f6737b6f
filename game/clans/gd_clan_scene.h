#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/ref_ptr.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/widget.h"
#include "game/clans/gd_clan_system.h"
#include "game/social/layer_ex_global_chat.h"

namespace Galdora {

class GDClanInfoNode;
class MemberControlPanel;
class MessageBoxPopup;

// The clan screen behind the town map's clan building: one main view at a time (the faction
// map, the own clan's members, the clan leaderboard, the clan search, another clan's members or
// the war log), the card of the clan in view at its right, a row of buttons at its bottom, and
// the chat strip. It sends the clan requests and applies their replies to GDClanSystem, and
// follows the clan's socket messages (members joining, leaving, roles, war dates, donations).
class GDClanScene : public LayerExGlobalChat {
  public:
    enum GDClanSceneState : int {
        factionMap = 0,
        myClan = 1,
        leaderboard = 2,
        search = 3,
        publicClan = 4,
        warLog = 5,
    };
    enum GDRewardType : int { warReward = 0, factionReward = 1, noReward = 2 };
    // What warPhaseMark holds: no war seen, the war running, the cooldown after it.
    enum WarPhaseMark : int { noWarMark = 0, warMark = 2, cooldownMark = 3 };

    static constexpr int kClanSwitchConfig = 62;
    static constexpr int kSocketTextSwitchConfig = 85;
    static constexpr int kWarMinMembersConfig = 130;
    static constexpr const char* kTimerKey = "gdClan_Scene_update_scene";
    static constexpr const char* kDonateCompleteKey = "DONATE_COMPLETE_POPUP";
    static constexpr const char* kMusic = "music/NU_GDClan.mp3";
    static constexpr const char* kPreparationMusic = "music/NU_GDClanPre.mp3";
    static constexpr int kControlPanelTag = 100;
    static constexpr int kControlPanelZOrder = 120;
    static constexpr int kViewZOrder = 10;
    static constexpr int kHintStep = 42;
    static constexpr int kHintPosition = 1;
    // Names of the main view that back from an overlay returns to.
    static constexpr const char* kMyClanName = "myClan";
    static constexpr const char* kLeaderboardName = "leaderboard";
    static constexpr const char* kSearchName = "search";

    static constexpr const char* kDetailApi = "gdclan_detail";
    static constexpr const char* kMapInfoApi = "gdclan_mapinfo";
    static constexpr const char* kLeaderboardApi = "gdclan_leaderboard_score";
    static constexpr const char* kSearchApi = "gdclan_search";
    static constexpr const char* kJoinApi = "gdclan_join";
    static constexpr const char* kLeaveApi = "gdclan_leave";
    static constexpr const char* kWarApi = "gdclan_war";
    static constexpr const char* kQueueCancelApi = "gdclan_queue_cancel";
    static constexpr const char* kWarMapApi = "gdclan_war_map";
    static constexpr const char* kWarLogApi = "gdclan_war_log";
    static constexpr const char* kWarRewardApi = "gdclan_war_claim_reward";
    static constexpr const char* kFactionRewardApi = "gdclan_faction_claim_reward";
    static constexpr const char* kRejectApi = "gdclan_reject";
    static constexpr const char* kChangeRoleApi = "gdclan_changerole";

    // A new scene holding the screen; null when the clan feature is off.
    static engine::Scene* createScene();
    static GDClanScene* create(bool publicMode, std::function<void()> callback);

    // States 0, 1 and 4 show the clan card.
    static bool isInfoNodeState(GDClanSceneState state);
    // The card's GDClanInfoNodeState for a screen state; 3 (no card) for the rest.
    static int getInfoNodeState(GDClanSceneState state);

    // Switches to the state and rebuilds its view, buttons and card; false when the main view
    // cannot be made.
    bool updateScene(GDClanSceneState state);
    bool updateSceneByCurrentState() { return updateScene(_state); }
    bool updateClanMap();
    void updateUIButtons();
    void updateClanInfo();
    bool createMyClanPublicView();
    bool createClanPublicView();
    bool createClanLeaderboard(const rapidjson::Value& data);
    bool createClanSearch(const rapidjson::Value& data);
    bool createClanWarLog(const rapidjson::Value& data);

    // The clan card's buttons: the action is the button's tag.
    void callbackManager(int action, int64_t clanId);
    // The bottom buttons and the member control panel's outer area.
    void uiButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void userCallback(int64_t playerId, const std::string& name);
    void clanPublicViewCallback(int64_t clanId);
    void createControlPanelCallback(const engine::Vec2& position, int64_t memberId,
                                    GDClanUserRole memberRole);
    void controlPanelCallback(int action);
    // Closes the member control panel; true when one was open.
    bool closeControllPanel();

    // Requests.
    // Clan id 0 asks for the own clan; nothing is sent for an id below 1.
    void sendClanDetail(int64_t clanId, GDClanDataFlag flag);
    void sendClanMapInfo();
    void sendClanLeaderboard();
    void sendClanSearch(const std::string& text);
    // Asks to cancel a pending request instead while one is pending.
    void sendJoinClanRequest(int64_t clanId);
    void sendLeaveClanRequest();
    // Asks to leave the war queue instead while the clan waits in it.
    void sendWarRequest();
    void leaveQueue();
    void sendWarMap();
    void sendClanWarLog();
    void sendClaimClanReward(GDRewardType type);
    // The member control panel's action on its member: 4 removes, 1 to 3 set role action - 1.
    void adminTask(int action);
    void leaveClanPopup(int64_t clanId);
    void cancelPending();
    void closeMessageBoxPopUp();
    // Opens the chest of the claimed reward; false when nothing was claimable.
    bool createChestPopup(const rapidjson::Value& reply);

    // Socket messages.
    bool setWarDates(const rapidjson::Value& message);
    void joinAcceptOnSocket(const rapidjson::Value& message);
    void whoRejectOrKickedClan(const rapidjson::Value& message, SocketEventType type);
    void whoJoinedClan(const rapidjson::Value& message);
    void donateOnSocket(const rapidjson::Value& message);
    void showChangeRoleNotification(const rapidjson::Value& message);

    // The faction map's period ended: map info is asked for once per period.
    void onFactionPeriodEnd();
    // The war phase mark and the card's cooldown, every second.
    void oneSecondUpdate(float dt);
    // The donated-cards popup of the player's finished request; true when it was shown.
    bool showDonatePopup();

    void updateOnClanJoinGlobalChatPopup() override;
    void updateBySocketEvent(SocketEventType type, const rapidjson::Value& message) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    // The back key and the close action: the control panel, the chat, the overlay, the state.
    void popThis() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    GDClanSceneState getState() const { return _state; }
    engine::Sprite* getBackground() const { return _background; }
    engine::Node* getMainView() const { return _mainView; }
    engine::Node* getOverlayView() const { return _overlayView; }
    GDClanInfoNode* getInfoNode() const { return _infoNode; }
    engine::Node* getButtonRow() const { return _buttonRow; }
    MemberControlPanel* getControlPanel() const { return _controlPanel; }
    int getWarPhaseMark() const { return _warPhaseMark; }
    int64_t getSceneClanId() const { return _sceneClanId; }
    MessageBoxPopup* getMessageBox() const { return _messageBox.get(); }

    const char* getTypeName() const override { return "GDClanScene"; }

  protected:
    void onEnter() override;
    void onExit() override;

  private:
    GDClanScene() = default;
    bool init(bool publicMode, std::function<void()> callback);
    // Puts a view on the background and, beside the card, slides it left.
    void placeView(engine::Node* view, bool slide);
    void replaceMainView(engine::Node* view);
    void replaceOverlayView(engine::Node* view);
    // A confirmation "ARE_YOU_SURE" box with the text, its second button running the action.
    void confirm(const char* textKey, void (GDClanScene::*action)());
    // A text of a socket message, shown only while switch 85 is on.
    static void showSocketText(const std::string& text);
    static bool hasClan();

    GDClanSceneState _state = factionMap;
    engine::Sprite* _background = nullptr;        // child
    engine::Node* _mainView = nullptr;            // child of the background
    engine::Node* _overlayView = nullptr;         // child of the background
    GDClanInfoNode* _infoNode = nullptr;          // child of the background
    engine::Node* _buttonRow = nullptr;           // child of the background
    MemberControlPanel* _controlPanel = nullptr;  // child
    engine::RefPtr<MessageBoxPopup> _messageBox;
    int64_t _memberId = -1;
    int64_t _leaveClanId = -1;
    GDClanDataFlag _detailFlag = GDClanDataFlag::none;
    int64_t _sceneClanId = -1;
    int _warPhaseMark = noWarMark;
    // The faction period whose end map info was asked for.
    int64_t _endedFactionTime = -1;
    GDRewardType _rewardType = noReward;
    bool _publicMode = false;
    std::function<void()> _callback;
};

}  // namespace Galdora
