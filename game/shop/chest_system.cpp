/*
 * Keeps the player's chests in a list of owning entries, where a null entry is a free slot, and
 * drives them with a one-second timer. initFromServer fills the list and starts that timer; later
 * chests enter through the addNewChest overloads, which check the limit against the occupied
 * entries and not the length of the list. Each tick refreshes the states, reports chests that
 * turned ready and then posts the timer event. The offer chest lives apart from the slots, and its
 * fill has to come after initFromServer, which clears the offer's loaded flag.
 */
#include "game/shop/chest_system.h"

#include <stdexcept>

#include "engine/events/event_dispatcher.h"
#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "game/core/data/game_helper.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/parser_helper.h"
#include "game/core/screens/request_hooks.h"
#include "game/core/screens/screen_openers.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/user_system.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr const char* kChestReadyKey = "NOTIF_CHEST_OPENING";
constexpr const char* kFallbackLookKey = "CHEST_VERY_COMMON";
// Types 11 to 20 look like 1 to 10; 21 is a rare chest.
constexpr int kChestLooks = 10;
constexpr int kLastChestType = 21;
constexpr int kRareChestType = 4;

// The function-local static is built on first use. After destroyInstance the holder is empty, and
// the next getInstance makes a fresh system.
std::unique_ptr<ChestSystem>& chestSystemInstanceSlot() {
    static std::unique_ptr<ChestSystem> instance;
    return instance;
}

void checkInventoryFull() {
    ServiceHooks::get().checkChestInventoryFull();
}

}  // namespace

ChestSystem* ChestSystem::getInstance() {
    auto& instance = chestSystemInstanceSlot();
    if (!instance) {
        instance.reset(new ChestSystem());
    }
    return instance.get();
}

void ChestSystem::destroyInstance() {
    chestSystemInstanceSlot().reset();
}

ChestSystem::~ChestSystem() {
    // The timer's callback holds a plain this, so it must go before the object does. Asking
    // hasInstance first keeps a late destruction from using a director that no longer exists.
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    }
}

// --- Slots -----------------------------------------------------------------------------------

void ChestSystem::initFromServer(const Json& userData) {
    // Read before anything changes, so that a reply without chests leaves the slots whole.
    const Json& chests = ParserHelper::getArray(ParserHelper::getMember(userData, "chests"));
    // Hides the previous offer at once; its chest object stays until initSpecialOfferChest or
    // resetOffer drops it.
    _offerLoaded = false;
    _slots.clear();
    for (const Json& chest : chests.GetArray()) {
        addNewChest(chest);
    }
    // Chests that did not read leave no gap: with five read out of six, entries 0 to 4 are filled
    // and 5 to 7 are empty.
    while (_slots.size() < static_cast<size_t>(kMaxChests)) {
        _slots.emplace_back();
    }
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { oneSecondUpdate(dt); }, this, 1.0f, false, kTimerKey);
}

bool ChestSystem::addNewChest(const Json& json) {
    if (getCurrentChestsCount() >= kMaxChests) {
        checkInventoryFull();
        return false;
    }
    auto chest = std::make_unique<Chest>();
    // The index is the current length of the list, as the chest goes to its end: with three chests
    // and five empty entries it becomes 8. A chest that does not read is dropped before the list
    // changes.
    if (!chest->init(json, static_cast<int>(_slots.size()))) {
        return false;
    }
    _slots.push_back(std::move(chest));
    return true;
}

bool ChestSystem::addNewChest(const Chest& other) {
    if (getCurrentChestsCount() >= kMaxChests) {
        return false;
    }
    auto chest = std::make_unique<Chest>();
    chest->init(other);
    placeInFirstEmpty(std::move(chest));
    return true;
}

bool ChestSystem::addNewChest(int id, ChestType type, int level, int64_t breakTime) {
    if (getCurrentChestsCount() >= kMaxChests) {
        return false;
    }
    auto chest = std::make_unique<Chest>();
    // The slot 0 is provisional; placeInFirstEmpty writes the real one.
    chest->init(id, type, level, breakTime, 0);
    placeInFirstEmpty(std::move(chest));
    return true;
}

