#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "game/core/screens/layer_extension.h"
#include "game/fight/rules/fight_action.h"
#include "game/fight/rules/fight_analytics.h"
#include "game/fight/rules/fight_commit_body.h"
#include "game/fight/rules/fight_rule_params.h"
#include "game/fight/rules/fight_side.h"
#include "game/fight/rules/game_type.h"

namespace engine {
class SkeletonAnimation;
class Sprite;
}  // namespace engine

namespace Galdora {

class FightHUD;
class RoosterSkeleton;
class RoosterShopItem;
class WeaponShopItem;
class gdLabel;

// The classic fight: the player's rooster (left) and the opponent (right) take turns, the phone
// simulates every action and at the end commits the result to the server and shows the ending
// popup with its reply. The actions come from the player through the action popups, from the
// pattern mini-game, or automatically, by the fight variety.
//
// The per-frame tick runs the state machine (State); skeleton completions and "impact" events
// drive it between frames. The base of the raid and the pattern-training fights, which override
// its virtual operations.
class FightScene : public LayerExtension {
  public:
    enum State : int {
        Start = 0,
        WaitingForStart = 1,
        ChooseAttacker = 2,
        AskAction = 3,
        WaitingForAction = 4,
        // 5 and 6: an attack is running (the classic fight uses 6; derived screens may use 5).
        AttackStarting = 5,
        AttackRunning = 6,
        Won = 7,
        Lost = 8,
        EndingShown = 9,
        Reviving = 10,
    };
    enum class FeedbackType : int { Perfect = 0, Good = 1, Bad = 2, Critical = 3 };

    static constexpr int kCommitRetryLimit = 5;
    static constexpr int kWaitingSpriteTag = 10;
    static constexpr int kCommitChildTag = 105;
    static constexpr int kActionPopupZOrder = 50;
    static constexpr int kFrontZOrder = 7;
    static constexpr int kBackZOrder = 5;
    static constexpr int kDimmingZOrder = 6;
    static constexpr int kEffectZOrder = 100;
    static constexpr float kSkeletonTimeScale = 1.2f;
    static constexpr float kFastTimeScale = 4.0f;
    static constexpr int kTutorialFightStep = 7;
    static constexpr int kRageTutorialStep = 8;
    // A localized text of the string table.
    static constexpr const char* kCommitFailedKey = "FIGHT_COMMIT_FAILED";

    // A new engine scene holding the fight of the begin reply; empty when the fight cannot be
    // made (missing fight roosters, background or HUD).
    static engine::Scene* createScene(GameType gameType, int64_t fightId);
    static FightScene* create(GameType gameType, int64_t fightId);

    // Initialisers, in their override order. The fight id form runs the game-type form first,
    // then fills the draw chances and cool-downs and wears the player's items by one use.
    virtual bool initWithFightId(GameType gameType, int64_t fightId);
    // A fight described by the server as a JSON array of steps, read by the screens that
    // replay them; here the steps are only kept.
    virtual bool initWithSteps(GameType gameType, const rapidjson::Value& steps);
    virtual bool initWithGameType(GameType gameType);

    // The attacker's action with its grades; acts only while an action is awaited.
    virtual void doAction(FightAction action, float attackGrade, float defenseGrade);
    // Skeleton completions: the track and the loop count.
    virtual void startAnimationFinishedCallback(int track, int loops);
    virtual void attackAnimationFinishedCallback(int track, int loops);
    virtual void endingAnimationFinishedCallback(int track, int loops);
    // One "impact" event of the attack with its number of hits (0 counts as 1).
    virtual void impactTime(int hits);
    virtual void updateDrawChances();
    // Rage for a side: held as pending rage, or shown on the HUD at once with showNow.
    virtual void addRageOrb(int amount, bool left, bool showNow);
    // The action taken when no popup gives one.
    virtual FightAction decideAttackingRoosterAction();
    virtual void showDamageLabel(const engine::Vec2& point, int value, bool critical);
    // True when the fight ended (won or lost); starts the ending and the commit.
    virtual bool checkFightFinished();
    // Closes the fight log and sends the commit of the game type (again on each retry).
    virtual void concludeFight();
    virtual RoosterData* getOpponent();

    // Places an action popup by the fight variety: on the camera node at z-order 50 with
    // variety 4, else pushed as an overlay. The action popups' openers call it.
    void placeActionPopup(LayerExtension* popup);

