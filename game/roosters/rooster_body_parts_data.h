#pragma once

#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"

namespace Galdora {

// A rooster's race, 1 to 4 for the races with skeletons and body parts.
using Race = int;
// A body-part slot, 1 to 7 (slot 0 exists in the data but is never drawn at random).
using Slot = int;

// The body parts one race offers, per body slot: tint colours, part ids (skeleton attachment
// numbers), the skeleton slots the body slot dresses, and whether those are tinted.
class RoosterSlotData {
  public:
    // Fills the maps from one race object of the body-parts file: members "slot_0" to
    // "slot_7", each [colours [[r, g, b], ...], part ids, slot names, tint flag]. A value that
    // is not an object gives empty maps and true; a missing entry or a wrong type gives false
    // with the maps filled so far.
    bool initWithJson(const rapidjson::Value& race);

    // The slot has an entry in all four maps.
    bool getDataValidForSlot(Slot slot) const;

    // Empty lists (and false) for a slot without an entry.
    const std::vector<engine::Color4F>& getColors(Slot slot) const;
    const std::vector<int>& getPartIds(Slot slot) const;
    const std::vector<std::string>& getSlotNames(Slot slot) const;
    bool getTintFlag(Slot slot) const;

  private:
    std::map<Slot, std::vector<engine::Color4F>> _colors;
    std::map<Slot, std::vector<int>> _partIds;
    std::map<Slot, std::vector<std::string>> _slotNames;
    std::map<Slot, bool> _tintFlags;
};

// "roosters/body_parts_data.json": the body parts of every race.
class RoosterBodyPartsData {
  public:
    static constexpr const char* kFileName = "roosters/body_parts_data.json";

    // Parses the file's text: an object with "race", whose members "1" to "4" are race objects.
    // A race whose object does not read is left out. False when the text does not parse or
    // "race" is missing or of the wrong type.
    bool initWithText(const std::string& text);

    // None when the race has no data.
    const RoosterSlotData* getRoosterSlotData(Race race) const;

  private:
    std::map<Race, std::unique_ptr<RoosterSlotData>> _races;
};

}  // namespace Galdora
