#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/media/skeleton_animation.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/world/tournaments/tournament_data.h"

namespace Galdora {

// The tournament hub: the list of tournaments, the detail panel of the selected one with its
// play button and countdown, the local clock with the day phase over an animated background,
// and the treasury and leaderboard buttons.
class TournamentScene : public LayerExtension {
  public:
    static constexpr const char* kListRequest = "tournament";
    static constexpr const char* kRegisterRequest = "tournament_register";
    static constexpr const char* kOneSecondKey = "tour_scene_one_sec_update";
    static constexpr const char* kCountdownKeyPrefix = "tour_cell_update_";
    static constexpr const char* kTutorialFlagPrefix = "TutTournament";
    static constexpr const char* kTutorialKey = "TUT_TOUR_FIRST";
    static constexpr const char* kMusic = "music/NU_Tournament.mp3";
    static constexpr const char* kMenuMusic = "music/menu.mp3";
    static constexpr const char* kStartNotification = "TOURNAMENT__START_NOTIF_ID_NAME";
    static constexpr const char* kRoundStartNotification = "TOURNAMENT_ROUND_START_NOTIF_ID_NAME";
    static constexpr const char* kRoundEndNotification = "TOURNAMENT_ROUND_END_NOTIF_ID_NAME";
    static constexpr const char* kGemIconName = "GEM_ICON";
    static constexpr int kTreasuryTournamentTab = 2;
    static constexpr int kLeagueTournamentTab = 2;
    // The start notification comes this long before the tournament starts.
    static constexpr int64_t kStartNotificationLead = 300;

    // The screen in a new scene; null when it cannot be built. The owner is kept, not used.
    static engine::Scene* createScene(engine::Node* owner);
    static TournamentScene* create(engine::Node* owner);

    // The day phase of a local hour: 1 from 4 to 12, 2 to 17, 3 to 20, 4 at night.
    static int dayPhase(int hour);

    // Nothing sends the list or registration requests in this build.
    void refreshData() {}
    void registerTournament(int) {}
    void registerTournamentConfirmed(int) {}

    // The clock and, when the phase changes, the icons and the background animation.
    void updateDayAndNight(int hour, int minute);
    void updateNotifications();
    void updatePanel();
    void tournamentCallback(int tournamentId);
    void slotCallback();
    void rewardsCallback();
    void leaderboardCallback();

    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;
    void refreshPopup() override;
    void popThis() override;
    void onEnter() override;

    const std::map<int, TournamentData>& getTournaments() const { return _tournaments; }
    int getSelectedId() const { return _selectedId; }
    int getDayPhase() const { return _dayPhase; }
    // The time the countdown runs to in the selected tournament's state; 0 for none.
    int64_t countdownTarget() const;
    const std::vector<engine::ui::Button*>& getSlots() const { return _slots; }
    engine::Node* getPanel() const { return _panel; }
    engine::ui::Button* getPlayButton() const { return _playButton; }
    gdLabel* getPlayLabel() const { return _playLabel; }
    engine::Node* getTimeBox() const { return _timeBox; }
    gdLabel* getTimeLabel() const { return _timeLabel; }
    gdLabel* getClockLabel() const { return _clockLabel; }
    engine::Node* getBadge() const { return _badge; }
    engine::Sprite* getDayIcon() const { return _dayIcon; }
    engine::Sprite* getNightIcon() const { return _nightIcon; }

    const char* getTypeName() const override { return "TournamentScene"; }

  private:
    TournamentScene() = default;
    bool init(engine::Node* owner);
    bool buildLayout();
    bool buildPanel();
    void oneSecondUpdate();
    void restartTimers();
    void fillListView();
    void updateCountdown();
    void readList(const rapidjson::Value& data);
    void onRegistered();
    const TournamentData* selected() const;

    std::map<int, TournamentData> _tournaments;
    int _selectedId = -1;
    int _dayPhase = -1;
    engine::Node* _owner = nullptr;

    std::vector<engine::ui::Button*> _slots;
    engine::Node* _background = nullptr;
    engine::SkeletonAnimation* _backgroundAnimation = nullptr;
    engine::ui::ListView* _list = nullptr;
    gdLabel* _clockLabel = nullptr;
    engine::Sprite* _dayIcon = nullptr;
    engine::Sprite* _nightIcon = nullptr;
    engine::Node* _badge = nullptr;
    gdLabel* _badgeLabel = nullptr;
    engine::Node* _panel = nullptr;
    gdLabel* _membersLabel = nullptr;
    gdLabel* _joinCostLabel = nullptr;
    gdLabel* _gemRewardLabel = nullptr;
    gdLabel* _goldRewardLabel = nullptr;
    engine::ui::Button* _playButton = nullptr;
    gdLabel* _playLabel = nullptr;
    engine::Node* _timeBox = nullptr;
    gdLabel* _timeLabel = nullptr;
};

}  // namespace Galdora
