#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/ui/bars.h"
#include "game/core/screens/layer_extension.h"
#include "game/fight/ending/fight_ending_reply.h"
#include "game/fight/rules/game_type.h"

namespace Galdora {

class RoosterData;
class gdLabel;

// The win or lose screen over a fight once its commit reply is in: applies the reply to the
// wallet, league, player and rooster levels, chests, piggy bank and campaign, and shows the
// banner, the rooster's portrait, the rewards row, the experience bar (with the level-up run)
// and, after an arena fight, the add-friend button. A tap leaves the fight (its scene is
// popped), shows a pending rooster level-up first, or moves on to a chest opening.
class GameEndingPopup : public LayerExtension {
  public:
    static constexpr const char* kRewardsRowName = "rewards_row";
    static constexpr const char* kGoldIconName = "goldLogo";
    static constexpr const char* kChestIconName = "chestLogo";
    static constexpr const char* kThirdIconName = "resultLogo";
    static constexpr const char* kObjectiveName = "objective";
    static constexpr const char* kXpBarName = "xp_bar";
    static constexpr const char* kLevelLabelName = "level_label";
    static constexpr const char* kAddFriendName = "add_friend";
    static constexpr const char* kTutorialMarkerName = "tutorial_marker";
    static constexpr int kTutorialRewardsStep = 15;
    static constexpr int kTutorialChestStep = 16;

    // The reply is read whole first: none (and nothing applied) when it does not read. The
    // online fight passes the local team's two roosters (not owned; they outlive the popup's
    // building), which it shows side by side with a level and experience bar each; every other
    // fight shows the player's rooster.
    static GameEndingPopup* create(const rapidjson::Value& data, bool win, GameType gameType,
                                   const std::vector<RoosterData*>& onlineTeam = {});

    // Raid fights: the tap count, or the failure line, on the rewards row. True and nothing
    // else for other fights; false without a rewards row.
    bool setRaidInfo(bool success, int tapCount);
    void sendAddFriend(int64_t id);
    // The tutorial's close callback of steps 15 and 16.
    void tutorialCallback(int step, const std::vector<engine::Node*>& nodes);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // Pops the fight scene, only while tapping is allowed.
    void popThis() override;
    void onEnter() override;
    void onExit() override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;

    bool getWin() const { return _win; }
    GameType getGameType() const { return _gameType; }
    const FightEndingReply& getReply() const { return _reply; }
    bool getHasRewards() const { return _hasRewards; }
    bool getLevelUpPending() const { return _levelUpPending; }
    bool getTapAllowed() const { return _tapAllowed; }
    engine::Node* getRewardsRow() const { return _rewardsRow; }
    engine::ui::LoadingBar* getXpBar() const { return _xpBar; }
    // One bar per rooster shown: two for the online fight.
    const std::vector<engine::ui::LoadingBar*>& getXpBars() const { return _xpBars; }

    const char* getTypeName() const override { return "GameEndingPopup"; }

  private:
    GameEndingPopup() = default;
    bool init(const rapidjson::Value& data, bool win, GameType gameType,
              const std::vector<RoosterData*>& onlineTeam);
    // Applies the read reply to the systems, in the order the systems expect.
    void applyReply(const rapidjson::Value& data);
    void createEndingBackground();
    void createRewardsRow();
    // One icon of the row with its number to its right; empty text shows none.
    engine::Node* addRewardIcon(const char* frame, const char* name, const std::string& text);
    void placeRewardIcons();
    void showObjective();
    void createXpBar();
    // The online team's bars: each rooster's own level and experience, at a smaller scale.
    void createOnlineXpBars();
    // One bar under its cover with the level field to its left; null without the pictures.
    engine::ui::LoadingBar* addXpBar(const engine::Vec2& position, int level, float percent,
                                     const engine::Vec2& scale);
    void setRoosterHead(const engine::Vec2& position, RoosterData* rooster);
    void createAddFriendButton();
    void addFeatherSnow();
    void addLevelCallback();
    // The rooster the portrait and the level show: the player's fight copy in a dungeon.
    RoosterData* endingRooster() const;

    FightEndingReply _reply;
    bool _win = false;
    GameType _gameType = GameType::Arena;
    // The reply as it came, for the screens a tap opens.
    rapidjson::Document _kept;
    bool _chestWon = false;
    bool _slotsFullBefore = false;
    bool _hasRewards = false;
    bool _levelUpPending = false;
    bool _tapAllowed = true;
    int _oldLevel = 0;
    int _oldXp = 0;
    // The online fight's local team, not owned.
    std::vector<RoosterData*> _onlineTeam;

    // Children, or null.
    engine::Node* _background = nullptr;
    engine::Node* _rewardsRow = nullptr;
    std::vector<engine::Node*> _rewardIcons;
    engine::ui::LoadingBar* _xpBar = nullptr;
    std::vector<engine::ui::LoadingBar*> _xpBars;
    gdLabel* _levelLabel = nullptr;
};

}  // namespace Galdora
