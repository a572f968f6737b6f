/*
 * Runs one online fight on a phone as a state machine that a scheduler tick moves along. Local
 * choices go through doMove and emitAction, which queue a FightEvent; handlers such as doAction
 * and switchAttackingTeam then carry an event out. A turn goes from ChooseMove through a move to
 * TurnOver and SwitchSent, and the SwitchTeams hand-over opens the next. Teams are numbered from
 * this phone's side, 0 local and 1 opponent, and converted to the host's numbering for events. The
 * tick steps the state only while no fighter animates, and also drives the rope and the time-out
 * countdown.
 */
#include "game/fight/online/fight_session.h"

#include <array>

#include "engine/actions/composite_actions.h"
#include "engine/actions/instant_actions.h"
#include "engine/actions/interval_actions.h"
#include "engine/runtime/director.h"
#include "engine/runtime/random.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/game_configs.h"
#include "game/core/screens/layer_extension.h"
#include "game/core/services/user_system.h"
#include "game/fight/online/fight_action_data.h"
#include "game/fight/online/fight_event.h"
#include "game/fight/online/fight_overlay.h"
#include "game/fight/online/fight_system.h"
#include "game/fight/online/fighter.h"

namespace Galdora {

namespace {

// Time-outs of states 0 to 7 where the server table has no entry; later states never time out.
constexpr std::array<float, 8> kDefaultStateTimeouts = {20, 30, 20, 30, 30, 30, 30, 30};
// Returned by getStateTimeout for a state that neither table covers; in seconds it is longer than
// a fight will wait.
constexpr float kNoTimeout = 99999;
// Strengths of the weapon-removal ability: the first weapon, the second.
constexpr float kRemoveFirstWeapon = 1.1f;
// runAbility compares the strength with 1 and 2, so 1.1 selects the first weapon and 2.1 the
// second, each clear of its threshold. This larger one is also the limit in peerEventInBounds.
constexpr float kRemoveSecondWeapon = 2.1f;
// The team HUD's slot marks of the weapon-removal ability.
constexpr int kFirstWeaponSlotMark = 3;
constexpr int kSecondWeaponSlotMark = 4;
// Handed to the overlay when the strength was below 1 and nothing was removed.
constexpr int kNoSlotMark = 6;
// A defence graded below this ends the opponent's defence mode.
constexpr float kDefenseModeGrade = 1.1f;

// In seconds: checkRope compares differences of this time with kRopeDelaySeconds.
int64_t fightSessionNow() {
    return UserSystem::getInstance()->getNowTime();
}

float fightSessionConfig(int number) {
    return GameConfigs::getInstance()->getConfigQuietly(number).asFloat();
}

// False for a missing fighter or one without rooster data, so getAbilityValue can ask without
// checking first.
bool hasWeapon(const Fighter* fighter, RoosterItemSlot slot) {
    const RoosterData* rooster = fighter != nullptr ? fighter->getRoosterData() : nullptr;
    return rooster != nullptr && rooster->getAllocatedItem(slot) != nullptr;
}

// 0 stands for no fighter or no rooster data; abilityOfRace maps it to its default.
Race raceOf(const Fighter* fighter) {
    return fighter != nullptr && fighter->getRoosterData() != nullptr
               ? fighter->getRoosterData()->getRace()
               : 0;
}

}  // namespace

FightSession::FightSession() = default;

// The scheduled tick holds a bare pointer to this session, so it has to be unscheduled before the
// members go.
FightSession::~FightSession() {
    finalize();
}

// Resets the turn, ability and timing fields. The fighters, the overlay and the event system are
// left as they are. The move selector and the turn-notice and dark-layer callbacks are cleared, so
// those two callbacks must be set after init.
bool FightSession::init(GameType gameType, int64_t fightId) {
    _gameType = gameType;
    _fightId = fightId;
    _state = FightState::Created;
    _lastTimedState = FightState::Created;
    _activeFighterIndex = {{0, 0}, {1, 0}};
    _attacker = nullptr;
    _defender = nullptr;
    _currentAbility = FightAbility::None;
    _abilityAgainstLocal = FightAbility::None;
    _attackingTeam = 0;
    _defendingTeam = 1;
    _comboCount = 0;
    _timeoutElapsed = 0;
    _passTurn = true;
    _opponentDefenseMode = false;
    _localTeamAttacks = false;
    _timeoutRunning = false;
    _localWon = false;
    _openingTurn = false;
    _localRemovedWeaponRoosterId = 0;
    _localRemovedWeaponAction = 0;
    _opponentRemovedWeaponRoosterId = 0;
    _opponentRemovedWeaponAction = 0;
    _switchFightersTime = 0;
    _defenseTime = 0;
    _turnStartTime = kNoTurnStart;
    _moveSelector = nullptr;
    _turnNoticeCallback = nullptr;
    _darkLayerCallback = nullptr;
    _turnsSinceFighterSwitch = kStartingTurnCounter;
    _turnsSinceDefenseMode = kStartingTurnCounter;
    // Registered with this session as the target, which is how finalize finds it again.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { update(dt); }, this, kUpdateInterval, false, kUpdateKey);
    return true;
}

// Takes ownership; a refused fighter is destroyed with the argument. The order of adding within a
// team gives the fighter its index, 0 or 1, which the active-fighter table and the events use.
// Other team numbers are refused because the turn code computes the other team as 1 - team.
bool FightSession::addFighter(std::unique_ptr<Fighter> fighter) {
    if (!fighter || (fighter->getTeam() != 0 && fighter->getTeam() != 1)) {
        return false;
    }
    fighter->setFightSession(this);
    // The team is read as the key before push_back moves the pointer out.
    _teams[fighter->getTeam()].push_back(std::move(fighter));
    return true;
}

// The pointers stay owned by the session. An unknown team gives an empty list.
std::vector<Fighter*> FightSession::getFighters(int team) const {
    std::vector<Fighter*> fighters;
    const auto found = _teams.find(team);
    if (found != _teams.end()) {
        for (const auto& fighter : found->second) {
            fighters.push_back(fighter.get());
        }
    }
    return fighters;
}

// Looks the team up with find, so asking for a missing team adds no entry to the map. A bad index
// gives null, which callers test for.
Fighter* FightSession::getFighter(int team, int index) const {
    const auto found = _teams.find(team);
    if (found == _teams.end() || index < 0 || index >= static_cast<int>(found->second.size())) {
        return nullptr;
    }
    return found->second[static_cast<size_t>(index)].get();
}

// Gates the state steps of update: one animating fighter on either team holds them back. True when
// there are no fighters.
bool FightSession::getAllFightersReady() const {
    for (const auto& [team, fighters] : _teams) {
        for (const auto& fighter : fighters) {
            if (fighter->isAnimating()) {
                return false;
            }
        }
    }
    return true;
}

bool FightSession::getFightMoveAvailable(FightMove move) const {
    switch (move) {
        case FightMove::Attack:
        case FightMove::DefenseMode:
            return true;
        case FightMove::SwitchFighter: {
            const auto active = _activeFighterIndex.find(_attackingTeam);
            // A team has two places, so the other fighter of index 0 is 1 and of index 1 is 0. A
            // team without an entry counts as having 0 active.
            const int other = 1 - (active != _activeFighterIndex.end() ? active->second : 0);
            const Fighter* fighter = getFighter(_attackingTeam, other);
            return fighter != nullptr && fighter->getFighterAlive();
        }
    }
    return false;
}

// Ends the fighters and stops the tick. The destructor calls it as well, so it can run after an
// explicit call.
void FightSession::finalize() {
    for (auto& [team, fighters] : _teams) {
        for (auto& fighter : fighters) {
            fighter->finalize();
        }
    }
    // The director may already be gone at shutdown, and getInstance should not be asked for it
    // then.
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    }
    // Only drops the reference; unlike removeMoveSelector it does not pop the layer.
    _moveSelector = nullptr;
}

