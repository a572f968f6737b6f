#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace Galdora {

// One past war of an older clan's war log, seen from the viewed clan's side; or the placeholder
// row of an empty log.
class WarLogEntry : public engine::Ref {
  public:
    enum Result : int { Victory = 1, Defeat = 2, Draw = 3 };
    // Stages of a war whose experience a log entry holds.
    static constexpr unsigned kXpStages = 3;

    // The war of one element of the "clan_log" reply's "Data", seen from clanId's side.
    static WarLogEntry* create(const rapidjson::Value& war, int64_t clanId);
    // The placeholder that says the log is empty.
    static WarLogEntry* createNoContent();
    // A sample war, for trying the log's rows.
    static WarLogEntry* createRandom();

    ~WarLogEntry() override = default;
    // Reads the war; a missing, null or mistyped value keeps its default, so it never fails.
    virtual bool initJSON(const rapidjson::Value& war, int64_t clanId);
    virtual bool initRandom();
    bool initNoContent();

    bool noContent = false;
    std::string firstClanName;
    std::string secondClanName;
    int firstClanStars = 0;
    int secondClanStars = 0;
    int firstClanIcon = 0;
    int secondClanIcon = 0;
    int result = Draw;
    int64_t clanId = 0;
    // The viewed clan's rewards; none after a defeat.
    int gold = 0;
    int gem = 0;
    // Per stage of the viewed clan's "Xp": the stage's total and what the clan earned of it.
    std::vector<int> xpTotals;
    std::vector<int> xpEarned;

  protected:
    WarLogEntry() = default;
};

}  // namespace Galdora
