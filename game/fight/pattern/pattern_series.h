#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/geometry.h"
#include "game/fight/pattern/pattern_grading.h"
#include "game/fight/pattern/weapon_pattern_data.h"

namespace engine {
class Node;
}

namespace Galdora {

class RoosterShopItem;

// One series of tap targets, as the pattern games of both fights play it: the action's pattern
// list, the targets that travel along it through the target point, their grades and score, the
// bonus holder, and the bonus targets an all-perfect series earns. The owner (the popup whose
// children the targets are) grades each target through tap, shows the feedback, and hands the
// result on when the series finishes.
class PatternSeries {
  public:
    // Called with a target that was tapped or ended its path untapped.
    using TargetEnded = std::function<void(engine::Node*)>;
    // Called when the series has nothing left to grade; the owner guards against a second call.
    using Finished = std::function<void()>;
    // The speed level of the targets (the fight's combo count) when they start.
    using SpeedLevel = std::function<int()>;

    PatternSeries() = default;
    // The targets' movements point back at the series: it stays where its owner made it.
    PatternSeries(const PatternSeries&) = delete;
    PatternSeries& operator=(const PatternSeries&) = delete;

    // Reads the default and bonus lists and the side's grading, places the target point for the
    // side and adds the bonus holder to the owner; the fight sheet must be loaded. The owner
    // outlives the series and the callbacks.
    void init(engine::Node* owner, bool defence, TargetEnded onTargetEnded, Finished onFinished,
              SpeedLevel speedLevel);
    // Plays the default list, or the item's own when it is a weapon that has one.
    void selectPatterns(const RoosterShopItem* item);
    // Adds the pulsing rage target at the target point to the owner.
    void addRageTarget() const;

    // One target per pattern of the list, tagged with its index; a list without patterns
    // finishes at once.
    void start();
    // Grades a live target, scores it, calls showFeedback with its quality, removes it, updates
    // the bonus holder and moves on. Nothing for a target that is not live.
    void tap(engine::Node* target,
             const std::function<void(PatternGrading::Quality)>& showFeedback);
    // The next target; after the last one the bonus targets (all perfect) or the finish.
    void startNextPattern();
    // The bonus targets, all tagged with the pattern count; without a bonus list, the finish.
    void showBonusPattern();
    // Stops and removes every live target.
    void removeTargets();
    // Back to the first target; the multiplier the series earned (1 without patterns).
    float finish();

    // 0 for a missing or hidden target, else 1 - min(distance / radius, 1).
    float grade(const engine::Node* target) const;
    // The live target of the pattern index, or null.
    engine::Node* getTarget(int tag) const;
    bool hasLiveTargets() const { return !_targets.empty(); }
    int patternCount() const;

    const PatternGrading& getGrading() const { return _grading; }
    const engine::Vec2& getTargetCentre() const { return _targetCentre; }
    const WeaponPatternData* getPatternList() const { return _patterns; }
    const WeaponPatternData* getDefaultList() const { return _defaultPatterns.get(); }
    const WeaponPatternData* getBonusList() const { return _bonusPatterns.get(); }
    const PatternBonusHolder& getBonusHolder() const { return _bonus; }
    int getCurrentTarget() const { return _currentTarget; }
    const std::vector<int>& getGrades() const { return _grades; }
    float getTotal() const { return _total; }
    bool getPerfect() const { return _perfect; }
    bool getBonusStarted() const { return _bonusStarted; }

  private:
    void startTargets(const WeaponPatternData& list, const char* frame, int sharedTag);

    // Not owned: the targets and the bonus holder are its children.
    engine::Node* _owner = nullptr;
    bool _defence = false;
    TargetEnded _onTargetEnded;
    Finished _onFinished;
    SpeedLevel _speedLevel;
    engine::Vec2 _targetCentre;
    PatternGrading _grading;
    std::unique_ptr<WeaponPatternData> _defaultPatterns;
    std::unique_ptr<WeaponPatternData> _bonusPatterns;
    // Not owned: a list of the item's or of this series.
    const WeaponPatternData* _patterns = nullptr;
    std::vector<engine::Node*> _targets;
    PatternBonusHolder _bonus;
    int _currentTarget = 0;
    std::vector<int> _grades;
    float _total = 0;
    bool _perfect = true;
    bool _bonusStarted = false;
};

}  // namespace Galdora
