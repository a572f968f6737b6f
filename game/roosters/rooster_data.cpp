/*
 * Holds one rooster's stats, training, equipped items and body parts, and tells the drawings bound
 * to it when its look may have changed. The state is filled from server JSON, from the configured
 * defaults of a race, or by copying another rooster. Item slots hold catalogue ids, with 0 for an
 * empty slot; ShopSystem turns an id into an item and InventorySystem knows its uses and repair.
 * The setters for items and body parts end by notifying the drawings, while the stat setters, the
 * JSON readers and the copy do not.
 */
#include "game/roosters/rooster_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/runtime/random.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/parser_helper.h"
#include "game/roosters/inventory_system.h"
#include "game/roosters/json_reading.h"
#include "game/roosters/rooster_shop_item.h"
#include "game/roosters/rooster_system.h"
#include "game/roosters/shop_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

// Server configuration: the default stats of a new rooster per race.
constexpr ConfigType kRoosterDefaults = 36;
constexpr Race kLastRace = 4;
constexpr Slot kFirstRandomSlot = 1;
constexpr Slot kLastRandomSlot = 7;
constexpr int kLastGymArmorLevel = 9;
// The gym armour of room level L is the pair (29910 + L, 29930 + L).
constexpr int kGymArmorBase[2] = {29910, 29930};
// Boosted stats are strength, charisma and agility; HP never is.
constexpr RoosterStat kBoostedStats[3] = {RoosterStat::Strength, RoosterStat::Charisma,
                                          RoosterStat::Agility};
// The armour slots in the order the gym armour empties and copies them.
constexpr RoosterItemSlot kGymArmorSlots[3] = {
    RoosterItemSlot::SecondArmor, RoosterItemSlot::FirstArmor, RoosterItemSlot::ThirdArmor};

// Looks up with find, not the index operator, so that asking for a missing stat does not add it;
// getRoosterTotalStat depends on which stats are present.
int valueOr0(const std::map<RoosterStat, int>& stats, RoosterStat stat) {
    const auto it = stats.find(stat);
    return it == stats.end() ? 0 : it->second;
}

bool isBoosted(RoosterStat stat) {
    return std::find(std::begin(kBoostedStats), std::end(kBoostedStats), stat) !=
           std::end(kBoostedStats);
}

}  // namespace

// The list is copied and emptied before the calls, so a drawing that unbinds itself in its
// callback does not disturb the loop.
RoosterData::~RoosterData() {
    const auto drawings = _boundSkeletons;
    _boundSkeletons.clear();
    for (RoosterDrawing* drawing : drawings) {
        drawing->onRoosterDataDestroyed();
    }
}

// Common start of the JSON and race initialisers. The name, xp, tickets, durability and bound
// drawings are left alone, so a rooster that is read again keeps its drawings.
void RoosterData::initCommon(Race race) {
    _race = race;
    _stats.clear();
    _trainingStats.clear();
    _bodyParts.clear();
    _assignedItems.fill(0);
    _level = 0;
    _id = 0;
    _endTrainTime = 0;
}

// Both results count: a thrown error leaves read at false, and readJson can also refuse data
// without throwing.
bool RoosterData::initWithJson(const Json& rooster) {
    bool read = false;
    const bool noError = readsWithoutError([&] { read = readJson(rooster); });
    return noError && read;
}

// The data is tried on a scratch rooster first, because a failing readJson may already have
// overwritten part of its object. This rooster is changed only when the trial succeeds and the
// race and id match. An id of 0 here means none is known yet, so whatever id arrives is accepted.
bool RoosterData::updateWithJson(const Json& rooster) {
    RoosterData scratch;
    if (!scratch.initWithJson(rooster) || scratch._race != _race ||
        (_id != 0 && scratch._id != _id)) {
        return false;
    }
    return initWithJson(rooster);
}

