#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <vector>

namespace Galdora {

// The kinds of fight-log step.
enum class FightAnalyticsType : int {
    Pattern = 0,
    ComboStarts = 1,
    FightDuration = 3,
    LongestComboStreak = 4,
};

// One step of the fight log.
struct FightAnalyticsStep {
    // Appends the step's twelve elements to array (an array value): the kind, the second and
    // the first value (null when negative), eight list entries (null past the list's end) and
    // the flag as 1 or 0.
    void fillJsonArray(rapidjson::Value& array, rapidjson::Document& document) const;

    FightAnalyticsType type = FightAnalyticsType::Pattern;
    int firstValue = 0;
    int secondValue = 0;
    std::vector<int> values;
    // True for a step about the player.
    bool flag = false;
};

// The log of one classic fight, owned by its screen: pattern steps, the combo counts of both
// sides and the fight's duration, sent with the commit for the pattern varieties.
class FightAnalytics {
  public:
    static constexpr size_t kStepValueCount = 8;

    // The start time is now (server clock).
    void fightStartEvent();
    // Closes the log once: the end time, the duration and the five closing steps; later calls
    // change nothing.
    void fightEndEvent();
    void addComboStart(bool player);
    // The side's longest streak becomes count when that is longer.
    void addComboStreak(int count, bool player);
    void addFightStep(FightAnalyticsType type, int firstValue, int secondValue,
                      const std::vector<int>& values, bool flag);
    // Appends every step, in order, to array as an array of its own.
    void fillJson(rapidjson::Value& array, rapidjson::Document& document) const;

    const std::vector<FightAnalyticsStep>& getSteps() const { return _steps; }
    int getDuration() const { return _duration; }
    int64_t getStartTime() const { return _startTime; }
    int64_t getEndTime() const { return _endTime; }
    int getComboStarts(bool player) const {
        return player ? _playerComboStarts : _opponentComboStarts;
    }
    int getLongestStreak(bool player) const {
        return player ? _playerLongestStreak : _opponentLongestStreak;
    }

  private:
    std::vector<FightAnalyticsStep> _steps;
    int _duration = 0;
    int64_t _startTime = 0;
    int64_t _endTime = 0;
    int _playerComboStarts = 0;
    int _opponentComboStarts = 0;
    int _playerLongestStreak = 0;
    int _opponentLongestStreak = 0;
};

}  // namespace Galdora
