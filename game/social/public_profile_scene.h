#pragma once

#include <rapidjson/fwd.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/menu.h"
#include "game/core/services/gd_label.h"
#include "game/fight/rules/game_type.h"
#include "game/social/public_profile_base.h"

namespace Galdora {

// The older profile of another player, built from a rooster list the caller already has: the
// roosters one at a time with their stats, and a fight against the shown rooster, a message
// and a friend request both addressed by that rooster.
class PublicProfileScene : public PublicProfileBase {
  public:
    static constexpr const char* kAddFriendApi = "user_addfriendrooster";
    static constexpr const char* kFriendAddedKey = "FRIEND_ADDED_NOTIF";

    // Null when the base screen or its background cannot be built.
    static PublicProfileScene* create(const rapidjson::Value& roosters, GameType gameType,
                                      const std::string& playerName);

    // The actions on the shown rooster; none without one.
    void fightCallback();
    void messageCallback();
    void addFriendCallback();

    gdLabel* getCounterLabel() const { return _counter; }
    // Values then bonuses, in the order they are drawn: HP, agility, charisma, strength.
    const std::array<gdLabel*, 4>& getStatLabels() const { return _stats; }
    const std::array<gdLabel*, 4>& getBonusLabels() const { return _bonuses; }

    void onEnter() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "PublicProfileScene"; }

  private:
    PublicProfileScene();
    bool init(const rapidjson::Value& roosters, GameType gameType, const std::string& playerName);
    void buildMenu();
    void buildTexts(const std::string& playerName);
    void refreshTexts() override;

    GameType _gameType = GameType::Leaderboard;
    // The action points a fight of this kind would cost; kept, not shown.
    int _apCost = 0;
    // Children of the background, or null.
    std::array<gdLabel*, 4> _stats{};
    std::array<gdLabel*, 4> _bonuses{};
    gdLabel* _level = nullptr;
    gdLabel* _roosterName = nullptr;
    gdLabel* _counter = nullptr;
    engine::Sprite* _maxLevelIcon = nullptr;
};

}  // namespace Galdora