// Queues the start without changing the state; the fight leaves Created only in startFight.
void FightSession::requestFightStart() {
    if (_ui != nullptr) {
        _ui->updateActiveTeamsAndFighters(_activeFighterIndex);
    }
    queue(FightEvent{.payloadType = FightEvent::FightStart});
}

bool FightSession::peerEventInBounds(const FightEvent& event, bool ownEvent) const {
    switch (event.payloadType) {
        case FightEvent::SwitchTeams: {
            // Hit points of the sender's two fighters, or -1 for none: the opponent's, or this
            // phone's own in the echo of its own hand-over.
            const int team = ownEvent ? 0 : 1;
            const std::array<int, 2> hp = {event.paramInt2, event.paramInt3};
            for (int index = 0; index < 2; ++index) {
                // With a total of 100, the values -1 and 0 to 100 pass, while -2 and 101 do not.
                const int value = hp[static_cast<size_t>(index)];
                const Fighter* fighter = getFighter(team, index);
                if (value != -1 &&
                    (value < 0 || (fighter != nullptr && value > fighter->getTotalHitPoints()))) {
                    return false;
                }
            }
            return true;
        }
        case FightEvent::SwitchFighter: {
            // The range is tested before the cast below, and relies on None being the lowest and
            // LockWeapons the highest value of the enum.
            const int ability = event.paramInt3;
            if (ability < static_cast<int>(FightAbility::None) ||
                ability > static_cast<int>(FightAbility::LockWeapons)) {
                return false;
            }
            // Stays 0 for None and LockWeapons, which carry no strength, so only a strength of 0
            // passes for them.
            float limit = 0;
            switch (static_cast<FightAbility>(ability)) {
                case FightAbility::Heal:
                case FightAbility::Damage:
                    limit = getAbilityValue(static_cast<FightAbility>(ability));
                    break;
                case FightAbility::RemoveWeapon:
                    // The constant is used instead of getAbilityValue, which would look at the
                    // current defender and could draw a new random weapon.
                    limit = kRemoveSecondWeapon;
                    break;
                default:
                    break;
            }
            // A NaN fails both comparisons and is refused too.
            return event.paramFloat >= 0 && event.paramFloat <= limit;
        }
        default:
            return true;
    }
}

// ---- handlers of applied events ------------------------------------------------------------

bool FightSession::startFight(bool isHost) {
    // A fight starts once: a repeated start finds another state and returns false without touching
    // the turn.
    if (_state != FightState::Created) {
        return false;
    }
    for (auto& [team, fighters] : _teams) {
        for (auto& fighter : fighters) {
            fighter->startFight();
        }
    }
    // The host's team attacks first on both phones: the opening hand-over keeps its turn.
    _attackingTeam = isHost ? 0 : 1;
    // With _passTurn false, emitSwitchTeams names the attacking team itself as next.
    // updateTurnVariables sets it back to true at that hand-over.
    _passTurn = false;
    // Lets switchAttackingTeam treat the first hand-over as a new turn although the attacker does
    // not change.
    _openingTurn = true;
    _defendingTeam = 1 - _attackingTeam;
    _activeFighterIndex = {{0, 0}, {1, 0}};
    updateAttackerAndDefender();
    // The next tick with idle fighters then sends the opening SwitchTeams from the attacking
    // phone.
    setState(FightState::TurnOver);
    _turnStartTime = fightSessionNow();
    return true;
}

