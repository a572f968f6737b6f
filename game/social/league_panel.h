#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/ui/list_view.h"
#include "game/core/services/gd_label.h"
#include "game/core/ui/layout_panel.h"
#include "game/core/ui/popup_panel.h"
#include "game/social/leaderboard_list_data.h"

namespace Galdora {

// The left tab the panel was opened on: which family of leaderboards its two top tabs show.
enum LeagueLeftTab : int { LeftTabLeague = 0, LeftTabClan = 1, LeftTabTournament = 2 };

// The leaderboard shown.
enum LeagueTab : int {
    TabMyLeague = 0,
    TabTopRoosters = 1,
    TabClanEvents = 2,
    TabTopClans = 3,
    TabTournamentTopUsers = 4,
};

class LeagueInfoPanel;

// The leaderboards popup: the player's league with its banner, the top roosters by crowns, the
// clan event and top clan boards with the reward side bar, and the tournament board. One
// leaderboard request is pending at a time (the ready flag); rows are added one every second
// frame. The row, banner and side bar builders live in league_row_builders.cpp.
class LeaguePanel : public PopupPanel {
  public:
    // Feature switches: the panel, then one per left tab.
    static constexpr int kPanelSwitch = 48;
    static constexpr int kLeagueSwitch = 49;
    static constexpr int kClanSwitch = 50;
    static constexpr int kTournamentSwitch = 51;
    static constexpr const char* kLeagueApi = "game_league_leaderboard";
    static constexpr const char* kCrownApi = "game_crown_leaderboard";
    static constexpr const char* kClanScoreApi = "clan_leaderboard_score";
    static constexpr const char* kClanTopApi = "clan_top";
    static constexpr const char* kClanFightApi = "clan_leaderboard_fight";
    static constexpr const char* kTournamentApi = "tournament_leaderboard";
    static constexpr const char* kClanEventApi = "clan_event";
    static constexpr const char* kClanInfoApi = "clan_info";
    static constexpr const char* kTimerKey = "league_panel_one_sec_update";
    static constexpr const char* kEnterSound = "NewUI/NU_LeagueButton";
    static constexpr const char* kUnranked = "UN_LEAGUE";
    // The slide-in side bar of the clan event board, closed off the screen's right edge.
    static constexpr const char* kFlagBarName = "LeagueFlagSideBar";
    static constexpr int kBannerTag = 77;
    static constexpr int kBannerInfoTag = 1;
    static constexpr int kClanInfoButtonTag = 2;
    // The standing of a clan that is not on the board.
    static constexpr int kNoStanding = 101;

    // Null when a switch of the panel or the left tab is off or a picture is missing.
    static LeaguePanel* create(LeagueLeftTab leftTab);

    void tabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void leftTabCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void closeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) override;
    // Only the banner's button (tag 1) opens the league information.
    void infoButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void profileCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void clanInfoCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // Ignored for the current tab and while a request is pending.
    void changeTab(LeagueTab tab);
    // False when the left tab's switch is off.
    bool changeLeftTab(LeagueLeftTab leftTab);
    // Empties the list and the queues and sends the tab's request.
    void updateList(LeagueTab tab);
    // Reloads the current tab.
    void refreshData();
    void setLeftTabsVisible(bool visible);
    void closeFlagLayout();
    // The information card's close: removes it and closes the panel.
    void closeFromLeagueInfo();
    void layerExtensionPopThis() { PopupPanel::popThis(); }

    void fetchMyLeague();
    void fetchLeaderboard();
    void fetchClanLeaderboardScore();
    void fetchClanLeaderboard(bool topClans);
    void fetchTopUsersLeaderboard();
    // "clan_event" of the player's older clan; false when not sent.
    bool sendClanEventRequest();
    void fetchClanInfo(int64_t clanId);
    void fetchUserRoosters(int) {}

