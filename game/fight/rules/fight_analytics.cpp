/*
 * Gathers one fight's steps in memory and writes them out as nested JSON arrays. The combo
 * counters only change while the fight runs; fightEndEvent turns them into steps after the
 * duration. So fightStartEvent has to run before it, and fillJson holds the closing steps only
 * when called after it.
 */
#include "game/fight/rules/fight_analytics.h"

#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

// A default-built rapidjson value is JSON null, so -1 stands for "no value" while 0 is still sent
// as 0.
rapidjson::Value numberOrNull(int value) {
    return value < 0 ? rapidjson::Value() : rapidjson::Value(value);
}

}  // namespace

void FightAnalyticsStep::fillJsonArray(rapidjson::Value& array,
                                       rapidjson::Document& document) const {
    auto& allocator = document.GetAllocator();
    // Meaning lies in the position: a duration step of 90 becomes 3, null, 90, eight nulls, 0.
    array.PushBack(static_cast<int>(type), allocator);
    array.PushBack(numberOrNull(secondValue), allocator);
    array.PushBack(numberOrNull(firstValue), allocator);
    // Entries past the eighth are dropped, which keeps each step the same length.
    for (size_t i = 0; i < FightAnalytics::kStepValueCount; ++i) {
        array.PushBack(i < values.size() ? rapidjson::Value(values[i]) : rapidjson::Value(),
                       allocator);
    }
    array.PushBack(flag ? 1 : 0, allocator);
}

void FightAnalytics::fightStartEvent() {
    _startTime = UserSystem::getInstance()->getNowTime();
}

void FightAnalytics::fightEndEvent() {
    // A nonzero end time marks the log as closed, so the closing steps are not added twice.
    if (_endTime != 0) {
        return;
    }
    _endTime = UserSystem::getInstance()->getNowTime();
    // The low 32 bits, as the server reads it.
    _duration = static_cast<int>(static_cast<uint32_t>(_endTime - _startTime));
    addFightStep(FightAnalyticsType::FightDuration, _duration, -1, {}, false);
    addFightStep(FightAnalyticsType::LongestComboStreak, _playerLongestStreak, -1, {}, true);
    addFightStep(FightAnalyticsType::LongestComboStreak, _opponentLongestStreak, -1, {}, false);
    addFightStep(FightAnalyticsType::ComboStarts, _playerComboStarts, -1, {}, true);
    addFightStep(FightAnalyticsType::ComboStarts, _opponentComboStarts, -1, {}, false);
}

void FightAnalytics::addComboStart(bool player) {
    ++(player ? _playerComboStarts : _opponentComboStarts);
}

void FightAnalytics::addComboStreak(int count, bool player) {
    int& longest = player ? _playerLongestStreak : _opponentLongestStreak;
    if (count > longest) {
        longest = count;
    }
}

void FightAnalytics::addFightStep(FightAnalyticsType type, int firstValue, int secondValue,
                                  const std::vector<int>& values, bool flag) {
    _steps.push_back({type, firstValue, secondValue, values, flag});
}

void FightAnalytics::fillJson(rapidjson::Value& array, rapidjson::Document& document) const {
    for (const FightAnalyticsStep& step : _steps) {
        rapidjson::Value stepArray(rapidjson::kArrayType);
        step.fillJsonArray(stepArray, document);
        // PushBack moves stepArray and leaves it null, hence a fresh array for each step.
        array.PushBack(stepArray, document.GetAllocator());
    }
}

}  // namespace Galdora