bool FightSession::doAction(FightAction action, float attackGrade, float defenceGrade,
                            FightActionType actionType, bool perfectDefence) {
    if (_attacker == nullptr) {
        return false;
    }
    // The action's data belongs to the attacker and collects both grades, so a Defense and an
    // Attack event for one action meet in the same object.
    FightActionData* data = _attacker->getActionData(action);
    if (data == nullptr) {
        return false;
    }
    switch (actionType) {
        case FightActionType::Execute: {
            // The attacking phone is already in Challenge after doMove. The other phone may still
            // be in ChooseMove, or in Challenge when startDefenseAction opened a defence.
            const bool accepted = _localTeamAttacks ? _state == FightState::Challenge
                                                    : _state == FightState::ChooseMove ||
                                                          _state == FightState::Challenge;
            if (!accepted) {
                return false;
            }
            removeShields();
            data->setAttackFactor(attackGrade);
            data->setDefenseFactor(defenceGrade);
            // inflictDamage reads the target from the data, so it is set before the action starts.
            data->setTarget(_defender);
            setState(FightState::Attacking);
            _attacker->doAction(data);
            return true;
        }
        case FightActionType::Defense:
            removeShields();
            data->setDefenseFactor(defenceGrade);
            if (perfectDefence && _defender != nullptr) {
                // inflictDamage then plays the dodge and takes no hit points.
                // updateAttackerAndDefender clears the mark for the fighters of the next turn.
                _defender->setDodgeNext(true);
            }
            // A grade of 1.0 ends the mode, 1.1 keeps it. Once it has ended, an attack still being
            // graded is sent by emitAction as Execute directly, with this defence grade in it.
            if (defenceGrade < kDefenseModeGrade && _localTeamAttacks) {
                _opponentDefenseMode = false;
            }
            break;
        case FightActionType::Attack:
            removeShields();
            data->setAttackFactor(attackGrade);
            break;
        default:
            return false;
    }
    // The attacker's phone executes once both grades are known.
    if (_localTeamAttacks && data->getAttackFactor() >= 0 && data->getDefenseFactor() >= 0) {
        // doMove set both factors to -1 for a fight against defence mode, so a grade below 0 means
        // still unknown. If the defence 1.5 comes first, the attack factor is -1 and nothing is
        // sent; the Attack event then fills it in and Execute goes out with both.
        emitAction(action, data->getAttackFactor(), data->getDefenseFactor(),
                   FightActionType::Execute, false);
    }
    return true;
}

// The team comes in the host's numbering. The hit points are written to local team 1, so they have
// to be the opponent's own; a -1 in either leaves both fighters as they are.
bool FightSession::switchAttackingTeam(int team, int firstHp, int secondHp) {
    // A fight this phone already ended (and committed) is not reopened.
    if (_state == FightState::Finished) {
        return true;
    }
    const int next = toLocalTeam(team);
    // If the named team is already attacking, the turn is kept and counts towards the combo,
    // except on the opening turn.
    const bool turnChanged = next == _defendingTeam;
    if (turnChanged) {
        std::swap(_attackingTeam, _defendingTeam);
    }
    // The first turn of the fight is a new turn, not a kept one.
    const bool newTurn = turnChanged || _openingTurn;
    _openingTurn = false;
    if (firstHp != -1 && secondHp != -1) {
        const std::array<int, 2> hp = {firstHp, secondHp};
        for (int index = 0; index < 2; ++index) {
            if (Fighter* fighter = getFighter(1, index)) {
                fighter->setHitPoints(hp[static_cast<size_t>(index)]);
            }
        }
    }
    // Must follow the new hit points, which decide who is down, and come before
    // updateAttackerAndDefender, which picks the fighters by the indices changed here.
    checkForDeadFighters();
    updateAttackerAndDefender();
    // Reads _localTeamAttacks, which the call before it has just brought up to date.
    updateTurnVariables(newTurn);
    setState(FightState::ChooseMove);
    // The check runs after ChooseMove is set because it may replace that state with Finished. A
    // finished fight gets no turn notice and its counters stay.
    if (!checkFightFinished() && newTurn) {
        if (_turnNoticeCallback) {
            _turnNoticeCallback(_attackingTeam == 0);
        }
        ++_turnsSinceFighterSwitch;
        ++_turnsSinceDefenseMode;
    }
    _currentAbility = FightAbility::None;
    return true;
}

