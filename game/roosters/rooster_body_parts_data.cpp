/*
 * Turns the body-parts JSON text into lookup tables, first by race and then by body slot. The text
 * reader hands each race object to a slot reader, which fills four parallel maps keyed by slot,
 * and keeps only the races that read without error. Lookups do not change the tables, and a slot
 * without an entry gets a shared empty value.
 */
#include "game/roosters/rooster_body_parts_data.h"

#include <stdexcept>

#include "game/core/data/parser_helper.h"
#include "game/roosters/json_reading.h"

namespace Galdora {

namespace {

constexpr Slot kLastDataSlot = 7;
constexpr size_t kRoosterBodyPartsDataMaxFileBytes = 1u << 20;

// The fallback is static, so the reference handed out stays valid after the call. There is one
// such object for each map type, and it is const because callers share it.
template <class Map>
const typename Map::mapped_type& entryOrEmpty(const Map& map, Slot slot) {
    static const typename Map::mapped_type empty{};
    const auto it = map.find(slot);
    return it == map.end() ? empty : it->second;
}

}  // namespace

// Earlier contents are cleared first, so a second read does not append to the old lists. When a
// slot fails halfway, its colours may already be stored while its later maps lack it, which is why
// getDataValidForSlot asks all four.
bool RoosterSlotData::initWithJson(const rapidjson::Value& race) {
    _colors.clear();
    _partIds.clear();
    _slotNames.clear();
    _tintFlags.clear();
    if (!race.IsObject()) {
        return true;
    }
    try {
        for (Slot slot = 0; slot <= kLastDataSlot; ++slot) {
            const std::string key = "slot_" + std::to_string(slot);
            // Slots are optional one by one; a gap does not end the loop.
            if (!race.HasMember(key.c_str())) {
                continue;
            }
            const rapidjson::Value& entry = race[key.c_str()];
            const rapidjson::Value& colors =
                ParserHelper::getArrayItem<const rapidjson::Value&>(entry, 0);
            auto& colorList = _colors[slot];
            for (unsigned i = 0; i < ParserHelper::getArray(colors).Size(); ++i) {
                const auto rgb = readArrayItems<float>(ParserHelper::getArray(colors[i]));
                // Throws the type caught below, so a short colour fails the whole race. Numbers
                // after the third are ignored and alpha is set to 1, so [0.5, 0.2, 0.1] becomes
                // (0.5, 0.2, 0.1, 1).
                if (rgb.size() < 3) {
                    throw std::invalid_argument("json: index out of range");
                }
                colorList.emplace_back(rgb[0], rgb[1], rgb[2], 1.0f);
            }
            const auto partIds =
                readArrayItems<int>(ParserHelper::getArrayItem<const rapidjson::Value&>(entry, 1));
            _partIds[slot].insert(_partIds[slot].end(), partIds.begin(), partIds.end());
            const auto names = readArrayItems<std::string>(
                ParserHelper::getArrayItem<const rapidjson::Value&>(entry, 2));
            _slotNames[slot].insert(_slotNames[slot].end(), names.begin(), names.end());
            _tintFlags[slot] = ParserHelper::getArrayItem<bool>(entry, 3);
        }
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

bool RoosterSlotData::getDataValidForSlot(Slot slot) const {
    return _colors.count(slot) && _partIds.count(slot) && _slotNames.count(slot) &&
           _tintFlags.count(slot);
}

const std::vector<engine::Color4F>& RoosterSlotData::getColors(Slot slot) const {
    return entryOrEmpty(_colors, slot);
}

const std::vector<int>& RoosterSlotData::getPartIds(Slot slot) const {
    return entryOrEmpty(_partIds, slot);
}

const std::vector<std::string>& RoosterSlotData::getSlotNames(Slot slot) const {
    return entryOrEmpty(_slotNames, slot);
}

bool RoosterSlotData::getTintFlag(Slot slot) const {
    return entryOrEmpty(_tintFlags, slot);
}

// Each race is read into its own object and moved into the map only on success, so a half-filled
// race cannot be looked up.
bool RoosterBodyPartsData::initWithText(const std::string& text) {
    rapidjson::Document document;
    if (!ParserHelper::parseDocument(text, document, kRoosterBodyPartsDataMaxFileBytes)) {
        return false;
    }
    try {
        const rapidjson::Value& races =
            ParserHelper::getValueByKey<const rapidjson::Value&>(document, "race");
        for (Race race = 1; race <= 4; ++race) {
            const std::string key = std::to_string(race);
            if (!races.IsObject() || !races.HasMember(key.c_str())) {
                continue;
            }
            auto data = std::make_unique<RoosterSlotData>();
            if (data->initWithJson(races[key.c_str()])) {
                _races[race] = std::move(data);
            }
        }
    } catch (const std::invalid_argument&) {
        return false;
    }
    return true;
}

// The pointer belongs to this object and must not outlive it.
const RoosterSlotData* RoosterBodyPartsData::getRoosterSlotData(Race race) const {
    const auto it = _races.find(race);
    return it == _races.end() ? nullptr : it->second.get();
}

}  // namespace Galdora
