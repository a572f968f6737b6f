#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/base/geometry.h"
#include "engine/base/ref_ptr.h"
#include "engine/media/skeleton_animation.h"
#include "game/fight/rules/fight_action.h"
#include "game/roosters/drawing/rooster_skeleton.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

class FightActionData;
class FightSession;

// One rooster of the online team fight: its own copy of the rooster record, its drawing, its
// hit points, its team and side, one action record per action it can take, the fight
// animations, and the weighted random choice of its attack. Each phone rolls only for its own
// roosters.
class Fighter {
  public:
    static constexpr const char* kStartAnimation = "Start";
    static constexpr const char* kIdleAnimation = "Idle";
    static constexpr const char* kLoseAnimation = "Lose";
    static constexpr const char* kWinAnimation = "Win";
    static constexpr const char* kDodgeAnimation = "Dodge-1";
    static constexpr const char* kHitAbilityAnimation = "Hit-Ability";
    static constexpr const char* kAbilityDamageAnimation = "Ability-Damage";
    static constexpr const char* kAbilityAnimation = "Ability";
    static constexpr const char* kShieldSkeleton = "Shield/shield.json";
    static constexpr const char* kShieldAtlas = "Shield/shield.atlas";
    static constexpr const char* kShieldAnimation = "1";
    static constexpr float kShieldScale = 1.4f;
    static constexpr float kShieldX = 0;
    static constexpr float kShieldY = 680;
    static constexpr int kAttackerZOrder = 10;
    static constexpr int kTargetZOrder = 0;
    // What decideAction excludes when no weapon was removed.
    static constexpr int kNoExcludedAction = 7;

    Fighter();
    ~Fighter();
    Fighter(const Fighter&) = delete;
    Fighter& operator=(const Fighter&) = delete;

    // Takes the rooster, builds its actions, starts at the rooster's total HP and makes its
    // drawing. False without a rooster, when no action could be built or without a drawing.
    bool init(std::unique_ptr<RoosterData> rooster, int team, bool isLocal);
    // Gives up the drawing (the fight is over).
    void finalize();
    // One record per action 0 to 6 whose initialisation succeeds; false when none does.
    bool initActions();
    // None when the fighter has no such action.
    FightActionData* getActionData(FightAction action) const;

    void startFight();
    // Nothing without a drawing, or while a one-shot animation plays unless forced. A started
    // animation makes the fighter busy until it completes, then completed runs (when given).
    // True when it started.
    bool setAnimation(int track, const std::string& name, bool loop, bool force,
                      std::function<void()> completed = nullptr);
    // The weighted random choice of the attack; the weapon the opponent removed from this
    // rooster is never chosen.
    FightAction decideAction() const;
    // Plays the action against its target.
    void doAction(FightActionData* data);
    // Plays the action's hit animation on this fighter.
    void hitAction(FightActionData* data);
    // An "impact" event of the attack: impacts is the animation's hit count (0 means 1).
    void impactEvent(int impacts);
    void decreaseHitpoint(int amount);
    void increaseHitpoint(int amount);
    // By the total HP stat times share, truncated.
    void increaseHitpointPercent(float share);
    void decreaseHitpointPercent(float share);
    void die();
    bool getFighterAlive() const { return _hitPoints > 0; }
    // The drawing's position; the origin without one.
    engine::Vec2 getPosition() const;
    // Shown in the ring; the drawing follows at the end of a running animation.
    void setFighterActive(bool active);
    bool getFighterActive() const { return _active; }
    void setShieldAnimation(bool on);
    // Plays name once, then "Idle" looped.
    void setDefenseAnimation(const std::string& name);
    // The end of an animation started through setAnimation.
    void animationFinishedCallback();

    RoosterData* getRoosterData() const { return _rooster.get(); }
    RoosterSkeleton* getSkeleton() const { return _skeleton.get(); }
    engine::SkeletonAnimation* getShield() const { return _shield.get(); }
    FightSession* getFightSession() const { return _fightSession; }
    void setFightSession(FightSession* session) { _fightSession = session; }
    FightActionData* getCurrentAction() const { return _currentAction; }
    int getHitPoints() const { return _hitPoints; }
    void setHitPoints(int hitPoints) { _hitPoints = hitPoints; }
    // The rooster's total HP stat.
    int getTotalHitPoints() const;
    int getTeam() const { return _team; }
    bool getIsLocal() const { return _isLocal; }
    bool isAnimating() const { return _animating; }
    bool getLoseShown() const { return _loseShown; }
    bool getDodgeNext() const { return _dodgeNext; }
    void setDodgeNext(bool dodge) { _dodgeNext = dodge; }

  private:
    std::unique_ptr<RoosterData> _rooster;
    engine::RefPtr<RoosterSkeleton> _skeleton;
    engine::RefPtr<engine::SkeletonAnimation> _shield;
    FightSession* _fightSession = nullptr;
    std::map<FightAction, std::unique_ptr<FightActionData>> _actions;
    FightActionData* _currentAction = nullptr;
    int _hitPoints = 0;
    int _team = 0;
    bool _isLocal = false;
    bool _animating = false;
    bool _active = true;
    bool _loseShown = false;
    bool _dodgeNext = false;
    // Callbacks of the drawing outlive nothing: they check this first.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Galdora
