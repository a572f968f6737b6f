#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/ref_ptr.h"
#include "game/fight/rules/fight_action.h"
#include "game/fight/rules/game_type.h"
#include "game/roosters/rooster_body_parts_data.h"

namespace Galdora {

class FightActionData;
struct FightEvent;
class FightOverlay;
class FightSystem;
class Fighter;
class LayerExtension;

// Where an online fight stands. 8 and 9 are reserved: the tick turns 8 into 9, nothing
// enters 8.
enum class FightState : int {
    Created = 0,       // waiting for the start event
    TurnOver = 1,      // the next turn is being handed over
    SwitchSent = 2,    // the attacking phone sent the switch-team event
    ChooseMove = 3,    // a new turn: the attacking side chooses a move
    MoveUnderWay = 4,  // the local attacker's selector, or its defence or switch event
    Challenge = 5,     // a pattern challenge runs
    Attacking = 6,     // the attack is played
    Finished = 7,      // the fight is over
    Reserved8 = 8,
    Reserved9 = 9,
};

// The attacking player's three moves.
enum class FightMove : int { Attack = 0, DefenseMode = 1, SwitchFighter = 2 };

// The model of one online real-time fight of two teams of two roosters, run in step on both
// phones. Every decision becomes a FightEvent queued through its FightSystem; the session
// changes only when an event is applied (the other phone's on arrival, its own when the echo
// comes back). Teams are numbered locally (0 the local player's); events carry the host's
// numbering, which the client turns into one minus the number.
class FightSession {
  public:
    static constexpr const char* kUpdateKey = "fight_session_update";
    static constexpr float kUpdateInterval = 0.1f;
    // The overlay's action that ends a disconnected fight.
    static constexpr int kCountdownActionTag = 404;
    // Seconds of the local attacker's choice before the rope shows.
    static constexpr float kRopeDelaySeconds = 5;
    // turnStartTime while no choice is timed.
    static constexpr int64_t kNoTurnStart = -10;
    static constexpr int kStartingTurnCounter = 100;
    // Damage numbers appear this high above the target.
    static constexpr float kDamageLabelHeight = 170;
    // Server configuration: heal and damage percentages of the abilities, the switch and
    // defence turn counts, the time-out table by state and the disconnection grace seconds.
    static constexpr int kHealAbilityConfig = 138;
    static constexpr int kDamageAbilityConfig = 139;
    static constexpr int kSwitchTurnsConfig = 140;
    static constexpr int kDefenseTurnsConfig = 141;
    static constexpr int kStateTimeoutsConfig = 142;
    static constexpr int kGracePeriodConfig = 143;

    // Commits the result; true when a commit was sent.
    using CommitCallback = std::function<bool(bool localWon)>;
    // Opens the ending popup.
    using EndingCallback = std::function<void()>;
    // Shows whose turn it is.
    using TurnNoticeCallback = std::function<void(bool localTurn)>;
    // Dims the ring around a pattern challenge.
    using DarkLayerCallback = std::function<void(bool visible, bool attack)>;

    FightSession();
    ~FightSession();
    FightSession(const FightSession&) = delete;
    FightSession& operator=(const FightSession&) = delete;

    // Starting values (state 0) and the tick every 0.1 s. True.
    bool init(GameType gameType, int64_t fightId);
    // False for none; the fighter joins the list of its team.
    bool addFighter(std::unique_ptr<Fighter> fighter);
    // The team's fighters in order (team 0 local, 1 the opponent's).
    std::vector<Fighter*> getFighters(int team) const;
    // None when absent.
    Fighter* getFighter(int team, int index) const;
    // No fighter plays a one-shot animation.
    bool getAllFightersReady() const;
    // Attack and defence always; switch while the attacking team's other fighter lives.
    bool getFightMoveAvailable(FightMove move) const;
    // The fighters give up their drawings; the tick stops.
    void finalize();
    // Shows the active fighters and queues the start event.
    void requestFightStart();

