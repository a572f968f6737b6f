#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "game/fight/pattern/pattern_series.h"
#include "game/fight/roll/action_popup_base.h"
#include "game/fight/rules/draw_chance_holder.h"

namespace Galdora {

class FightSession;
class RoosterShopItem;

// The tap-timing game of the online fight, over the fight's overlay: the roll shows the
// attacker's drawn action, then targets travel along the action's patterns through the
// target point; each tap (or a target that ends its path untapped) is graded by the target's
// distance from the point. The side's score table turns the grades into a multiplier that goes
// to the session as the attack or defence factor; an all-perfect series earns the bonus
// targets and keeps the turn. The consumable acts at once.
//
// A series without patterns (no list, or no bonus list after all perfects) ends at once with
// what it earned, a rage challenge after the rage time, so that the fight never waits for
// targets that cannot come.
class FightPatternChallenge : public ActionPopupBase {
  public:
    static constexpr const char* kFightSheet = "FightScene";
    static constexpr const char* kRollName = "fight_roll";
    static constexpr const char* kTargetName = "target";
    static constexpr int kRollZOrder = 100;
    static constexpr int kNoExcludedAction = 7;
    static constexpr int kRageTimeConfig = 127;
    // Feedback shows this high above the defending fighter.
    static constexpr float kFeedbackRise = 160;

    // The session is not owned and outlives the challenge; its overlay carries the roll and
    // the feedback. excludedAction: the action the roll shows at 0 (7 for none). None when the
    // initialiser fails (no session, no attacker).
    static FightPatternChallenge* create(FightAction action, FightSession* fight, bool defence,
                                         FightAbility ability, int excludedAction);

    // The draw chances the roll shows: the attacker's punch, weapons and consumable, 0 for the
    // excluded action and those the fighter lacks; all on the punch with the weapon lock.
    DrawChanceHolder getDrawChanceHolder() const;
    // Shows the roll and picks the action's item and pattern list.
    virtual bool createStand(bool fromCaller, FightAction action);
    // The targets, the consumable or the rage; the roll calls it when it stops.
    virtual void startTargetActions();

    // Grades the target, scores it, shows the feedback and moves on.
    void onTap(engine::Node* target);
    // 0 for a missing or hidden target, else 1 - min(distance / radius, 1).
    float getTargetGrade(const engine::Node* target) const;
    void startNextPattern();
    void showBonusPattern();
    // Hands the multiplier to the session and leaves; once.
    void onFinishied();

    // The target of the pattern index, or null.
    engine::Node* getTarget(int tag) const { return _series.getTarget(tag); }
    FightAction getAction() const { return _action; }
    bool getIsDefense() const { return _defence; }
    const RoosterShopItem* getActionItem() const { return _actionItem; }
    const WeaponPatternData* getPatternList() const { return _series.getPatternList(); }
    const engine::Vec2& getTargetCentre() const { return _series.getTargetCentre(); }
    int getCurrentTarget() const { return _series.getCurrentTarget(); }
    const std::vector<int>& getGrades() const { return _series.getGrades(); }
    float getTotal() const { return _series.getTotal(); }
    bool getPerfect() const { return _series.getPerfect(); }
    bool getRage() const { return _rage; }
    bool isFinished() const { return _finished; }
    bool getBonusPatternsStarted() const { return _series.getBonusStarted(); }
    const PatternBonusHolder& getBonusHolder() const { return _series.getBonusHolder(); }

    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    const char* getTypeName() const override { return "FightPatternChallenge"; }

  private:
    FightPatternChallenge() = default;
    bool initWithFight(FightAction action, FightSession* fight, bool defence, FightAbility ability,
                       int excludedAction);
    // Sends the result to the session once, then leaves.
    void emit(float attackFactor, float defenceFactor, FightActionType type, bool perfect);
    engine::Node* fightScreen() const;

    FightSession* _fight = nullptr;
    FightAction _action = FightAction::Punch;
    bool _defence = false;
    FightAbility _ability = FightAbility::None;
    int _excludedAction = kNoExcludedAction;
    const RoosterShopItem* _actionItem = nullptr;
    // Its targets are children of this challenge.
    PatternSeries _series;
    bool _rage = false;
    float _rageTimeLeft = 0;
    bool _finished = false;
    int _savedMusicVolume = 0;
};

}  // namespace Galdora
