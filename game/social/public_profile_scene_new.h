#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/menu.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/gd_label.h"
#include "game/fight/rules/game_type.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

class RoosterSkeleton;
class RoosterStatNode;

// Another player's profile, pushed as a popup by the friends list, the chat, the leaderboards
// and the clan screens: the player's name and crowns and their roosters one at a time (level,
// stats, skeleton), and a friend request. It fetches the player's roosters when built and draws
// nothing until they arrive; a failed fetch closes it.
class PublicProfileSceneNew : public LayerExtension {
  public:
    static constexpr const char* kProfileApi = "user_roostersibling";
    static constexpr const char* kAddFriendApi = "addFriend_request";
    static constexpr const char* kFriendRequestSentKey = "FRIEND_REQUEST_SENT";
    static constexpr const char* kOpenSound = "NewUI/NU_OpenInfoRoosterClanSFX";

    // Null when the base screen cannot be built. The player's name is the caller's; the shown
    // one comes with the roosters.
    static PublicProfileSceneNew* create(GameType gameType, int64_t playerId,
                                         const std::string& playerName);

    // The arrows: the next or previous rooster, wrapping around.
    void showNextRooster();
    void showPreviousRooster();
    // The add-friend button: a friend request while a rooster is shown.
    void addFriendCallback();

    GameType getGameType() const { return _gameType; }
    int64_t getPlayerId() const { return _playerId; }
    int getRoosterCount() const { return static_cast<int>(_roosters.size()); }
    // The shown rooster's index; one out of range reads as 0.
    int getShownIndex();
    RoosterSkeleton* getSkeleton() const { return _skeleton; }
    RoosterStatNode* getStatNode() const { return _statNode; }
    gdLabel* getCounterLabel() const { return _counter; }
    gdLabel* getLevelLabel() const { return _level; }
    gdLabel* getPlayerNameLabel() const { return _playerName; }
    engine::Sprite* getMaxLevelIcon() const { return _maxLevelIcon; }
    engine::ui::Menu* getArrowMenu() const { return _arrows; }
    engine::ui::MenuItem* getAddFriendItem() const { return _addFriend; }
    engine::ui::MenuItem* getFightItem() const { return _fight; }

    void onEnter() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "PublicProfileSceneNew"; }

  private:
    PublicProfileSceneNew() = default;
    bool init(GameType gameType, int64_t playerId, const std::string& playerName);
    // The frame, buttons, texts and roosters of the fetched profile.
    void buildProfile(const rapidjson::Value& data);
    void drawRooster();
    void refreshTexts();
    void showRooster(int step);

    GameType _gameType = GameType::Leaderboard;
    int64_t _playerId = 0;
    std::string _givenName;
    // The action points a fight of this kind would cost; kept, not shown.
    int _apCost = 0;
    std::vector<std::unique_ptr<RoosterData>> _roosters;
    int _shownIndex = 0;
    // Children of the background, or null.
    engine::Sprite* _background = nullptr;
    RoosterSkeleton* _skeleton = nullptr;
    RoosterStatNode* _statNode = nullptr;
    gdLabel* _level = nullptr;
    gdLabel* _roosterName = nullptr;
    gdLabel* _playerName = nullptr;
    gdLabel* _counter = nullptr;
    engine::Sprite* _maxLevelIcon = nullptr;
    engine::ui::Menu* _arrows = nullptr;
    engine::ui::MenuItem* _fight = nullptr;
    engine::ui::MenuItem* _addFriend = nullptr;
};

}  // namespace Galdora