    // Play mode and speed (the HUD's buttons).
    void automaticFight();
    void manualFight();
    void normalSpeedFight();
    // Only in automatic play.
    void fastSpeedFight();
    void tutorialCallback();
    // The tutorial's close callback: restores time (step 8 gives the rage bar back first).
    void setTimeScaleToNormal(int step, const std::vector<engine::Node*>& nodes);

    // Rules the popups read.
    float decideAttackingRoosterAttackGrade() const;
    float decideAttackingRoosterDefenseGrade() const { return 1.0f; }
    DrawChanceHolder getAttackerDrawChance() const { return attacker().chances; }
    bool getActionIsAvailable(FightAction action) const;
    // The attacker's punch damage at grade 1, before critical hits and defence.
    int getPunchDamage() const;
    // The attacker's cool-downs, whichever side attacks.
    int getCurrentPlayerFirstWeaponCooldown() const { return attacker().firstWeapon.current; }
    int getCurrentPlayerSecondWeaponCooldown() const { return attacker().secondWeapon.current; }
    int getCurrentPlayerDefenseCooldown() const { return attacker().shield.current; }
    int getCurrentPlayerFirstWeaponMaxCooldown() const { return attacker().firstWeapon.maximum; }
    int getCurrentPlayerSecondWeaponMaxCooldown() const { return attacker().secondWeapon.maximum; }
    int getCurrentPlayerDefenseMaxCooldown() const { return attacker().shield.maximum; }
    // One rage orb for the side, shown at once (the tutorial popup).
    void addOrb(bool left);
    void decreasePlayerHp(int amount);
    void decreaseOpponentHp(int amount);
    void addStepToJson() {}

    // Presentation.
    void focusOnRooster(bool on);
    void unFocus();
    void showFeedback(FeedbackType type);
    void toggleGlow(bool on);
    void toggleGrayLayer(bool on);
    void addRageHitEffect(bool left, const engine::Vec2& point);

    // State that the popups and the derived screens read and write.
    int getState() const { return _state; }
    void setState(int state) { _state = state; }
    GameType getGameType() const { return _gameType; }
    int64_t getFightId() const { return _fightId; }
    int getFightVariety() const { return _fightVariety; }
    int getBackgroundNumber() const { return _backgroundNumber; }
    const std::string& getMusicPath() const { return _musicPath; }
    bool getLeftAttacks() const { return _leftAttacks; }
    FightSide& getLeftSide() { return _left; }
    FightSide& getRightSide() { return _right; }
    const FightSide& attacker() const { return _leftAttacks ? _left : _right; }
    const FightSide& defender() const { return _leftAttacks ? _right : _left; }
    RoosterData* getLeftRooster() const { return _leftRooster; }
    RoosterData* getRightRooster() const { return _rightRooster; }
    RoosterData* getAttackerRooster() const { return _leftAttacks ? _leftRooster : _rightRooster; }
    RoosterSkeleton* getSkeleton(bool left) const { return left ? _leftSkeleton : _rightSkeleton; }
    FightHUD* getHUD() const { return _hud; }
    engine::Node* getCameraNode() const { return _cameraNode; }
    engine::LayerColor* getDimmingLayer() const { return _dimmingLayer; }
    engine::SkeletonAnimation* getBackground() const { return _background; }
    engine::Sprite* getComboSprite() const { return _comboSprite; }
    FightAnalytics& getFightAnalytics() { return _analytics; }
    FightStatistics& getStatistics() { return _statistics; }
    const rapidjson::Document& getSteps() const { return _steps; }
    int getComboCount() const { return _comboCount; }
    int getTurnCount() const { return _turnCount; }
    int getActionDamage() const { return _actionDamage; }
    bool getActionCritical() const { return _critical; }
    bool getActionDodged() const { return _dodged; }
    FightAction getLastAction() const { return _lastAction; }
    // Cleared to let the same attacker act again.
    void setSwitchAttacker(bool on) { _switchAttacker = on; }
    bool getSwitchAttacker() const { return _switchAttacker; }
    bool getAutomatic() const { return _automatic; }
    bool getFastSpeed() const { return _fastSpeed; }
    bool getReplyReceived() const { return _replyReceived; }
    bool getEndingAnimationFinished() const { return _endingAnimationFinished; }
    int getCommitFailures() const { return _commitFailures; }
    // The commit's result for the ending: the reply's "data", or an empty object.
    const rapidjson::Document& getResult() const { return _result; }
    bool getRageTutorialShown() const { return _rageTutorialShown; }
    bool getRageTutorialFinished() const { return _rageTutorialFinished; }
    int badAttackTaps = 0;
    // A positive value limits the pattern game's rage turn, in seconds; -1 for none.
    float rageTimeLimit = -1;
    // Advanced by the tutorial's pattern popup; 0 when a fight starts.
    int tutorialFightPhase = 0;
    bool busy = false;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    void sendRequestSuccedded(const std::string& apiName, const rapidjson::Value& reply) override;
    void sendRequestFailed(const std::string& apiName, FetchFailCause cause,
                           const rapidjson::Value& reply) override;