void ChestSystem::placeInFirstEmpty(std::unique_ptr<Chest> chest) {
    int place = getFirstEmptyPlace();
    // A full list grows by one null entry, so that both cases end in the same assignment below.
    if (place < 0) {
        place = static_cast<int>(_slots.size());
        _slots.emplace_back();
    }
    // Written before the move, which leaves the local pointer null.
    chest->slotIndex = place;
    _slots[static_cast<size_t>(place)] = std::move(chest);
}

void ChestSystem::manualInit() {
    for (int i = 0; i < kMaxChests; ++i) {
        _slots.emplace_back();
    }
}

int ChestSystem::getFirstEmptyPlace() const {
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool ChestSystem::removeChestById(int id) {
    const int index = findChest(id);
    if (index < 0) {
        return false;
    }
    // Emptied first, because shiftChests moves a chest only into an empty entry.
    _slots[static_cast<size_t>(index)].reset();
    shiftChests(index);
    checkInventoryFull();
    return true;
}

// Each move empties the entry behind it, which lets the next chest follow. With A, empty, C,
// empty, E and index 1, C goes to 1 and E to 3, giving A, C, empty, E, empty. An existing gap is
// therefore kept and not closed.
void ChestSystem::shiftChests(int index) {
    for (size_t i = static_cast<size_t>(index) + 1; i < _slots.size(); ++i) {
        if (_slots[i] && !_slots[i - 1]) {
            _slots[i]->slotIndex -= 1;
            _slots[i - 1] = std::move(_slots[i]);
        }
    }
}

void ChestSystem::removeChestByListIndex(int index) {
    if (index >= 0 && static_cast<size_t>(index) < _slots.size()) {
        _slots[static_cast<size_t>(index)].reset();
    }
    // Runs for an index outside the list as well.
    checkInventoryFull();
}

void ChestSystem::addChestsByJson(const Json& data) {
    if (!data.IsObject() || !data.HasMember("chests") || !data["chests"].IsArray()) {
        return;
    }
    for (const Json& chest : data["chests"].GetArray()) {
        // Results are ignored, so one element that does not read does not stop those after it.
        // With eight chests held, each further element asks for the full warning again.
        addNewChest(chest);
    }
}

// --- Reading ---------------------------------------------------------------------------------

int ChestSystem::getCurrentChestsCount() const {
    int count = 0;
    for (const auto& chest : _slots) {
        count += chest ? 1 : 0;
    }
    return count;
}

// Positions in the result match the slots. A pointer survives shiftChests, which moves ownership
// and not the chest, but ends when its chest is removed or the slots are rebuilt.
std::vector<Chest*> ChestSystem::getChests() const {
    std::vector<Chest*> chests;
    chests.reserve(_slots.size());
    for (const auto& chest : _slots) {
        chests.push_back(chest.get());
    }
    return chests;
}

int ChestSystem::findChest(int id) const {
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i] && _slots[i]->id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Chest* ChestSystem::getChestById(int id) const {
    const int index = findChest(id);
    return index < 0 ? nullptr : _slots[static_cast<size_t>(index)].get();
}

int ChestSystem::getChestListIndexById(int id) const {
    return findChest(id);
}

Chest* ChestSystem::getInProgressChest() const {
    for (const auto& chest : _slots) {
        // Goes by the stored state, so a chest whose time has just run out still counts until its
        // state is refreshed.
        if (chest && chest->state == ChestState::Opening) {
            return chest.get();
        }
    }
    return nullptr;
}

int ChestSystem::getInProgressChestId() const {
    const Chest* chest = getInProgressChest();
    return chest ? chest->id : -1;
}

int ChestSystem::getChestInProgressGemAmount(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _slots.size()) {
        return -1;
    }
    const Chest* chest = _slots[static_cast<size_t>(index)].get();
    // A result of 0 means an opening chest whose time is up, which callers can tell from -1, no
    // opening chest here.
    return chest && chest->state == ChestState::Opening ? chest->calculateGem() : -1;
}

