/*
 * Declares a layer that plays two roles at once: a global chat screen, through its first base, and
 * the host that clan panels and the war screen call back, through its second. Data enters by
 * server replies and socket events, and the result is kept in one clan record that the screen's
 * parts can draw on. Callers outside get the layer through the static factories, since the
 * constructor and init are private. The interface methods let a panel report a change without
 * knowing this class.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "engine/media/skeleton_animation.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/bars.h"
#include "engine/ui/button.h"
#include "game/core/data/custom_socket_event.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/layout_panel.h"
#include "game/legacy_clans/clan_details.h"
#include "game/legacy_clans/i_clan_war_home.h"
#include "game/social/layer_ex_global_chat.h"

namespace Galdora {

// Only pointers to these types appear below, so forward declarations are enough here; code that
// creates them or calls into them needs their full headers.
class ClanWar;
class RoosterSkeleton;
class MessageBoxPopup;

// The older clan home: the clan house with the player's rooster in it, slide-in panels for the
// war button, the clan header, joining or searching, founding or the clan's information, and the
// leaderboard, with the common chat panel at the bottom; it keeps the player's clan record fresh
// through the server and the socket, starts and follows the search for a clan war and lays the
// war screen over itself during a war.
class Clan : public LayerExGlobalChat, public IClanWarHome {
  public:
    static constexpr int kSwitchConfig = 62;
    static constexpr int kSnowConfig = 73;
    static constexpr int kWarMembersConfig = 130;
    static constexpr const char* kInfoApi = "clan_info";
    static constexpr const char* kMyClanApi = "clan_myclan";
    static constexpr const char* kWarApi = "clan_war";
    static constexpr const char* kLeaveQueueApi = "clan_leaveQueue";
    static constexpr const char* kMusic = "music/NU_Clan.mp3";
    static constexpr const char* kTutorialKey = "TutClan";
    static constexpr const char* kLastMessageKey = "LastClanMessageEpoch";
    static constexpr const char* kWarFrame = "BUTTONS_Fight.png";
    static constexpr const char* kHeaderFrame = "CLAN_Header.png";
    static constexpr const char* kSideFrame = "CLAN_JoinButtonBG.png";
    static constexpr const char* kSideButtonFrame = "CLAN_ActiveButton.png";
    static constexpr const char* kLeagueFrame = "CLAN_LeagueButton.png";
    static constexpr const char* kQuestFrame = "CLAN_QuestButton.png";
    static constexpr const char* kBadgeFrame = "PS_NotificationCountSlot.png";
    static constexpr const char* kSpinnerFrame = "CLAN_WarButtonSearching.png";
    static constexpr const char* kFlashFrame = "PVP_Flash.png";
    static constexpr int kSpinnerTag = 79;
    // The values double as indices into kPanelNames, so they must stay contiguous from 0 and in
    // the same order as the names: kLeaguePanel is 4 and picks "clan_league_panel". A new panel
    // needs an entry in both places.
    enum PanelTag : int {
        kWarPanel = 0, kHeaderPanel = 1, kLeftPanel = 2, kRightPanel = 3, kLeaguePanel = 4
    };
    // The slide panels' node names, by tag.
    static constexpr const char* kPanelNames[] = {"clan_war_panel", "clan_header_panel",
                                                  "clan_left_panel", "clan_right_panel",
                                                  "clan_league_panel"};
    // Unlike PanelTag, these values start at 1 and index no array.
    enum ButtonTag : int { kJoin = 1, kCreate = 2, kSearch = 3, kInfo = 4 };

    // A scene with the home; null when it can't be built (the older clans switched off).
    static engine::Scene* createScene(const engine::Vec2& roosterPosition);
    static Clan* create(const engine::Vec2& roosterPosition);

    // IClanHome
    bool joinClan(int64_t clanId, int64_t roosterId, ClanDetails::RoosterRole role) override;
    void leaveClan() override;
    void setJoinState(ClanDetails::RoosterJoinState state) override;
    // ClanCreatePanel calls this right after it has deducted the founding cost and before it calls
    // joinClan, so the gold amount has already changed by then.
    void updateTopBarUI() override;
    void fetchMyClan() override;
    // ClanCreatePanel pushes its confirmation box onto the layer returned here, so the box lies
    // over the whole home and not just inside the panel.
    LayerExtension* getHomeScreen() override { return this; }
    // IClanWarHome
    void sendWarButton(int type) override;
    bool closeChatPanel() override;
    void changeBackgroundWithFlash(ClanBackgroundType type) override;
    void backFromClanWar(bool flash) override;

    void fetchClanDesc(int64_t clanId);
    void updateMyClanDetails();
    void setClanButtons();
    void clanButtonsCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void warButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void leagueButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void createClanWar();
    void backToClanTimeEnd();

    // LayerExGlobalChat
    void updateBySocketEvent(SocketEventType type, const rapidjson::Value& message) override;
    // Joining a clan from the chat changes nothing here: the older clan is not the chat's.
    void updateOnClanJoinGlobalChatPopup() override {}

    // Returns a reference to the layer's own record, not a copy: the contents can change under the
    // caller, and the reference must not outlive the layer.
    const ClanDetails& getDetails() const { return _details; }
    engine::ui::Button* getWarButton() const { return _warButton; }
    gdLabel* getWarLabel() const { return _warLabel; }
    engine::ui::Button* getLeftButton() const { return _leftButton; }
    engine::ui::Button* getRightButton() const { return _rightButton; }
    LayoutPanel* getPanel(PanelTag tag) const;
    // Null as long as no war screen has been set, so check it before use.
    ClanWar* getClanWar() const { return _clanWar; }
    engine::Sprite* getBackground() const { return _background; }
    bool isReady() const { return _ready; }

    void popThis() override;
    void onEnter() override;
    // The spelling of this name has to match the base class; with override, a rename made only
    // here does not compile.
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "Clan"; }

  private:
    // Private, so that outside code can't hold a layer whose init has not been run.
    Clan() = default;
    bool init(const engine::Vec2& roosterPosition);
    bool buildHouse(const engine::Vec2& roosterPosition);
    bool buildWarPanel(float labelSize);
    bool buildHeaderPanel();
    bool buildSidePanels();
    bool buildLeaguePanel();
    void showTutorial();
    void setRooster();
    void sendBeginWar();
    void sendLeaveQueue();
    void showLeaveQueueBox();
    void setSpinner(bool on);
    void slideWarPanel(bool in);
    void leaveClanPart2();
    void setXpBarVisible(bool visible);
    bool hasClan() const;

    ClanDetails _details;
    // The pointers from here on start as null, so a getter called before its part is built returns
    // null. They are raw pointers and keep nothing alive by themselves.
    engine::SkeletonAnimation* _house = nullptr;
    engine::Node* _roosterAnchor = nullptr;
    RoosterSkeleton* _rooster = nullptr;
    engine::Sprite* _background = nullptr;
    engine::Sprite* _flash = nullptr;
    // Holds plain pointers, so clearing the vector neither detaches nor frees the nodes; that has
    // to be done for each node first.
    std::vector<engine::Node*> _particles;  // of the current background
    LayoutPanel* _warPanel = nullptr;
    LayoutPanel* _headerPanel = nullptr;
    LayoutPanel* _leftPanel = nullptr;
    LayoutPanel* _rightPanel = nullptr;
    LayoutPanel* _leaguePanel = nullptr;
    engine::ui::Button* _warButton = nullptr;
    gdLabel* _warLabel = nullptr;
    engine::ui::Button* _leftButton = nullptr;
    engine::ui::Button* _rightButton = nullptr;
    gdLabel* _leftLabel = nullptr;
    gdLabel* _rightLabel = nullptr;
    engine::Sprite* _header = nullptr;
    engine::ui::ProgressTimer* _scoreBar = nullptr;
    gdLabel* _scoreLabel = nullptr;
    ClanWar* _clanWar = nullptr;
    MessageBoxPopup* _messageBox = nullptr;
    // Starts true, so isReady() answers true for a new layer even before init has run.
    bool _ready = true;
    bool _ownClanInfo = false;
    bool _firstEntry = true;
};

}  // namespace Galdora