    // Rows, banner and side bar (league_row_builders.cpp). False when a picture is missing.
    bool addChildToList(const UserListData& row);
    bool addChildToList(const ClanListData& row);
    bool addChildToList(const TournamentLeaderboardListData& row);
    bool setBannerDetails();
    bool setClanFlagDetails(int standing);
    // The badge frame of a rank on the clan event board.
    std::string getRewardBadgeByRank(int rank) const;
    void setCurrentClanRewardStanding(int standing);
    int getCurrentRewardStanding(int rank) const;
    // The badges of the ranges below the standing's, for the side bar's list.
    void getClanPreviousRewardBadges(int standing, std::vector<std::string>& badges);

    void popThis() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void oneSecondUpdate();

    LeagueLeftTab getLeftTab() const { return _leftTab; }
    LeagueTab getCurrentTab() const { return _currentTab; }
    bool isReady() const { return _ready; }
    bool isCountdownRunning() const { return _countdownRunning; }
    int64_t getDeadline() const { return _deadline; }
    int getClanStanding() const { return _clanStanding; }
    int getRewardIndex() const { return _rewardIndex; }
    int getClanEventSeconds() const { return _clanEventSeconds; }
    const std::vector<ClanReward>& getRewards() const { return _rewards; }
    void setRewards(std::vector<ClanReward> rewards) { _rewards = std::move(rewards); }
    engine::ui::ListView* getListView() const { return _listView; }
    engine::Node* getBanner() const;
    gdLabel* getCountdownLabel() const { return _countdownLabel; }
    engine::Node* getClanClock() const { return _clanClock; }
    gdLabel* getClanClockLabel() const { return _clanClockLabel; }
    engine::ui::Button* getInfoButton() const { return _infoButton; }
    LayoutPanel* getFlagLayout() const { return _flagLayout; }
    engine::ui::Widget* getTopTab(int index) const { return _topTabs[index]; }
    gdLabel* getTitle() const { return _title; }

    const char* getTypeName() const override { return "LeaguePanel"; }

  private:
    LeaguePanel() = default;
    bool init(LeagueLeftTab leftTab);
    bool buildLight();
    bool buildTabs();
    bool buildFlagBar();
    bool buildClanClock();
    // Sends the tab's leaderboard request while ready; the league requests need a rooster.
    bool sendBoardRequest(const char* apiName, bool withToken, bool needsRooster);
    void showBannerPair(LeagueLeftTab leftTab);
    void slideBody(float offset);
    void stopCountdown() { _countdownRunning = false; }
    void readLeague(const rapidjson::Value& reply);
    void readClanScore(const rapidjson::Value& reply);
    void showEmptyIf(bool empty);
    void restoreAfterCrowns();

    LeagueLeftTab _leftTab = LeftTabLeague;
    LeagueTab _currentTab = TabTopRoosters;
    bool _ready = true;
    bool _canPop = true;
    std::deque<UserListData> _userRows;
    std::deque<ClanListData> _clanRows;
    std::deque<TournamentLeaderboardListData> _tournamentRows;
    float _rowTimer = 0;
    std::vector<ClanReward> _rewards;
    int _clanStanding = kNoStanding;
    int _rewardIndex = 0;
    int _clanEventSeconds = 0;
    int64_t _deadline = 0;
    bool _countdownRunning = false;

    engine::Sprite* _light = nullptr;  // child of the frame
    // League, clan and tournament banner pairs on the light.
    engine::Sprite* _bannerPairs[3][2] = {};
    gdLabel* _title = nullptr;
    engine::ui::Widget* _topTabs[2] = {};
    engine::ui::ListView* _listView = nullptr;
    LayoutPanel* _flagLayout = nullptr;  // child of the panel
    engine::Sprite* _flagBar = nullptr;  // in the flag layout
    engine::ui::Button* _infoButton = nullptr;
    engine::Sprite* _clanClock = nullptr;
    gdLabel* _clanClockLabel = nullptr;
    gdLabel* _countdownLabel = nullptr;  // on the banner
    // The panel builds no left-tab buttons; the slots stay empty and are skipped.
    engine::ui::Button* _leftTabButtons[3] = {};
};

}  // namespace Galdora