int ChestSystem::calculateGemCost(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _slots.size()) {
        return 0;
    }
    const Chest* chest = _slots[static_cast<size_t>(index)].get();
    return chest ? chest->calculateGem() : 0;
}

std::string ChestSystem::getChestTypeString(ChestType type) {
    const int number = static_cast<int>(type);
    // Handled before the formula, which would turn 21 into 1.
    if (number == kLastChestType) {
        return GameHelper::getChestTypeString(kRareChestType);
    }
    if (number < 1 || number > kLastChestType) {
        return {};
    }
    // Shifting to a zero base and back keeps 10 at 10 instead of 0: 11 becomes 1, 15 becomes 5 and
    // 20 becomes 10.
    return GameHelper::getChestTypeString((number - 1) % kChestLooks + 1);
}

std::string ChestSystem::getChestLookString(ChestType type) {
    std::string key = getChestTypeString(type);
    return key.empty() ? kFallbackLookKey : key;
}

// --- Offer chest -----------------------------------------------------------------------------

void ChestSystem::initSpecialOfferChest(const Json& userData) {
    resetOffer();
    if (!ParserHelper::memberValid(userData, "offer")) {
        return;
    }
    const Json& offer = userData["offer"];
    auto chest = std::make_unique<Chest>();
    // Outside the try below, so a missing "chest" throws to the caller; the earlier reset has
    // already dropped the old offer by then.
    if (chest->init(ParserHelper::getMember(offer, "chest"), 0)) {
        _offerChest = std::move(chest);
        _offerLoaded = true;
    }
    try {
        _offerExpiry = ParserHelper::getValueByKey<long long>(offer, "expiry");
    } catch (const std::invalid_argument&) {
        // An expiry of 0 lies in the past, so getOfferAvailable answers false.
        _offerExpiry = 0;
    }
    _offerId = ParserHelper::tryGetValueByKey<int>(offer, "id").value_or(0);
    _offerPopupPending = true;
}

bool ChestSystem::getOfferAvailable() const {
    // The end is exclusive: at the very second of the expiry the offer is gone.
    return _offerLoaded && UserSystem::getInstance()->getNowTime() < _offerExpiry;
}

void ChestSystem::openOfferChestImmediately(const Json& data, ChestType type) {
    if (_offerChest && _offerChest->type == type) {
        ScreenOpeners::get().chestOpeningScene(data, static_cast<int>(type), _offerChest->id);
    }
}

void ChestSystem::resetOffer() {
    // Expiry, id and the popup flag keep their values; the loaded flag alone makes
    // getOfferAvailable false.
    _offerChest.reset();
    _offerLoaded = false;
}

// --- Life ------------------------------------------------------------------------------------

void ChestSystem::oneSecondUpdate(float) {
    for (const auto& chest : _slots) {
        if (!chest) {
            continue;
        }
        // Comparing old and new state announces the change and not the condition. A chest already
        // ready when it was filled had its state set then, so it stays silent here.
        const ChestState before = chest->state;
        chest->setState();
        if (chest->state != before && chest->state == ChestState::Ready) {
            auto* options = GameOptions::getInstance();
            RequestHooks::get().showMessage(GameHelpers::formatLocalized(
                options->getLocalizedString(std::string(kChestReadyKey)),
                options->getLocalizedString(getChestLookString(chest->type))));
        }
    }
    // Posted after the loop, so listeners read the refreshed states. Empty entries count too, so
    // the event also goes on after purge.
    if (!_slots.empty()) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            kChestTimerEvent);
    }
}

void ChestSystem::purge() {
    for (auto& chest : _slots) {
        chest.reset();
    }
    resetOffer();
}

}  // namespace Galdora
