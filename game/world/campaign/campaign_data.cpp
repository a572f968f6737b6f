/*
 * Turns campaign JSON into worlds, districts and levels and answers lookups in them. The world's
 * init makes a district for each member of its object, the district's init makes a level for each
 * array element, and the level's init reads opponent, rewards and objective. An entry that fails
 * to load is stored as null and not dropped, so positions still match the JSON and lookups have to
 * allow for empty slots. The objective's text is put together on request.
 */
#include "game/world/campaign/campaign_data.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/roosters/json_reading.h"
#include "game/roosters/shop_item_base.h"
#include "game/roosters/shop_system.h"
#include "game/world/campaign/campaign_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr const char* kObjectiveKeyPrefix = "CAMP_OBJ_";
constexpr const char* kRarityKeyPrefix = "RARITY_";
constexpr const char* kDefaultObjective = "Win The Rooster";

// Objective types whose text takes the objective value as a number, a rarity name or an item
// name.
bool takesNumber(int type) {
    switch (type) {
        case 5:
        case 9:
        case 12:
        case 14:
        case 16:
        case 18:
            return true;
        default:
            return false;
    }
}
constexpr bool takesRarity(int type) {
    return type == 7 || type == 8;
}
constexpr int kItemObjective = 10;

// An optional integer member: its value when present and an integer, else the fallback.
int campaignDataOptionalInt(const Json& object, const char* key, int fallback) {
    int value = fallback;
    // When the read fails the assignment is not reached, so value still holds the fallback.
    readsWithoutError([&] { value = ParserHelper::getValueByKey<int>(object, key); });
    return value;
}

// Null means either an index outside the list or a slot whose entry failed to load; the caller
// cannot tell which.
template <class T>
const T* slotAt(const std::vector<std::unique_ptr<T>>& slots, int index) {
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) {
        return nullptr;
    }
    return slots[static_cast<size_t>(index)].get();
}

// Searches in list order, so the first of several entries with the same id wins.
template <class T>
const T* firstWithId(const std::vector<std::unique_ptr<T>>& slots, int id) {
    for (const auto& slot : slots) {
        if (slot && slot->getId() == id) {
            return slot.get();
        }
    }
    return nullptr;
}

}  // namespace

// Reads a leading number and ignores what follows it: " +12b" gives 12. A key without a number, or
// with one too large for an int, gives 0, the same as the key "0".
int campaignKeyNumber(const std::string& key) {
    size_t start = 0;
    while (start < key.size() && std::isspace(static_cast<unsigned char>(key[start]))) {
        ++start;
    }
    int value = 0;
    const char* first = key.data() + start;
    const char* last = key.data() + key.size();
    // std::from_chars accepts a minus sign but no plus, so the plus is stepped over here.
    if (first != last && *first == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, last, value);
    (void)end;
    return error == std::errc() ? value : 0;
}

bool CampaignBaseData::init(const Json& level) {
    _rewards = {};
    // Built aside and moved into the member only after the checks, so a failed init leaves
    // _opponent untouched.
    auto opponent = std::make_unique<RoosterData>();
    if (!opponent->initWithJson(level) || !level.HasMember("objective")) {
        return false;
    }
    _opponent = std::move(opponent);
    // From here on missing members are tolerated: the id becomes -1, a reward, objective type or
    // objective value becomes 0, and _dialog keeps what it had.
    _id = campaignDataOptionalInt(level, "id", -1);
    readsWithoutError([&] { _dialog = ParserHelper::getValueByKey<std::string>(level, "dialog"); });
    _rewards[static_cast<int>(CampaignRewardType::Gem)] = campaignDataOptionalInt(level, "gem", 0);
    _rewards[static_cast<int>(CampaignRewardType::Gold)] =
        campaignDataOptionalInt(level, "gold", 0);
    _rewards[static_cast<int>(CampaignRewardType::Chest)] =
        campaignDataOptionalInt(level, "chest", 0);
    const Json& objective = level["objective"];
    _objective.type = campaignDataOptionalInt(objective, "type", 0);
    _objective.value = campaignDataOptionalInt(objective, "value", 0);
    // Taken after the last point of failure, so a level that does not load uses up no serial
    // number.
    _serialNumber = CampaignSystem::getInstance()->takeLevelSerialNumber();
    return true;
}