    const char* getTypeName() const override { return "FightScene"; }

  protected:
    FightScene() = default;
    ~FightScene() override;

    FightSide& attackerSide() { return _leftAttacks ? _left : _right; }
    FightSide& defenderSide() { return _leftAttacks ? _right : _left; }
    RoosterSkeleton* attackerSkeleton() const { return getSkeleton(_leftAttacks); }
    RoosterSkeleton* defenderSkeleton() const { return getSkeleton(!_leftAttacks); }
    RoosterData* defenderRooster() const { return _leftAttacks ? _rightRooster : _leftRooster; }
    void setLeftAttacks(bool left) { _leftAttacks = left; }
    void setFightId(int64_t fightId) { _fightId = fightId; }
    const FightRuleParams& getRuleParams() const { return _params; }
    // Another opponent takes the right side (its drawing and HUD are the caller's).
    void setOpponentRooster(RoosterData* rooster);
    // The commit's result for the ending (copied; an empty object for none), marked received.
    void setResult(const rapidjson::Value* data);

    // The turn flow of the tick.
    void chooseAttacker();
    void askForAction();
    // A new turn of the current attacker: z-orders, idle loops, the turn counter and the
    // per-turn flags cleared, the screen back in place.
    void beginTurn();
    void hideCombo();
    // The ending popup once the reply is in and the ending animation finished.
    void showEnding();
    bool checkAnkhUsage();
    void hitAnimationFinishedCallback();
    void hitAnimationFinishedFor(int track, int loops);
    // Plays once at the skeleton time scale; when nothing plays, done runs on the next frame so
    // that the fight never waits for an animation the skeleton lacks.
    void playOnce(RoosterSkeleton* skeleton, const std::string& animation,
                  void (FightScene::*done)(int, int));
    // The combo sprite, hidden, with its empty label.
    void initCombo();
    void showCombo();
    // The turning wait sprite on the background while the commit is out.
    void showWaitingSprite();
    void removeWaitingSprite();
    bool initBackground();
    bool initRoosters();

  private:
    GameType _gameType = GameType::Arena;
    int64_t _fightId = 0;
    int _state = Start;
    int _fightVariety = 0;
    FightRuleParams _params;
    RoosterData* _leftRooster = nullptr;
    RoosterData* _rightRooster = nullptr;
    FightSide _left;
    FightSide _right;
    bool _leftAttacks = true;
    int _actionDamage = 0;
    bool _critical = false;
    bool _dodged = false;
    // Not owned: catalogue items.
    WeaponShopItem* _currentItem = nullptr;
    WeaponShopItem* _punchItem = nullptr;
    WeaponShopItem* _rageItem = nullptr;
    FightAction _lastAction = FightAction::Punch;
    FightStatistics _statistics;
    FightAnalytics _analytics;
    int _comboCount = 0;
    int _turnCount = 0;
    bool _switchAttacker = true;
    bool _hitAnimationRunning = false;
    bool _dodgeShown = false;
    bool _ankhUsed = false;
    bool _endingAnimationFinished = false;
    bool _replyReceived = false;
    bool _automatic = false;
    bool _fastSpeed = false;
    bool _rageTutorialShown = false;
    bool _rageTutorialFinished = false;
    bool _concluded = false;
    int _backgroundNumber = 1;
    std::string _musicPath;
    int _commitFailures = 0;
    rapidjson::Document _commitBody;
    rapidjson::Document _result;
    rapidjson::Document _steps;

    // Children (of this screen or of the camera node), or null.
    engine::Node* _cameraNode = nullptr;
    engine::LayerColor* _dimmingLayer = nullptr;
    engine::SkeletonAnimation* _background = nullptr;
    engine::Sprite* _comboSprite = nullptr;
    gdLabel* _comboLabel = nullptr;
    RoosterSkeleton* _leftSkeleton = nullptr;
    RoosterSkeleton* _rightSkeleton = nullptr;
    FightHUD* _hud = nullptr;
};

}  // namespace Galdora
