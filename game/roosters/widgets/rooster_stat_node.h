#pragma once

#include <array>
#include <string>

#include "engine/scene/node.h"
#include "game/core/services/gd_label.h"
#include "game/roosters/rooster_data.h"

namespace Galdora {

// The four stats of a rooster, each with its training boost in green beside it, at four
// positions the owner chooses. Value and boost read as one text across the stat's point; a
// stat without a boost is centred on it. HP has no boost.
class RoosterStatNode : public engine::Node {
  public:
    static constexpr int kStatCount = 4;
    using Positions = std::array<engine::Vec2, kStatCount>;

    // Positions by RoosterStat. Without a rooster every value is 0 and there are no boosts.
    static RoosterStatNode* create(const RoosterData* rooster, const Positions& positions);

    // Values from the rooster's base stats, boosts from its training stats.
    void setRoosterData(const RoosterData* rooster);
    // HP, strength, charisma, agility.
    void setRoosterStats(int hp, int strength, int charisma, int agility);
    // Boosts of strength, charisma and agility.
    void setRoosterTrainingStats(int strength, int charisma, int agility);
    // One boost text; an index outside the stats is ignored.
    void setRoosterTrainingStatLabelText(int stat, const std::string& text);
    // Shows or hides the boosts (HP's stays hidden).
    void setTrainingVisible(bool visible);

    gdLabel* getValueLabel(RoosterStat stat) const;
    gdLabel* getBoostLabel(RoosterStat stat) const;
    // The boost text as set, without the label's padding.
    const std::string& getBoostText(RoosterStat stat) const;

    const char* getTypeName() const override { return "RoosterStatNode"; }

  private:
    RoosterStatNode() = default;
    bool init(const RoosterData* rooster, const Positions& positions);
    // The value and boost of a stat as one text across its point.
    void alignStat(int stat);

    std::array<gdLabel*, kStatCount> _valueLabels{};  // children
    std::array<gdLabel*, kStatCount> _boostLabels{};  // children
    // The boost texts as set: the labels pad theirs.
    std::array<std::string, kStatCount> _boostTexts;
};

}  // namespace Galdora