    // Whether the numbers of a received event are ones this fight allows: hit points within
    // the sender's roosters' maximum (or -1 for none), an ability the game knows with a value
    // within its configured strength. ownEvent: the echo of this phone's own event. An event
    // outside them is dropped.
    bool peerEventInBounds(const FightEvent& event, bool ownEvent) const;

    // Handlers of applied events; false when the state does not take the event (the sender
    // sends it again). Teams in host numbering.
    bool startFight(bool isHost);
    bool doAction(FightAction action, float attackGrade, float defenceGrade,
                  FightActionType actionType, bool perfectDefence);
    bool switchAttackingTeam(int team, int firstHp, int secondHp);
    void runAbility(FightAbility ability, float value);
    bool switchAttackingFighter(int team, int fighterIndex);
    bool setDefenseMode(int team);
    bool startDefenseAction(int team, FightAction action);

    // Local decisions. doMove takes a FightMove from the selector; emitAction the result of a
    // pattern challenge (type 0 attack graded, 1 defence graded).
    void doMove(int move);
    void emitAction(FightAction action, float attackGrade, float defenceGrade,
                    FightActionType actionType, bool perfect);
    // Queues the start of a defence action while the opponent is in defence mode.
    void actionDecided(FightAction action);

    // At every impact of the attacker's animation.
    void inflictDamage(FightActionData* data);
    // At an impact of a fighter's ability animation: the damage ability's hit on the defender.
    void abilityImpact(Fighter* fighter);
    // The rope ran out: the turn is handed over.
    void ropeEndAnimation();
    // The tick: turn hand-over, move prompt, time-out and rope.
    void update(float dt);

    void setUI(FightOverlay* ui) { _ui = ui; }
    FightOverlay* getUI() const { return _ui; }
    void setCommitCallback(CommitCallback callback) { _commitCallback = std::move(callback); }
    void setCreateGameEndingCallback(EndingCallback callback) {
        _createGameEndingCallback = std::move(callback);
    }
    void setShakeCameraCallback(TurnNoticeCallback callback) {
        _turnNoticeCallback = std::move(callback);
    }
    void setDarkLayerVisibleCallback(DarkLayerCallback callback) {
        _darkLayerCallback = std::move(callback);
    }
    // Set by FightSystem::initiateFight: where events are queued, and the phone's socket.
    void setFightSystem(FightSystem* system) { _system = system; }
    FightSystem* getFightSystem() const { return _system; }

    // The state's time-out in seconds: the server table, else the defaults.
    static float getStateTimeout(FightState state);
    // The ability a fighter of the race brings when switched in.
    static FightAbility abilityOfRace(Race race);
    // The ability's strength as the switch event carries it.
    float getAbilityValue(FightAbility ability) const;
    int getAbilityIntValue() const { return 0; }
    // Host and local team numbers are the same on the host and mirrored on the client.
    int toHostTeam(int localTeam) const;
    int toLocalTeam(int hostTeam) const;