// The value is a fraction for Heal and Damage, such as 0.25 for 25 percent, and a weapon strength
// for RemoveWeapon. Heal and Damage reach both fighters of a team, the others only the defender.
void FightSession::runAbility(FightAbility ability, float value) {
    _currentAbility = ability;
    // The attacking team's own lock display is lifted as it uses an ability; a LockWeapons below
    // then marks the defending team.
    if (_ui != nullptr) {
        _ui->setWeaponLockAbility(_attackingTeam, raceOf(_attacker), false);
    }
    switch (ability) {
        case FightAbility::Heal:
            for (Fighter* fighter : getFighters(_attackingTeam)) {
                fighter->increaseHitpointPercent(value);
            }
            if (_ui != nullptr) {
                _ui->playHealAnimations(_attackingTeam);
            }
            break;
        case FightAbility::Damage:
            for (Fighter* fighter : getFighters(_defendingTeam)) {
                fighter->decreaseHitpointPercent(value);
            }
            if (_ui != nullptr) {
                _ui->playDamageAnimations(_defendingTeam);
            }
            break;
        case FightAbility::RemoveWeapon: {
            // 2.1 gives 2, 1.1 gives 1 and 0 gives 0.
            const int removed = value >= 2 ? 2 : value >= 1 ? 1 : 0;
            // Removing nothing keeps an earlier removal.
            if (removed != 0 && _defender != nullptr && _defender->getRoosterData() != nullptr) {
                // Kept by rooster id, so that the removal follows this rooster and not the place
                // in the team: getRemovedWeaponOf compares the id.
                const int64_t roosterId = _defender->getRoosterData()->getId();
                if (_localTeamAttacks) {
                    _opponentRemovedWeaponRoosterId = roosterId;
                    _opponentRemovedWeaponAction = removed;
                } else {
                    _localRemovedWeaponRoosterId = roosterId;
                    _localRemovedWeaponAction = removed;
                }
            }
            if (_ui != nullptr) {
                const int mark = removed == 1   ? kFirstWeaponSlotMark
                                 : removed == 2 ? kSecondWeaponSlotMark
                                                : kNoSlotMark;
                _ui->setWeaponRemoveAbility(_defendingTeam, raceOf(_defender), mark);
            }
            break;
        }
        case FightAbility::LockWeapons:
            // Remembered only when the local team is the target, because it changes a decision
            // made on this phone: doMove then uses Punch.
            if (!_localTeamAttacks) {
                _abilityAgainstLocal = FightAbility::LockWeapons;
            }
            if (_ui != nullptr) {
                _ui->setWeaponLockAbility(_defendingTeam, raceOf(_defender), true);
            }
            break;
        default:
            break;
    }
}

bool FightSession::switchAttackingFighter(int team, int fighterIndex) {
    // On the phone that chose the switch the state is MoveUnderWay, on the other one ChooseMove.
    if (_state != FightState::ChooseMove && _state != FightState::MoveUnderWay) {
        return false;
    }
    removeShields();
    const int local = toLocalTeam(team);
    // An index without a fighter leaves the active one in place, and the turn still ends.
    if (getFighter(local, fighterIndex) != nullptr) {
        _activeFighterIndex[local] = fighterIndex;
    }
    updateAttackerAndDefender();
    // Comes after updateAttackerAndDefender, so the fighter who just stepped in plays the
    // animation. The TurnOver set next is not acted on until the animation is done.
    playAbilityAnimation();
    setState(FightState::TurnOver);
    return true;
}

bool FightSession::setDefenseMode(int team) {
    if (_state != FightState::ChooseMove && _state != FightState::MoveUnderWay) {
        return false;
    }
    // Only the opponent's mode is stored, since it decides whether a local attack has to wait for
    // a defence grade. The local team's own mode shows up as a StartDefenseAction from the
    // opponent.
    if (toLocalTeam(team) == 1) {
        _opponentDefenseMode = true;
    }
    // The team choosing defence is the one on turn, so the shield goes to the attacker; the
    // defender's is taken down.
    if (_attacker != nullptr) {
        _attacker->setShieldAnimation(true);
    }
    if (_defender != nullptr) {
        _defender->setShieldAnimation(false);
    }
    setState(FightState::TurnOver);
    return true;
}

bool FightSession::startDefenseAction(int team, FightAction action) {
    // The attacking phone has already moved on in doMove when this event reaches it, so it is
    // accepted without opening anything.
    if (_state == FightState::MoveUnderWay || _state == FightState::Challenge) {
        return true;
    }
    if (_state != FightState::ChooseMove) {
        return false;
    }
    if (toLocalTeam(team) == 1) {
        // The opponent attacks into the local defence mode: the local player defends.
        LayerExtension* challenge =
            _ui != nullptr ? _ui->createPatternChallenge(action, *this, true, FightAbility::None,
                                                         FightOverlay::kNoRemovedWeapon)
                           : nullptr;
        if (challenge != nullptr) {
            if (_darkLayerCallback) {
                _darkLayerCallback(true, false);
            }
            pushOntoOverlay(challenge);
        }
        // Set even when no challenge could be built, so the Execute that follows is still
        // accepted.
        setState(FightState::Challenge);
    }
    return true;
}

// ---- local decisions ------------------------------------------------------------------------

void FightSession::doMove(int move) {
    // The selector, the turn clock and the rope are ended before the state is looked at, so a late
    // choice closes them too.
    removeMoveSelector();
    _turnStartTime = kNoTurnStart;
    if (_ui != nullptr) {
        _ui->setRopeVisible(false, nullptr);
    }
    // selectAttackingTeamMove has put a local turn into MoveUnderWay; on the opponent's turn the
    // state stays at ChooseMove.
    const bool awaited =
        _localTeamAttacks ? _state == FightState::MoveUnderWay : _state == FightState::ChooseMove;
    if (!awaited) {
        return;
    }
    switch (static_cast<FightMove>(move)) {
        case FightMove::DefenseMode:
            queue(FightEvent{.paramInt = toHostTeam(0), .payloadType = FightEvent::DefenseMode});
            _defenseTime = fightSessionNow();
            // switchAttackingTeam adds one per new turn, so this counts the turns begun since the
            // choice.
            _turnsSinceDefenseMode = 0;
            setState(FightState::MoveUnderWay);
            break;
        case FightMove::SwitchFighter:
            // If the other fighter is missing or down, the index stays and the ability of the
            // current one is sent instead.
            if (getFightMoveAvailable(FightMove::SwitchFighter)) {
                _activeFighterIndex[_attackingTeam] = 1 - _activeFighterIndex[_attackingTeam];
            }
            emitSwitchFighter();
            // The switch uses up the turn: the hand-over after it names the defending team.
            _passTurn = true;
            // Waits for the event's handler to end the turn, which accepts this state.
            setState(FightState::MoveUnderWay);
            break;
        case FightMove::Attack: {
            if (_attacker == nullptr) {
                return;
            }
            // Weapons locked against the local team leave only the punch; otherwise the attacker
            // decides.
            const FightAction action = _abilityAgainstLocal == FightAbility::LockWeapons
                                           ? FightAction::Punch
                                           : _attacker->decideAction();
            const int removed = getRemovedWeaponOf(_attacker);
            if (_opponentDefenseMode) {
                // Neither grade is known until both challenges end; the defender's may come
                // first.
                if (FightActionData* data = _attacker->getActionData(action)) {
                    data->setAttackFactor(-1);
                    data->setDefenseFactor(-1);
                }
            }
            // Announced before the local challenge opens, so that the defender can be graded while
            // the attack is.
            actionDecided(action);
            LayerExtension* challenge =
                _ui != nullptr ? _ui->createPatternChallenge(action, *this, false,
                                                             _abilityAgainstLocal, removed)
                               : nullptr;
            if (challenge != nullptr) {
                if (_darkLayerCallback) {
                    _darkLayerCallback(true, _attacker->getIsLocal());
                }
                pushOntoOverlay(challenge);
            }
            setState(FightState::Challenge);
            break;
        }
        default:
            break;
    }
}