// The race is checked before initCommon, so a missing or too high race leaves the object
// untouched. Errors after that point leave it partly filled.
bool RoosterData::readJson(const Json& rooster) {
    const int race = ParserHelper::getValueByKey<int>(rooster, "roosterRace");
    if (race > kLastRace) {
        return false;
    }
    initCommon(race);
    _id = ParserHelper::getValueByKey<long long>(rooster, "id");
    _name = ParserHelper::tryGetValueByKey<std::string>(rooster, "name").value_or(std::string());

    const Json& levelInfo = ParserHelper::getArray(ParserHelper::getMember(rooster, "levelInfo"));
    // "levelInfo" must be an array but may be short: [12, 340] gives level 12 and xp 340, and an
    // empty one leaves level 0.
    if (levelInfo.Size() > 0) {
        _level = ParserHelper::getArrayItem<int>(levelInfo, 0);
    }
    if (levelInfo.Size() > 1) {
        _xp = ParserHelper::getArrayItem<int>(levelInfo, 1);
    }
    const auto stats = readArrayItems<int>(ParserHelper::getMember(rooster, "stats"));
    // The position in the array is the stat's enum value.
    for (size_t i = 0; i < stats.size(); ++i) {
        _stats[static_cast<RoosterStat>(i)] = stats[i];
    }
    // The result is ignored on purpose of the flow: training is optional, and a rooster without it
    // still reads.
    setTrainingData(rooster);
    const Json& equipment = ParserHelper::getArray(ParserHelper::getMember(rooster, "equipment"));
    // Surplus entries are dropped, and slots beyond a short list stay at the 0 set by initCommon.
    for (unsigned i = 0; i < equipment.Size() && i < _assignedItems.size(); ++i) {
        _assignedItems[i] = ParserHelper::getArrayItem<int>(equipment, i);
    }

    if (!ParserHelper::memberValid(rooster, "bodyParts")) {
        return true;
    }
    // The body parts come as JSON text inside the rooster.
    rapidjson::Document parts;
    if (!ParserHelper::parseDocument(ParserHelper::getValueByKey<std::string>(rooster, "bodyParts"),
                                     parts) ||
        !parts.IsArray()) {
        return false;
    }
    // An element with pn 3, cat 12 and col 2 is stored as slot 3 with the pair {12, 2}. If a slot
    // comes twice, the later element wins.
    for (const Json& part : parts.GetArray()) {
        const Slot slot = ParserHelper::getValueByKey<int>(part, "pn");
        const int partId = ParserHelper::getValueByKey<int>(part, "cat");
        const int colorIndex = ParserHelper::getValueByKey<int>(part, "col");
        _bodyParts[slot] = {partId, colorIndex};
    }
    return true;
}

// The configuration is a map keyed by the race number as text, each entry a list of at least four
// stats. On false the race is already set and the old stats and body parts are gone. Body parts
// are drawn last, since the draw uses _race.
bool RoosterData::initWithRace(Race race) {
    _race = race;
    _id = 0;
    initCommon(race);
    const ConfigValue::Map& defaults =
        GameConfigs::getInstance()->getConfigQuietly(kRoosterDefaults).asMap();
    const auto entry = defaults.find(std::to_string(race));
    if (entry == defaults.end() || entry->second.asList().size() < 4) {
        return false;
    }
    const ConfigValue::List& stats = entry->second.asList();
    for (int i = 0; i < 4; ++i) {
        _stats[static_cast<RoosterStat>(i)] = stats[static_cast<size_t>(i)].asInt();
    }
    randomizeBodyParts();
    return true;
}

// Copies the rooster's data but not its bound drawings, which stay with their own rooster.
bool RoosterData::initWithRoosterData(const RoosterData* other) {
    if (!other) {
        return false;
    }
    // Copying onto itself has to stop here: the code below clears _stats before reading them from
    // the other rooster.
    if (other == this) {
        return true;
    }
    _race = other->_race;
    _id = other->_id;
    _stats.clear();
    for (int i = 0; i < 4; ++i) {
        const auto stat = static_cast<RoosterStat>(i);
        _stats[stat] = other->getRoosterStat(stat);
    }
    _trainingStats.clear();
    for (RoosterStat stat : kBoostedStats) {
        // The getter answers 0 when the other rooster's durability is 0, so a copy of such a
        // rooster stores zeros instead of the hidden boosts.
        _trainingStats[stat] = other->getRoosterTrainingStat(stat);
    }
    _level = other->_level;
    _xp = other->_xp;
    _tickets = other->_tickets;
    _durability = other->_durability;
    _endTrainTime = other->_endTrainTime;
    _name = other->_name;
    _assignedItems = other->_assignedItems;
    _bodyParts = other->_bodyParts;
    return true;
}

// "train" lists strength, charisma, agility, end time, durability and tickets, in that order, and
// may stop early. With [5, 0, 3] only the three boosts change. A wrong type gives false, but the
// values read before it are kept.
bool RoosterData::setTrainingData(const Json& rooster) {
    if (!ParserHelper::memberValid(rooster, "train")) {
        return false;
    }
    return readsWithoutError([&] {
        const Json& train = ParserHelper::getArray(ParserHelper::getMember(rooster, "train"));
        const unsigned size = train.Size();
        for (unsigned i = 0; i < size && i < 3; ++i) {
            _trainingStats[kBoostedStats[i]] = ParserHelper::getArrayItem<int>(train, i);
        }
        if (size > 3) {
            _endTrainTime = ParserHelper::getArrayItem<long long>(train, 3);
        }
        if (size > 4) {
            _durability = ParserHelper::getArrayItem<int>(train, 4);
        }
        if (size > 5) {
            _tickets = ParserHelper::getArrayItem<int>(train, 5);
        }
    });
}