    FightState getState() const { return _state; }
    GameType getGameType() const { return _gameType; }
    int64_t getFightId() const { return _fightId; }
    int getAttackingTeam() const { return _attackingTeam; }
    int getDefendingTeam() const { return _defendingTeam; }
    Fighter* getAttacker() const { return _attacker; }
    Fighter* getDefender() const { return _defender; }
    const std::map<int, int>& getActiveFighterIndex() const { return _activeFighterIndex; }
    int getComboCount() const { return _comboCount; }
    bool getPassTurn() const { return _passTurn; }
    // The pattern challenge clears it to keep the turn (a combo).
    void setPassTurn(bool passTurn) { _passTurn = passTurn; }
    bool getOpponentDefenseMode() const { return _opponentDefenseMode; }
    bool getLocalTeamAttacks() const { return _localTeamAttacks; }
    bool getIsHost() const { return _isHost; }
    void setIsHost(bool isHost) { _isHost = isHost; }
    bool getTimeoutRunning() const { return _timeoutRunning; }
    float getTimeoutElapsed() const { return _timeoutElapsed; }
    bool getLocalWon() const { return _localWon; }
    FightAbility getCurrentAbility() const { return _currentAbility; }
    FightAbility getAbilityAgainstLocal() const { return _abilityAgainstLocal; }
    int getTurnsSinceFighterSwitch() const { return _turnsSinceFighterSwitch; }
    int getTurnsSinceDefenseMode() const { return _turnsSinceDefenseMode; }
    int64_t getSwitchFightersTime() const { return _switchFightersTime; }
    int64_t getDefenseTime() const { return _defenseTime; }
    int64_t getTurnStartTime() const { return _turnStartTime; }
    LayerExtension* getMoveSelector() const { return _moveSelector.get(); }
    // The rooster (64-bit id) whose weapon the opponent removed and the action it lost (0 none).
    int64_t getLocalRemovedWeaponRoosterId() const { return _localRemovedWeaponRoosterId; }
    int getLocalRemovedWeaponAction() const { return _localRemovedWeaponAction; }
    int64_t getOpponentRemovedWeaponRoosterId() const { return _opponentRemovedWeaponRoosterId; }
    int getOpponentRemovedWeaponAction() const { return _opponentRemovedWeaponAction; }
    // The action the fighter lost to the opponent's ability 3, or 7 for none.
    int getRemovedWeaponOf(const Fighter* fighter) const;

  private:
    // Into the fight system's outbound queue; nothing before initiateFight.
    void queue(const FightEvent& event);
    void updateAttackerAndDefender();
    void emitSwitchTeams();
    void emitSwitchFighter();
    void checkForDeadFighters();
    void updateTurnVariables(bool turnChanged);
    bool checkFightFinished();
    void selectAttackingTeamMove();
    void removeMoveSelector();
    void removeShields();
    void playAbilityAnimation();
    void checkTimeout(float dt);
    void checkRope();
    void startTimeoutCountdown();
    void stopTimeoutCountdown();
    // The grace period is over: the local player wins.
    void timeoutWin();
    void startEndingAnimation();
    bool isSocketRegistered() const;
    void setState(FightState state) { _state = state; }
    void pushOntoOverlay(LayerExtension* layer);

    FightOverlay* _ui = nullptr;
    FightSystem* _system = nullptr;
    GameType _gameType = GameType::Online;
    std::map<int, std::vector<std::unique_ptr<Fighter>>> _teams;
    std::map<int, int> _activeFighterIndex;
    Fighter* _attacker = nullptr;
    Fighter* _defender = nullptr;
    FightState _lastTimedState = FightState::Created;
    FightState _state = FightState::Created;
    FightAbility _currentAbility = FightAbility::None;
    FightAbility _abilityAgainstLocal = FightAbility::None;
    int64_t _fightId = 0;
    int _attackingTeam = 0;
    int _defendingTeam = 1;
    int _comboCount = 0;
    float _timeoutElapsed = 0;
    bool _passTurn = true;
    bool _opponentDefenseMode = false;
    bool _localTeamAttacks = false;
    bool _isHost = false;
    bool _timeoutRunning = false;
    bool _localWon = false;
    // The next switch-team event is the fight's first hand-over.
    bool _openingTurn = false;
    int64_t _localRemovedWeaponRoosterId = 0;
    int _localRemovedWeaponAction = 0;
    int64_t _opponentRemovedWeaponRoosterId = 0;
    int _opponentRemovedWeaponAction = 0;
    CommitCallback _commitCallback;
    EndingCallback _createGameEndingCallback;
    TurnNoticeCallback _turnNoticeCallback;
    DarkLayerCallback _darkLayerCallback;
    int64_t _switchFightersTime = 0;
    int64_t _defenseTime = 0;
    int64_t _turnStartTime = kNoTurnStart;
    engine::RefPtr<LayerExtension> _moveSelector;
    // Callbacks handed to the overlay and the fighters check this first.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
    int _turnsSinceFighterSwitch = kStartingTurnCounter;
    int _turnsSinceDefenseMode = kStartingTurnCounter;
};

}  // namespace Galdora