// Only an opponent in defence mode has to know the action early; otherwise the other phone first
// hears of it in the Action event.
void FightSession::actionDecided(FightAction action) {
    if (_opponentDefenseMode) {
        queue(FightEvent{.paramInt = toHostTeam(0),
                         .paramInt2 = static_cast<int>(action),
                         .payloadType = FightEvent::StartDefenseAction});
    }
}

// An attack outside defence mode becomes Execute at once. In defence mode it goes out as Attack,
// and doAction sends Execute when both grades are there.
void FightSession::emitAction(FightAction action, float attackGrade, float defenceGrade,
                              FightActionType actionType, bool perfect) {
    if (_darkLayerCallback) {
        _darkLayerCallback(false, false);
    }
    if (actionType == FightActionType::Attack) {
        FightActionData* data = _attacker != nullptr ? _attacker->getActionData(action) : nullptr;
        // A defence grade that arrived while this attack was being graded is kept.
        const bool defended =
            data != nullptr && data->getAttackFactor() < 0 && data->getDefenseFactor() >= 0;
        if (_opponentDefenseMode) {
            // The attack counts once its own event comes back.
            if (data != nullptr) {
                data->setAttackFactor(-1);
            }
        } else {
            actionType = FightActionType::Execute;
            // The mode can end through a weak defence while the attack is being graded. With a
            // stored 1.0 and an attack of 1.4, the event is an Execute with 1.4 and 1.0.
            if (defended) {
                defenceGrade = data->getDefenseFactor();
            }
        }
    }
    FightEvent event;
    event.payloadType = FightEvent::Action;
    event.paramFloat = attackGrade;
    event.paramFloat2 = defenceGrade;
    event.paramInt = static_cast<int>(action);
    event.paramInt2 = static_cast<int>(actionType);
    // Perfect counts only for a defence; for other types the field is 0 whatever the caller
    // passed.
    event.paramInt3 = actionType == FightActionType::Defense && perfect ? 1 : 0;
    event.attackerId = _activeFighterIndex[_attackingTeam];
    event.defenderId = _activeFighterIndex[_defendingTeam];
    queue(event);
}

// ---- damage and animations ------------------------------------------------------------------

void FightSession::inflictDamage(FightActionData* data) {
    // doAction stored the target when the action was executed; without one there is nothing to
    // hit.
    Fighter* target = data != nullptr ? data->getTarget() : nullptr;
    if (target == nullptr) {
        return;
    }
    // Returns before any hit points are taken or a damage label is shown.
    if (target->getDodgeNext()) {
        target->setDefenseAnimation(Fighter::kDodgeAnimation);
        return;
    }
    target->hitAction(data);
    const int damage = data->getActionFinalDamageDivisor();
    target->decreaseHitpoint(damage);
    if (_ui != nullptr) {
        _ui->showDamageLabel(target->getPosition() + engine::Vec2(0, kDamageLabelHeight),
                             FightOverlay::kNormalHit, damage);
    }
}

// The defender's reaction to a damage ability, timed by the attacker's animation. The hit points
// were already taken in runAbility, so this changes only what is seen.
void FightSession::abilityImpact(Fighter* fighter) {
    if (fighter == _attacker && _currentAbility == FightAbility::Damage && _defender != nullptr) {
        _defender->setAnimation(0, Fighter::kHitAbilityAnimation, false, true);
    }
}

// Does nothing while the attacker is busy, so a running animation is not cut off.
void FightSession::playAbilityAnimation() {
    if (_attacker == nullptr || _attacker->isAnimating()) {
        return;
    }
    // setAnimation returning false means that this animation could not be played, and the general
    // ability animation takes its place.
    if (!_attacker->setAnimation(0, Fighter::kAbilityDamageAnimation, false, false)) {
        _attacker->setAnimation(0, Fighter::kAbilityAnimation, false, false);
    }
}

void FightSession::startEndingAnimation() {
    const int team = _localWon ? 0 : 1;
    const auto active = _activeFighterIndex.find(team);
    Fighter* winner = getFighter(team, active != _activeFighterIndex.end() ? active->second : 0);
    // Runs later, from the animation, so it holds a weak reference to _lifetime: once the session
    // is gone that has expired and this must not be used.
    const auto ending = [alive = std::weak_ptr<int>(_lifetime), this, winner] {
        if (alive.expired()) {
            return;
        }
        if (winner != nullptr) {
            winner->setAnimation(0, Fighter::kIdleAnimation, true, true);
        }
        if (_createGameEndingCallback) {
            _createGameEndingCallback();
        }
    };
    // Without a "Win" to play the ending follows at once, so that the fight never waits.
    if (winner == nullptr ||
        !winner->setAnimation(0, Fighter::kWinAnimation, false, true, ending)) {
        ending();
    }
}