// Overwrites stats in place, for at most as many entries as the rooster already has. With four
// stats, a list of six uses its first four, and an entry that is not an integer leaves its stat as
// it was.
void RoosterData::updateRoosterStats(const Json& rooster) {
    if (!ParserHelper::memberValid(rooster, "stats")) {
        return;
    }
    const Json& stats = rooster["stats"];
    auto it = _stats.begin();
    for (unsigned i = 0; i < ParserHelper::getArraySize(stats) && it != _stats.end(); ++i, ++it) {
        if (stats[i].IsInt()) {
            _stats[static_cast<RoosterStat>(i)] = stats[i].GetInt();
        }
    }
}

int RoosterData::getAssignedItemId(RoosterItemSlot slot) const {
    return validItemSlot(slot) ? _assignedItems[static_cast<size_t>(slot)] : 0;
}

int RoosterData::getRoosterStat(RoosterStat stat) const {
    return valueOr0(_stats, stat);
}

// Training counts only while durability is not 0; the stored boost is kept and shows again once
// durability returns.
int RoosterData::getRoosterTrainingStat(RoosterStat stat) const {
    return _durability == 0 ? 0 : valueOr0(_trainingStats, stat);
}

// A stat missing from _stats gives 0 even when a boost is stored for it. Strength 40 with a boost
// of 5 gives 45, while HP is answered without a boost.
int RoosterData::getRoosterTotalStat(RoosterStat stat) const {
    if (!_stats.count(stat)) {
        return 0;
    }
    const int base = getRoosterStat(stat);
    if (!isBoosted(stat)) {
        return base;
    }
    // Both come from the server: the sum saturates instead of overflowing.
    const int64_t total = int64_t{base} + getRoosterTrainingStat(stat);
    return static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The empty slot is answered here without asking the catalogue.
RoosterShopItem* RoosterData::getAllocatedItem(RoosterItemSlot slot) const {
    const int id = getAssignedItemId(slot);
    return id == 0 ? nullptr : ShopSystem::getInstance()->getItemById<RoosterShopItem>(id);
}

// Armour slots follow from the distance to the first armour subtype: the subtype two above it
// gives slot 2. The answer 0 is also the fallback for a null item, another type or an armour
// subtype out of range, so callers cannot tell these from the first armour slot.
int RoosterData::getRoosterSlot(const ShopItemBase* item, bool firstWeaponSlot) {
    if (!item) {
        return 0;
    }
    switch (item->getType()) {
        case ShopItemType::Weapon:
            return static_cast<int>(firstWeaponSlot ? RoosterItemSlot::FirstWeapon
                                                    : RoosterItemSlot::SecondWeapon);
        case ShopItemType::Armor: {
            const int slot = item->getSubType() - static_cast<int>(ShopItemSubType::FirstArmor);
            return slot >= 0 && slot <= 2 ? slot : 0;
        }
        case ShopItemType::Consumable:
            return static_cast<int>(RoosterItemSlot::Consumable);
        default:
            return 0;
    }
}

// Gives an empty map when the race has no data, and leaves out slots lacking parts or colours.
RoosterData::BodyParts RoosterData::getRandomBodyParts(Race race) {
    BodyParts parts;
    const RoosterBodyPartsData* data = RoosterSystem::getInstance()->getBodyPartsData();
    const RoosterSlotData* slots = data ? data->getRoosterSlotData(race) : nullptr;
    if (!slots) {
        return parts;
    }
    for (Slot slot = kFirstRandomSlot; slot <= kLastRandomSlot; ++slot) {
        if (!slots->getDataValidForSlot(slot)) {
            continue;
        }
        const auto& partIds = slots->getPartIds(slot);
        const auto& colors = slots->getColors(slot);
        // The colour is drawn first, then the part.
        const long colorDraw = engine::Random::lrand48();
        const long partDraw = engine::Random::lrand48();
        // The check comes after both draws, so a slot with an empty list still uses up two random
        // numbers. It also guards the remainders below against division by zero.
        if (partIds.empty() || colors.empty()) {
            continue;
        }
        // The part is stored by its id but the colour by its index: a part draw of 17 among 5
        // parts takes the id at position 2.
        parts[slot] = {partIds[static_cast<size_t>(partDraw) % partIds.size()],
                       static_cast<int>(static_cast<size_t>(colorDraw) % colors.size())};
    }
    return parts;
}

bool RoosterData::validItemSlot(RoosterItemSlot slot) {
    const int n = static_cast<int>(slot);
    return n >= 0 && n < kRoosterItemSlotCount;
}

// A null item empties the slot. With a slot out of range nothing is stored, though the drawings
// are still notified.
void RoosterData::assignItem(RoosterShopItem* item, RoosterItemSlot slot) {
    if (!item) {
        unassignItem(slot);
        return;
    }
    if (validItemSlot(slot)) {
        _assignedItems[static_cast<size_t>(slot)] = static_cast<int>(item->getId());
    }
    updateBoundSkeletons();
}

void RoosterData::unassignItem(RoosterItemSlot slot) {
    if (validItemSlot(slot)) {
        _assignedItems[static_cast<size_t>(slot)] = 0;
    }
    updateBoundSkeletons();
}

// Clears the id from every slot that holds it, not just the first.
void RoosterData::unassignItemByItemId(int itemId) {
    std::replace(_assignedItems.begin(), _assignedItems.end(), itemId, 0);
    updateBoundSkeletons();
}

// Ids fill the slots from the first one on. A short list leaves the remaining slots as they are,
// and a long one is cut at the slot count.
void RoosterData::setAssignedItems(const std::vector<int>& itemIds) {
    const size_t count = std::min(itemIds.size(), _assignedItems.size());
    std::copy_n(itemIds.begin(), count, _assignedItems.begin());
    updateBoundSkeletons();
}

// Changes only a slot the rooster already has. The part id is stored unchecked, so the caller must
// choose one its race offers.
void RoosterData::setSlotAttachment(Slot slot, int partId) {
    const auto it = _bodyParts.find(slot);
    if (it == _bodyParts.end()) {
        return;
    }
    it->second.first = partId;
    updateBoundSkeletons();
}

// The index refers to the race's colour list for this slot and is not checked against its length
// here.
void RoosterData::setSlotColorIndex(Slot slot, int colorIndex) {
    const auto it = _bodyParts.find(slot);
    if (it == _bodyParts.end()) {
        return;
    }
    it->second.second = colorIndex;
    updateBoundSkeletons();
}

void RoosterData::randomizeBodyParts() {
    _bodyParts = getRandomBodyParts(_race);
    updateBoundSkeletons();
}

// Level 3 looks up the unique ids 29913 and 29933. A level outside 1 to 9 changes nothing.
void RoosterData::setGymArmor(int level) {
    if (level < 1 || level > kLastGymArmorLevel) {
        return;
    }
    auto* shop = ShopSystem::getInstance();
    // All three armour slots are emptied first, so no earlier armour shows beside the gym pair,
    // and a piece the catalogue lacks leaves its slot empty.
    for (RoosterItemSlot slot : kGymArmorSlots) {
        _assignedItems[static_cast<size_t>(slot)] = 0;
    }
    for (int base : kGymArmorBase) {
        const RoosterShopItem* item = shop->getItemByUniqueId(base + level);
        if (!item) {
            continue;
        }
        const int slot = item->getRoosterSlotIndex(true);
        if (slot >= 0 && slot <= 2) {
            _assignedItems[static_cast<size_t>(slot)] = static_cast<int>(item->getId());
        }
    }
    updateBoundSkeletons();
}

// Undoes setGymArmor. A saved list goes back through setAssignedItems, which covers the slots from
// the first one on, not only armour. Without one, the three armour slots are copied from the
// rooster RoosterSystem holds for the same race.
void RoosterData::clearGymArmor(const std::vector<int>& savedItemIds) {
    if (!savedItemIds.empty()) {
        setAssignedItems(savedItemIds);
        return;
    }
    const RoosterData* own = RoosterSystem::getInstance()->getRoosterDataByRace(_race);
    if (!own) {
        return;
    }
    for (RoosterItemSlot slot : kGymArmorSlots) {
        _assignedItems[static_cast<size_t>(slot)] = own->getAssignedItemId(slot);
    }
    updateBoundSkeletons();
}

// Only a stat already present is changed; a missing one is not created, so it still counts as
// absent in getRoosterTotalStat.
void RoosterData::setRoosterStat(RoosterStat stat, int value) {
    const auto it = _stats.find(stat);
    if (it != _stats.end()) {
        it->second = value;
    }
}

void RoosterData::setRoosterTrainingStat(RoosterStat stat, int value) {
    const auto it = _trainingStats.find(stat);
    if (it != _trainingStats.end()) {
        it->second = value;
    }
}

// Null and repeated bindings are ignored, so a drawing is notified once per change. The pointers
// are not owned, so a drawing must unbind before it is destroyed.
void RoosterData::bindWithSkeleton(RoosterDrawing* drawing) {
    if (drawing && std::find(_boundSkeletons.begin(), _boundSkeletons.end(), drawing) ==
                       _boundSkeletons.end()) {
        _boundSkeletons.push_back(drawing);
    }
}

void RoosterData::unbindWithSkeleton(RoosterDrawing* drawing) {
    _boundSkeletons.erase(std::remove(_boundSkeletons.begin(), _boundSkeletons.end(), drawing),
                          _boundSkeletons.end());
}

void RoosterData::updateBoundSkeletons() {
    // A drawing may bind again or unbind while it redraws.
    const auto drawings = _boundSkeletons;
    for (RoosterDrawing* drawing : drawings) {
        // Checked again before each call, because an earlier callback may have unbound this
        // drawing, and its pointer in the copy may then be dangling.
        if (std::find(_boundSkeletons.begin(), _boundSkeletons.end(), drawing) !=
            _boundSkeletons.end()) {
            drawing->onRoosterDataChanged();
        }
    }
}

// Takes one use from the inventory record of each equipped item. Records belong to an upgrade
// class, so two slots holding members of one class take two uses from the same record.
void RoosterData::increaseItemsUsecount() {
    auto* inventory = InventorySystem::getInstance();
    for (int id : _assignedItems) {
        if (InventoryItemData* record = id != 0 ? inventory->getInvetoryItemData(id) : nullptr) {
            record->setRemainingCountMinusMinus();
        }
    }
}

// Brings the equipped ids in line with the inventory: an upgraded item is replaced by the class
// member now owned, and one that cannot be used is removed. Ids unknown to the catalogue or
// without a record are left as they are.
void RoosterData::validateAssignedItems() {
    auto* shop = ShopSystem::getInstance();
    auto* inventory = InventorySystem::getInstance();
    bool changed = false;
    for (int& id : _assignedItems) {
        if (id == 0 || !shop->getItemById(id)) {
            continue;
        }
        const InventoryItemData* record = inventory->getInvetoryItemData(id);
        if (!record) {
            continue;
        }
        const RoosterShopItem* owned = inventory->getUserItem(id);
        int validId = owned ? static_cast<int>(owned->getId()) : 0;
        const RepairState state = record->computeRepairState();
        // A running repair must be tested separately, because repairItem restores the uses at
        // once; the count alone would let the item through.
        if (record->getRemainingUses() <= 0 || state == RepairState::Broken ||
            state == RepairState::Repairing) {
            validId = 0;
        }
        // Compared before the id is overwritten. The flag gathers all slots, so the drawings
        // redraw once at most, and not at all when nothing changed.
        changed = changed || validId != id;
        id = validId;
    }
    if (changed) {
        updateBoundSkeletons();
    }
}

// True when the other rooster is ahead. An HP lead above 100 decides at once, and one of 51 to 100
// decides unless this rooster carries a consumable of the first or second subtype. Otherwise a
// higher strength, agility or charisma is enough. With a lead of 75 and such a consumable, the
// three stats decide.
bool RoosterData::compareRooster(const RoosterData& other) const {
    // Widened to 64 bits because the difference of two int totals may not fit an int.
    const int64_t hpLead =
        int64_t{other.getRoosterTotalStat(RoosterStat::HP)} - getRoosterTotalStat(RoosterStat::HP);
    if (hpLead > 100) {
        return true;
    }
    if (hpLead > 50) {
        const RoosterShopItem* consumable = getAllocatedItem(RoosterItemSlot::Consumable);
        const bool exempt =
            consumable &&
            (consumable->getSubType() == static_cast<int>(ShopItemSubType::FirstConsumable) ||
             consumable->getSubType() == static_cast<int>(ShopItemSubType::SecondConsumable));
        if (!exempt) {
            return true;
        }
    }
    for (RoosterStat stat : {RoosterStat::Strength, RoosterStat::Agility}) {
        if (other.getRoosterTotalStat(stat) > getRoosterTotalStat(stat)) {
            return true;
        }
    }
    return other.getRoosterTotalStat(RoosterStat::Charisma) >
           getRoosterTotalStat(RoosterStat::Charisma);
}

}  // namespace Galdora
