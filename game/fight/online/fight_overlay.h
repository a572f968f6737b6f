#pragma once

#include <functional>
#include <map>

#include "engine/base/geometry.h"
#include "game/fight/rules/fight_action.h"
#include "game/roosters/rooster_body_parts_data.h"

namespace Galdora {

class FightSession;
class LayerExtension;

// What the online fight session asks of the fight's overlay (FightUI): the two team HUDs,
// damage numbers, grading feedback, the combo, the disconnection notice, the rope, and the
// move selector and pattern challenges pushed onto it. Teams are in local numbering (0 the
// local player's). The session keeps a plain pointer; the scene clears it before the overlay
// goes.
class FightOverlay {
  public:
    // The removed-weapon argument of a challenge when no weapon is removed.
    static constexpr int kNoRemovedWeapon = 7;
    // Damage label styles.
    static constexpr int kNormalHit = 0;
    static constexpr int kHeavyHit = 1;

    virtual ~FightOverlay() = default;

    // The overlay layer: the selector and the challenges are pushed onto it as popups, and the
    // disconnection countdown runs on it as its action tagged 404.
    virtual LayerExtension* getOverlayLayer() = 0;

    // Active fighter index by team.
    virtual void updateActiveTeamsAndFighters(const std::map<int, int>& activeFighterIndex) = 0;
    virtual void updateComboPresentation(int comboCount, bool localTurn) = 0;
    // The "DISCONNECTED" notice.
    virtual void showTimeoutProcess(bool show) = 0;
    // Shows the rope and plays it once; callback runs when it completes. Hiding keeps nothing.
    virtual void setRopeVisible(bool show, std::function<void()> callback) = 0;
    virtual bool isRopeVisible() const = 0;
    virtual void showDamageLabel(const engine::Vec2& position, int style, int amount) = 0;
    // FightFeedbackType: 0 perfect, 1 good, 2 bad, 3 critical.
    virtual void showFeedback(const engine::Vec2& position, int type) = 0;

    // The team HUD of a team; nothing when that team has none. Slot 3 or 4 marks that weapon
    // removed, 6 none.
    virtual void setWeaponRemoveAbility(int team, Race race, int slot) = 0;
    virtual void setWeaponLockAbility(int team, Race race, bool on) = 0;
    virtual void playHealAnimations(int team) = 0;
    virtual void playDamageAnimations(int team) = 0;

    // The widgets the session pushes onto the overlay; none when one cannot be built. The
    // selector calls FightSession::doMove; the challenge FightSession::emitAction.
    virtual LayerExtension* createMoveSelector(FightSession& fight) = 0;
    // removedWeapon: the action (1 or 2) the attacker lost, or kNoRemovedWeapon.
    virtual LayerExtension* createPatternChallenge(FightAction action, FightSession& fight,
                                                   bool defenceSide,
                                                   FightAbility abilityAgainstLocal,
                                                   int removedWeapon) = 0;
};

}  // namespace Galdora