// ---- turns ----------------------------------------------------------------------------------

void FightSession::updateAttackerAndDefender() {
    // Derives everything that depends on who is on turn from the team numbers and the active
    // indices. Call it after changing either, or the pointers keep naming the previous fighters.
    _localTeamAttacks = _attackingTeam == 0;
    _attacker = getFighter(_attackingTeam, _activeFighterIndex[_attackingTeam]);
    _defender = getFighter(_defendingTeam, _activeFighterIndex[_defendingTeam]);
    // A perfect defence counts for the turn it was made in, not for the next attack.
    for (Fighter* fighter : {_attacker, _defender}) {
        if (fighter != nullptr) {
            fighter->setDodgeNext(false);
        }
    }
    // All fighters are switched off first, so one that was just replaced does not stay active.
    for (auto& [team, fighters] : _teams) {
        for (auto& fighter : fighters) {
            fighter->setFighterActive(false);
        }
    }
    for (Fighter* fighter : {_attacker, _defender}) {
        if (fighter != nullptr) {
            fighter->setFighterActive(true);
        }
    }
    if (_ui != nullptr) {
        _ui->updateActiveTeamsAndFighters(_activeFighterIndex);
    }
    // Gives the rope its full delay again for the new turn.
    _turnStartTime = fightSessionNow();
}

// Called by update only on the attacking phone. It sends the hit points of this phone's own two
// fighters, from which the other phone corrects its copy; a missing fighter is sent as 0.
void FightSession::emitSwitchTeams() {
    _turnStartTime = fightSessionNow();
    _currentAbility = FightAbility::None;
    // With team 0 attacking, a passed turn names team 1 and a kept one names team 0 again.
    const int next = _passTurn ? _defendingTeam : _attackingTeam;
    const Fighter* first = getFighter(0, 0);
    const Fighter* second = getFighter(0, 1);
    queue(FightEvent{.paramInt = toHostTeam(next),
                     .paramInt2 = first != nullptr ? first->getHitPoints() : 0,
                     .paramInt3 = second != nullptr ? second->getHitPoints() : 0,
                     .payloadType = FightEvent::SwitchTeams});
}

void FightSession::emitSwitchFighter() {
    // A lock against the local team ends when that team switches its fighter.
    _abilityAgainstLocal = FightAbility::None;
    const int index = _activeFighterIndex[_attackingTeam];
    // doMove has already changed the index, so the ability is that of the fighter stepping in.
    const FightAbility ability = abilityOfRace(raceOf(getFighter(_attackingTeam, index)));
    // The strength is computed once here and travels in the event, because the weapon to remove
    // may be a random draw that both phones have to share.
    queue(FightEvent{.paramFloat = getAbilityValue(ability),
                     .paramInt = toHostTeam(0),
                     .paramInt2 = index,
                     .paramInt3 = static_cast<int>(ability),
                     .payloadType = FightEvent::SwitchFighter});
    _switchFightersTime = fightSessionNow();
    _turnsSinceFighterSwitch = 0;
}

void FightSession::checkForDeadFighters() {
    // Both fighters are looked up before the loop, so replacing one does not change which is
    // tested next.
    for (Fighter* fighter : {getFighter(_attackingTeam, _activeFighterIndex[_attackingTeam]),
                             getFighter(_defendingTeam, _activeFighterIndex[_defendingTeam])}) {
        if (fighter == nullptr || fighter->getFighterAlive()) {
            continue;
        }
        const int team = fighter->getTeam();
        const int other = 1 - _activeFighterIndex[team];
        const Fighter* replacement = getFighter(team, other);
        // With no living fighter to step in the index stays; checkFightFinished decides the fight
        // afterwards.
        if (replacement == nullptr || !replacement->getFighterAlive()) {
            continue;
        }
        _activeFighterIndex[team] = other;
        _turnStartTime = kNoTurnStart;
        removeMoveSelector();
        // The effects noted against the local team, a weapon lock among them, go with its fallen
        // fighter.
        if (fighter->getIsLocal()) {
            _currentAbility = FightAbility::None;
            _abilityAgainstLocal = FightAbility::None;
        }
    }
}

void FightSession::updateTurnVariables(bool turnChanged) {
    _passTurn = true;
    if (turnChanged) {
        _comboCount = 0;
        // The opponent's defence lasts through the local turn that follows it and ends when a new
        // opponent turn begins.
        if (!_localTeamAttacks) {
            _opponentDefenseMode = false;
        }
    } else {
        // The first turn of a row has count 0, so a team attacking a second time in a row shows 1.
        ++_comboCount;
    }
    if (_ui != nullptr) {
        _ui->updateComboPresentation(_comboCount, _localTeamAttacks);
    }
}

bool FightSession::checkFightFinished() {
    // A team without fighters counts as beaten.
    const auto teamAlive = [this](int team) {
        for (const Fighter* fighter : getFighters(team)) {
            if (fighter->getFighterAlive()) {
                return true;
            }
        }
        return false;
    };
    if (teamAlive(0) && teamAlive(1)) {
        return false;
    }
    // All four down counts as a local win.
    _localWon = !teamAlive(1);
    // Over before the commit: a commit that runs frames must find the fight finished, or the
    // next hand-over it hears would commit again.
    setState(FightState::Finished);
    if (_commitCallback) {
        // The result of the commit is not needed here, since the hit points have decided the
        // fight; timeoutWin depends on it.
        _commitCallback(_localWon);
    }
    startEndingAnimation();
    return true;
}

