#pragma once

#include <functional>
#include <map>

#include "game/core/screens/layer_extension.h"
#include "game/fight/fight_effects.h"
#include "game/fight/online/fight_overlay.h"

namespace engine {
class SkeletonAnimation;
}

namespace Galdora {

class FightRealTimeHUD;
class FightSession;
class gdLabel;

// The overlay of the online fight: the two team boxes with their HP bars, the "VS" badge,
// damage numbers, grading feedback, the combo counter, the disconnection notice and the rope
// that warns the local attacker that time runs out. The move selector and the pattern
// challenges are pushed onto it. It takes no touches of its own.
class FightUI : public LayerExtension, public FightOverlay {
  public:
    static constexpr const char* kHudSheet = "HUD";
    static constexpr const char* kFightSheet = "FightScene";
    static constexpr const char* kDisconnectedKey = "DISCONNECTED";
    static constexpr const char* kRopeSkeleton = "Rope/rope.json";
    static constexpr const char* kRopeAtlas = "Rope/rope.atlas";
    static constexpr const char* kRopeAnimation = "1";
    static constexpr int kEffectZOrder = 100;
    // The HP bars are refreshed from the fighters this often.
    static constexpr float kHudRefreshSeconds = 0.4f;

    // The session is not owned and outlives the overlay. A team without two fighters gets no
    // box. None when the initialiser fails.
    static FightUI* create(FightSession* fight);

    // FightOverlay
    LayerExtension* getOverlayLayer() override { return this; }
    void updateActiveTeamsAndFighters(const std::map<int, int>& activeFighterIndex) override;
    // A count below 1 hides the counter.
    void updateComboPresentation(int comboCount, bool localTurn) override;
    void showTimeoutProcess(bool show) override;
    // Showing again plays the rope from the start; hiding a rope never shown does nothing.
    void setRopeVisible(bool show, std::function<void()> callback) override;
    bool isRopeVisible() const override;
    void showDamageLabel(const engine::Vec2& position, int style, int amount) override;
    // Critical shows in the middle of the screen whatever the position; other types nothing.
    void showFeedback(const engine::Vec2& position, int type) override;
    void setWeaponRemoveAbility(int team, Race race, int slot) override;
    void setWeaponLockAbility(int team, Race race, bool on) override;
    void playHealAnimations(int team) override;
    void playDamageAnimations(int team) override;
    LayerExtension* createMoveSelector(FightSession& fight) override;
    LayerExtension* createPatternChallenge(FightAction action, FightSession& fight,
                                           bool defenceSide, FightAbility abilityAgainstLocal,
                                           int removedWeapon) override;

    // The rope's animation completed.
    void animationFinishedCallback();

    // Team 0 the local player's, 1 the opponent's; null when that team has no box.
    FightRealTimeHUD* getHud(int team) const;
    engine::Sprite* getComboSprite() const { return _combo.sprite; }
    gdLabel* getComboLabel() const { return _combo.label; }
    gdLabel* getDisconnectedLabel() const { return _disconnectedLabel; }
    engine::SkeletonAnimation* getRope() const { return _rope; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    const char* getTypeName() const override { return "FightUI"; }

  private:
    FightUI() = default;
    bool initWithFight(FightSession* fight);
    FightRealTimeHUD* makeHud(int team, const engine::Vec2& position, bool mirrored);

    FightSession* _fight = nullptr;
    float _hudRefreshTimer = 0;
    std::function<void()> _ropeCallback;
    // Children of this layer, or null.
    FightRealTimeHUD* _localHud = nullptr;
    FightRealTimeHUD* _opponentHud = nullptr;
    FightEffects::Combo _combo;
    gdLabel* _disconnectedLabel = nullptr;
    engine::SkeletonAnimation* _rope = nullptr;
};

}  // namespace Galdora
