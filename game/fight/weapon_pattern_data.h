#pragma once

#include <string>

namespace Galdora {

// The target patterns of a weapon in the pattern mini-game. This stand-in only checks and
// counts the rows; the fight subsystem brings the patterns themselves.
class WeaponPatternData {
  public:
    // Replaces the rows with those of a JSON array text; false when the text does not read as
    // an array.
    bool initFromJson(const std::string& text);
    int getPatternsCount() const { return _patternsCount; }

  private:
    int _patternsCount = 0;
};

}  // namespace Galdora
