#pragma once

#include <string>
#include <vector>

#include "game/fight/pattern/pattern_data.h"

namespace Galdora {

// The move patterns of a weapon (its "pt" text), or the default and bonus lists of the server
// configuration, sorted by how long each pattern takes (delay plus duration). A pattern's index
// in the sorted list is the tag of its target.
class WeaponPatternData {
  public:
    // Replaces the list with the patterns of a JSON array text; elements that do not read are
    // dropped. False when no pattern is left (or the text is no JSON array).
    bool initFromJson(const std::string& text);
    int getPatternsCount() const { return static_cast<int>(_patterns.size()); }
    // None for an index out of range.
    const PatternData* getPattern(int index) const;
    // The movement of pattern index (see PatternData::getAction); none out of range.
    engine::FiniteTimeAction* getAction(const PatternData::NodeCallback& onStart,
                                        const PatternData::NodeCallback& onEnd, int index,
                                        bool mirrored, int speedLevel) const;

  private:
    std::vector<PatternData> _patterns;
};

}  // namespace Galdora