void FightSession::selectAttackingTeamMove() {
    // On the opponent's turn the state stays at ChooseMove, which the opponent's events need to be
    // accepted.
    if (_attacker == nullptr || !_attacker->getIsLocal()) {
        return;
    }
    removeMoveSelector();
    if (_ui != nullptr) {
        _moveSelector = _ui->createMoveSelector(*this);
        if (_moveSelector) {
            pushOntoOverlay(_moveSelector.get());
        }
    }
    // Also set when no selector was made; staying in ChooseMove would bring update back here on
    // the next tick.
    setState(FightState::MoveUnderWay);
}

void FightSession::removeMoveSelector() {
    // Moved into a local first: the member no longer holds the selector while pop runs, and the
    // local keeps the layer alive until pop returns.
    if (engine::RefPtr<LayerExtension> selector = std::move(_moveSelector)) {
        selector->pop();
    }
}

// Covers both teams, because the fighter who raised a shield may have changed role since.
void FightSession::removeShields() {
    for (auto& [team, fighters] : _teams) {
        for (auto& fighter : fighters) {
            fighter->setShieldAnimation(false);
        }
    }
}

void FightSession::pushOntoOverlay(LayerExtension* layer) {
    if (_ui != nullptr && _ui->getOverlayLayer() != nullptr && layer != nullptr) {
        _ui->getOverlayLayer()->pushPopup(layer);
    }
}

// ---- the tick -------------------------------------------------------------------------------

void FightSession::update(float dt) {
    if (getAllFightersReady()) {
        switch (_state) {
            case FightState::TurnOver:
                // Both phones go on to SwitchSent, but only the attacking one sends; the other
                // waits for that event.
                if (_localTeamAttacks) {
                    emitSwitchTeams();
                }
                setState(FightState::SwitchSent);
                break;
            case FightState::ChooseMove:
                selectAttackingTeamMove();
                break;
            // doAction set this state and started the action, so idle fighters mean that the
            // attack has played out.
            case FightState::Attacking:
                setState(FightState::TurnOver);
                break;
            case FightState::Reserved8:
                setState(FightState::Reserved9);
                break;
            default:
                break;
        }
    }
    // Both checks run even while fighters animate, so a stuck animation cannot hold up the
    // time-out.
    checkTimeout(dt);
    checkRope();
}

void FightSession::checkRope() {
    // A negative start time means that no turn clock runs, as after a move. The rope is also held
    // back while the time-out countdown is showing.
    if (!_localTeamAttacks || _ui == nullptr || _turnStartTime < 0 ||
        _state == FightState::Finished || _ui->isRopeVisible() || _timeoutRunning) {
        return;
    }
    if (static_cast<float>(fightSessionNow() - _turnStartTime) > kRopeDelaySeconds) {
        // The weak reference covers a rope that burns down after the session is gone.
        _ui->setRopeVisible(true, [alive = std::weak_ptr<int>(_lifetime), this] {
            if (!alive.expired()) {
                ropeEndAnimation();
            }
        });
    }
}

// The turn ends without a move: from TurnOver the next ready tick sends the hand-over.
void FightSession::ropeEndAnimation() {
    setState(FightState::TurnOver);
    removeShields();
    removeMoveSelector();
    if (_ui != nullptr) {
        _ui->setRopeVisible(false, nullptr);
    }
    // Keeps checkRope from showing the rope again until the next turn sets a start time.
    _turnStartTime = kNoTurnStart;
}

void FightSession::checkTimeout(float dt) {
    // A finished fight has nothing left to wait for.
    if (_state == FightState::Finished) {
        return;
    }
    // _timeoutElapsed has two uses: from 0 up it is the time spent in the current state, and -2
    // marks a countdown started because the socket was not registered.
    const bool registered = isSocketRegistered();
    if (_timeoutRunning) {
        // The socket is back, so the countdown started for its loss is called off and the state's
        // time begins anew.
        if (_timeoutElapsed <= -1 && registered) {
            stopTimeoutCountdown();
            _timeoutElapsed = 0;
        } else if (_state == _lastTimedState) {
            return;
        } else {
            // The state has moved on, so the wait is over. If the socket is still unregistered, a
            // fresh countdown with the full grace period starts below.
            stopTimeoutCountdown();
        }
    }
    if (_state == _lastTimedState) {
        _timeoutElapsed += dt;
    } else {
        _timeoutElapsed = 0;
        _lastTimedState = _state;
    }
    bool start = false;
    if (!registered) {
        _timeoutElapsed = -2;
        start = true;
    } else if (_timeoutElapsed > getStateTimeout(_state) || _timeoutElapsed <= -1) {
        // With the default of 30 seconds, a state held for 30.1 starts the countdown.
        start = true;
    }
    if (start) {
        startTimeoutCountdown();
        // Only a positive time is reset; the -2 must stay, or the return of the socket would not
        // be recognised.
        if (_timeoutElapsed > 0) {
            _timeoutElapsed = 0;
        }
    }
}

