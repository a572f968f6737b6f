#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "game/fight/pattern/pattern_series.h"
#include "game/fight/roll/action_popup_base.h"

namespace engine {
class Sprite;
namespace ui {
class ProgressTimer;
}
}  // namespace engine

namespace Galdora {

class RoosterShopItem;

// The tap-timing mini-game of the classic fight. The fight roll shows the drawn action, then
// tap targets travel along the action's move patterns through a target zone; each tap (or a
// target that ends its path untapped) is graded by the target's distance from the zone's
// centre, the grades add up to an attack or defence quality, and the quality goes to the fight
// screen's doAction. An all-perfect series earns the bonus patterns; the rage action runs a
// timed tapping spree instead; the consumable acts at once. The same popup, mirrored, serves
// the player's defence (fight variety 4).
//
// A series without patterns (no list, or no bonus list after all perfects) ends at once with
// what it earned, so that the fight never waits for targets that cannot come.
class PatternActionPopup : public ActionPopupBase {
  public:
    enum PatternQuality : int { Perfect = 0, Good = 1, Bad = 2 };

    static constexpr const char* kFightSheet = "FightScene";
    static constexpr const char* kRollName = "fight_roll";
    static constexpr const char* kTargetName = "target";
    static constexpr int kRollZOrder = 100;
    // Touches closer than this to the zone's centre are rage taps.
    static constexpr float kRageTapRadius = 80;

    // None when the initialiser fails. The tutorial popup makes its stand itself.
    static PatternActionPopup* create(FightScene* fightScene, bool isDefense, bool tutorial);

    virtual bool init(FightScene* fightScene, bool isDefense, bool tutorial);
    // Picks the action (the fight's automatic choice when fromCaller is false), spins the
    // fight roll and picks the action item and the pattern list. True.
    virtual bool createStand(bool fromCaller, FightAction action);
    // Starts the targets, the consumable or the rage spree; the roll calls it when it stops.
    virtual void startTargetActions();

    // Grades the target (appends the grade, scores it, shows the feedback) and moves on.
    void onTap(engine::Node* target);
    // 0 for a missing or hidden target, else 1 - min(distance / radius, 1).
    float getTargetGrade(engine::Node* target) const;
    PatternQuality determinePatternQuality(float grade) const;
    void startNextPattern();
    void showBonusPattern();
    // Hands the quality to the fight and leaves.
    void onFinishied();
    void rageTap(const engine::Vec2& point);
    bool isValidDefenseCombo() const;
    // Removes every live target (the player leaves a training fight).
    void stopAllActions();
    void returnToFightScene();

    // The target of the pattern index, or null.
    engine::Node* getTarget(int tag) const { return _series.getTarget(tag); }
    bool hasLiveTargets() const { return _series.hasLiveTargets(); }

    bool getIsDefense() const { return _isDefense; }
    FightAction getAction() const { return _action; }
    const RoosterShopItem* getActionItem() const { return _actionItem; }
    const WeaponPatternData* getPatternList() const { return _series.getPatternList(); }
    const WeaponPatternData* getDefaultList() const { return _series.getDefaultList(); }
    const WeaponPatternData* getBonusList() const { return _series.getBonusList(); }
    int getCurrentTarget() const { return _series.getCurrentTarget(); }
    const std::vector<int>& getGrades() const { return _series.getGrades(); }
    float getQualityTotal() const { return _series.getTotal(); }
    bool getAllPerfect() const { return _series.getPerfect(); }
    const engine::Vec2& getTargetCentre() const { return _series.getTargetCentre(); }
    engine::Sprite* getBonusHolder() const { return _series.getBonusHolder().holder; }
    engine::ui::ProgressTimer* getBonusBar() const { return _series.getBonusHolder().bar; }
    bool isRageRunning() const { return _rageRunning; }
    float getRageTimeLeft() const { return _rageTimeLeft; }
    int getRageDamageCap() const { return _rageDamageCap; }
    int getRageDamage() const { return _rageDamage; }
    int getRageTaps() const { return _rageTaps; }
    bool getCountTaps() const { return _countTaps; }
    bool isFinished() const { return _finished; }
    bool getBonusPatternsStarted() const { return _series.getBonusStarted(); }

    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    const char* getTypeName() const override { return "PatternActionPopup"; }

  protected:
    PatternActionPopup() = default;

    bool isTutorial() const { return _tutorial; }
    void setAction(FightAction action) { _action = action; }

  private:
    void startRage();
    void finishRage();

    bool _isDefense = false;
    bool _tutorial = false;
    bool _finished = false;
    FightAction _action = FightAction::Punch;
    // Not owned: a catalogue item.
    const RoosterShopItem* _actionItem = nullptr;
    // Its targets are children of this popup.
    PatternSeries _series;
    engine::Size _visibleSize;
    float _challengeLimit = 0;
    bool _rageRunning = false;
    float _rageTimeLeft = 0;
    int _rageDamageCap = 0;
    int _rageDamage = 0;
    int _rageTaps = 0;
    bool _countTaps = false;
    int _savedMusicVolume = 0;
};

}  // namespace Galdora