// Picks the sentence by type, then fills in the value in the form that type needs. Type 7 with
// value 3 takes the text of CAMP_OBJ_7 and inserts the text of RARITY_3.
std::string CampaignBaseData::getObjectiveString() const {
    GameOptions* options = GameOptions::getInstance();
    std::string text =
        options->getLocalizedString(kObjectiveKeyPrefix + std::to_string(_objective.type));
    if (text.empty()) {
        text = kDefaultObjective;
    }
    if (takesNumber(_objective.type)) {
        return GameHelpers::formatLocalized(text, _objective.value);
    }
    if (takesRarity(_objective.type)) {
        return GameHelpers::formatLocalized(
            text, options->getLocalizedString(kRarityKeyPrefix + std::to_string(_objective.value)));
    }
    // If the shop has no such item, the sentence is returned below without being filled in.
    if (_objective.type == kItemObjective) {
        if (const ShopItemBase* item = ShopSystem::getInstance()->getItemById(_objective.value)) {
            return GameHelpers::formatLocalized(text, item->getName());
        }
    }
    return text;
}

bool CampaignDistrictData::init(const Json& district, int id) {
    _id = id;
    _levels.clear();
    const bool read = readsWithoutError([&] {
        _name = ParserHelper::getValueByKey<std::string>(district, "name");
        // Called only for its failure when the member is missing; that makes the lookup of
        // "roosters" below valid.
        ParserHelper::getMember(district, "roosters");
    });
    if (!read) {
        return false;
    }
    const Json& levels = district["roosters"];
    // A "roosters" member that is not an array still gives a valid district, one without levels.
    if (!levels.IsArray()) {
        return true;
    }
    _levels.reserve(levels.Size());
    for (const Json& item : levels.GetArray()) {
        auto level = std::make_unique<CampaignBaseData>();
        _levels.push_back(level->init(item) ? std::move(level) : nullptr);
    }
    return true;
}

const CampaignBaseData* CampaignDistrictData::getLevelDataByIndex(int index) const {
    return slotAt(_levels, index);
}

const CampaignBaseData* CampaignDistrictData::getLevelDataById(int id) const {
    return firstWithId(_levels, id);
}

// True for an index past the last level: with 5 levels, 4 gives false and 5 gives true. A negative
// index gives false, and a district without levels is finished at index 0.
bool CampaignDistrictData::isLevelsFinished(int index) const {
    return index >= 0 && static_cast<size_t>(index) >= _levels.size();
}

bool CampaignWorldData::init(const Json& world, const std::string& key) {
    _id = campaignKeyNumber(key);
    _name = key;
    _districts.clear();
    // A world that is not an object is kept, with its id and name but no districts.
    if (!world.IsObject()) {
        return true;
    }
    for (const auto& member : world.GetObject()) {
        const std::string districtKey(member.name.GetString(), member.name.GetStringLength());
        auto district = std::make_unique<CampaignDistrictData>();
        // The district's id comes from its member name, not from its content: the key "3" gives id
        // 3.
        const bool read = district->init(member.value, campaignKeyNumber(districtKey));
        _districts.push_back(read ? std::move(district) : nullptr);
    }
    return true;
}

const CampaignDistrictData* CampaignWorldData::getDistrictDataByIndex(int index) const {
    return slotAt(_districts, index);
}

const CampaignDistrictData* CampaignWorldData::getDistrictDataById(int id) const {
    return firstWithId(_districts, id);
}

const CampaignBaseData* CampaignWorldData::getLevelDataByIndex(int districtIndex,
                                                               int levelIndex) const {
    const CampaignDistrictData* district = getDistrictDataByIndex(districtIndex);
    return district ? district->getLevelDataByIndex(levelIndex) : nullptr;
}

// Goes through the districts in order, so if two of them hold the same level id, the earlier
// district's level is returned.
const CampaignBaseData* CampaignWorldData::getLevelDataById(int id) const {
    for (const auto& district : _districts) {
        if (const CampaignBaseData* level = district ? district->getLevelDataById(id) : nullptr) {
            return level;
        }
    }
    return nullptr;
}

// Same rule as isLevelsFinished; districts that failed to load count too, as they keep their
// slots.
bool CampaignWorldData::isDistricstsFinished(int index) const {
    return index >= 0 && static_cast<size_t>(index) >= _districts.size();
}

}  // namespace Galdora