void FightSession::startTimeoutCountdown() {
    if (_timeoutRunning) {
        return;
    }
    // Set before anything else, so a second call does not start another countdown.
    _timeoutRunning = true;
    engine::Node* overlay = _ui != nullptr ? _ui->getOverlayLayer() : nullptr;
    if (_ui != nullptr) {
        _ui->showTimeoutProcess(true);
    }
    // The grace period runs as an action on the overlay layer; without that layer there is no
    // wait.
    if (overlay == nullptr) {
        timeoutWin();
        return;
    }
    auto* countdown = engine::Sequence::create(
        {engine::DelayTime::create(fightSessionConfig(kGracePeriodConfig)),
         engine::CallFunc::create([alive = std::weak_ptr<int>(_lifetime), this] {
             if (!alive.expired()) {
                 timeoutWin();
             }
         })});
    // The tag is how stopTimeoutCountdown finds the action.
    countdown->setTag(kCountdownActionTag);
    overlay->runAction(countdown);
}

void FightSession::stopTimeoutCountdown() {
    _timeoutRunning = false;
    if (_ui != nullptr) {
        _ui->showTimeoutProcess(false);
        if (engine::Node* overlay = _ui->getOverlayLayer()) {
            // Without this the sequence would run on and call timeoutWin although the wait had
            // ended.
            overlay->stopActionByTag(kCountdownActionTag);
        }
    }
}

void FightSession::timeoutWin() {
    // The fight may have finished by a hand-over while the countdown was running.
    if (_state == FightState::Finished) {
        return;
    }
    _localWon = true;
    // The state becomes Finished only if the commit returns true, so the commit comes first here,
    // unlike in checkFightFinished. Without a callback or with false the state stays.
    if (_commitCallback && _commitCallback(true)) {
        // The result is committed: the fight is over on this phone.
        setState(FightState::Finished);
        startEndingAnimation();
    }
}

// ---- numbers --------------------------------------------------------------------------------

void FightSession::queue(const FightEvent& event) {
    // Without a system the event is dropped and the local state changes made by the caller remain.
    if (_system != nullptr) {
        _system->queueOutboundEvent(event);
    }
}

bool FightSession::isSocketRegistered() const {
    // No system counts as not registered, which makes checkTimeout start its countdown.
    return _system != nullptr && _system->isSocketRegistered();
}

// The configured list comes first, then the defaults, then no time-out. With a configured list of
// four entries, state 2 uses the list, state 5 the default 30, and state 9 gets kNoTimeout.
float FightSession::getStateTimeout(FightState state) {
    const int index = static_cast<int>(state);
    const ConfigValue table = GameConfigs::getInstance()->getConfigQuietly(kStateTimeoutsConfig);
    if (table.getType() == ConfigValue::Type::List && index >= 0 &&
        index < static_cast<int>(table.asList().size())) {
        return table.asList()[static_cast<size_t>(index)].asFloat();
    }
    return index >= 0 && index < static_cast<int>(kDefaultStateTimeouts.size())
               ? kDefaultStateTimeouts[static_cast<size_t>(index)]
               : kNoTimeout;
}

FightAbility FightSession::abilityOfRace(Race race) {
    switch (race) {
        case 1:
            return FightAbility::Damage;
        case 2:
            return FightAbility::RemoveWeapon;
        case 3:
            return FightAbility::Heal;
        case 4:
            return FightAbility::LockWeapons;
        default:
            return FightAbility::Heal;
    }
}

float FightSession::getAbilityValue(FightAbility ability) const {
    switch (ability) {
        case FightAbility::Heal:
            // The setting is in percent: 25 becomes 0.25.
            return fightSessionConfig(kHealAbilityConfig) / 100.0f;
        case FightAbility::Damage:
            return fightSessionConfig(kDamageAbilityConfig) / 100.0f;
        case FightAbility::RemoveWeapon: {
            const Fighter* target = getFighter(_defendingTeam, 0) != nullptr ? _defender : nullptr;
            // An opponent's weapon is removed at most once per fight: the field is reset only in
            // init. A strength of 0 makes runAbility keep the earlier removal.
            if (_opponentRemovedWeaponAction > 0 || target == nullptr) {
                return 0;
            }
            const bool first = hasWeapon(target, RoosterItemSlot::FirstWeapon);
            const bool second = hasWeapon(target, RoosterItemSlot::SecondWeapon);
            // With both weapons present an even draw takes the first and an odd one the second;
            // with one weapon that one goes, with none the strength is 0.
            if (first && second) {
                return engine::Random::lrand48() % 2 == 0 ? kRemoveFirstWeapon
                                                          : kRemoveSecondWeapon;
            }
            return first ? kRemoveFirstWeapon : second ? kRemoveSecondWeapon : 0;
        }
        default:
            return 0;
    }
}

// The same swap undoes itself in toLocalTeam: on the guest's phone local team 0 is sent as 1, and
// a received 1 is read as 0. The host's numbers pass unchanged.
int FightSession::toHostTeam(int localTeam) const {
    return _isHost ? localTeam : 1 - localTeam;
}

int FightSession::toLocalTeam(int hostTeam) const {
    return _isHost ? hostTeam : 1 - hostTeam;
}

int FightSession::getRemovedWeaponOf(const Fighter* fighter) const {
    if (fighter == nullptr || fighter->getRoosterData() == nullptr) {
        return FightOverlay::kNoRemovedWeapon;
    }
    const int64_t id =
        fighter->getIsLocal() ? _localRemovedWeaponRoosterId : _opponentRemovedWeaponRoosterId;
    const int action =
        fighter->getIsLocal() ? _localRemovedWeaponAction : _opponentRemovedWeaponAction;
    // The id must match because the fields hold one rooster per side; the team's other rooster
    // keeps both its weapons.
    return id == fighter->getRoosterData()->getId() && (action == 1 || action == 2)
               ? action
               : FightOverlay::kNoRemovedWeapon;
}

}  // namespace Galdora
