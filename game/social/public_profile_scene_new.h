#pragma once

#include <rapidjson/fwd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/menu.h"
#include "game/core/services/gd_label.h"
#include "game/fight/rules/game_type.h"
#include "game/social/public_profile_base.h"

namespace Galdora {

class RoosterStatNode;

// Another player's profile, pushed as a popup by the friends list, the chat, the leaderboards
// and the clan screens: the player's name and crowns and their roosters one at a time (level,
// stats, skeleton), and a friend request. It fetches the player's roosters when built and draws
// nothing until they arrive; a failed fetch closes it.
class PublicProfileSceneNew : public PublicProfileBase {
  public:
    static constexpr const char* kProfileApi = "user_roostersibling";
    static constexpr const char* kAddFriendApi = "addFriend_request";
    static constexpr const char* kFriendRequestSentKey = "FRIEND_REQUEST_SENT";
    static constexpr const char* kOpenSound = "NewUI/NU_OpenInfoRoosterClanSFX";

    // Null when the base screen cannot be built. The player's name is the caller's; the shown
    // one comes with the roosters.
    static PublicProfileSceneNew* create(GameType gameType, int64_t playerId,
                                         const std::string& playerName);

    // The add-friend button: a friend request while a rooster is shown.
    void addFriendCallback();

    GameType getGameType() const { return _gameType; }
    int64_t getPlayerId() const { return _playerId; }
    RoosterStatNode* getStatNode() const { return _statNode; }
    gdLabel* getCounterLabel() const { return _counter; }
    gdLabel* getLevelLabel() const { return _level; }
    gdLabel* getPlayerNameLabel() const { return _playerName; }
    engine::Sprite* getMaxLevelIcon() const { return _maxLevelIcon; }
    engine::ui::MenuItem* getAddFriendItem() const { return _addFriend; }
    engine::ui::MenuItem* getFightItem() const { return _fight; }

    void onEnter() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "PublicProfileSceneNew"; }

  private:
    PublicProfileSceneNew();
    bool init(GameType gameType, int64_t playerId, const std::string& playerName);
    // The frame, buttons, texts and roosters of the fetched profile.
    void buildProfile(const rapidjson::Value& data);
    void refreshTexts() override;

    GameType _gameType = GameType::Leaderboard;
    int64_t _playerId = 0;
    std::string _givenName;
    // The action points a fight of this kind would cost; kept, not shown.
    int _apCost = 0;
    // Children of the background, or null.
    RoosterStatNode* _statNode = nullptr;
    gdLabel* _level = nullptr;
    gdLabel* _roosterName = nullptr;
    gdLabel* _playerName = nullptr;
    gdLabel* _counter = nullptr;
    engine::Sprite* _maxLevelIcon = nullptr;
    engine::ui::MenuItem* _fight = nullptr;
    engine::ui::MenuItem* _addFriend = nullptr;
};

}  // namespace Galdora
