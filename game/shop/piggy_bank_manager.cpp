/*
 * Holds the state of one gem bank and moves it through filling, breaking and being bought. The
 * login reply supplies level, gems and break end, the base-info reply the table of levels, and
 * gems are accepted once both have been read. Reaching the level's cap starts a break, which ends
 * either in a purchase or in the one-second tick that empties the bank. A non-zero break end is
 * the sole mark of a running break, so the methods that end one set it to zero. A flag in the
 * key-value store outlives the break and keeps the offer due until a purchase clears it.
 */
#include "game/shop/piggy_bank_manager.h"

#include <limits>
#include <stdexcept>

#include "engine/runtime/director.h"
#include "engine/runtime/scheduler.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/local_notification.h"
#include "game/core/services/user_system.h"
#include "game/shop/member_name_number.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr const char* kReminderTitleKey = "GALDORA";
constexpr const char* kReminderTextKey = "PIGGY_BANK_NOTIFICATION";

// The slot is built on first use and shared by getInstance and destroyInstance, so a getInstance
// after a destroy makes a fresh manager.
std::unique_ptr<PiggyBankManager>& piggyBankManagerInstanceSlot() {
    static std::unique_ptr<PiggyBankManager> instance;
    return instance;
}

int64_t piggyBankManagerNow() {
    return UserSystem::getInstance()->getNowTime();
}

engine::KeyValueStore* piggyBankManagerStore() {
    return engine::KeyValueStore::getInstance();
}

}  // namespace

PiggyBankManager* PiggyBankManager::getInstance() {
    auto& instance = piggyBankManagerInstanceSlot();
    if (!instance) {
        instance.reset(new PiggyBankManager());
    }
    return instance.get();
}

void PiggyBankManager::destroyInstance() {
    piggyBankManagerInstanceSlot().reset();
}

PiggyBankManager::~PiggyBankManager() {
    // The timer's callback captures this, so it must go before the manager does. A manager still
    // in the static slot is destroyed at program exit, when the director may already be gone,
    // hence the question first.
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    }
}

// --- Server data -----------------------------------------------------------------------------

bool PiggyBankManager::initFromServer(const Json& userData) {
    _dataLoaded = false;
    if (ParserHelper::memberValid(userData, "piggyBank")) {
        try {
            const Json& bank = ParserHelper::getMember(userData, "piggyBank");
            const int level = ParserHelper::getArrayItem<int>(bank, 0);
            const int gems = ParserHelper::getArrayItem<int>(bank, 1);
            const int64_t breakEnd = ParserHelper::getArrayItem<long long>(bank, 2);
            // The fields are assigned only after all three values were read, so a bad third value
            // cannot leave a new level beside old gems.
            _level = level;
            _gems = gems;
            _breakEnd = breakEnd;
        } catch (const std::invalid_argument&) {
            return false;
        }
        engine::Director::getInstance()->getScheduler()->schedule(
            [this](float dt) { oneSecondUpdate(dt); }, this, 1.0f, false, kTimerKey);
    }
    // Also reached when the reply has no "piggyBank": that counts as loaded, the fields keep their
    // values and no tick is scheduled here.
    _dataLoaded = true;
    return true;
}

bool PiggyBankManager::initConfig(const Json& data) {
    _levels.clear();
    _configLoaded = false;
    if (ParserHelper::memberValid(data, "piggyBankInfo")) {
        // Levels gather in a local map and replace the member only when every entry has read, so
        // one bad entry leaves the table empty rather than half filled.
        std::map<int, PiggyBankConfig> levels;
        try {
            const Json& info = ParserHelper::getObject(data["piggyBankInfo"]);
            for (const auto& member : info.GetObject()) {
                PiggyBankConfig config;
                config.level = memberNameNumber(member.name);
                config.gemCap = ParserHelper::getArrayItem<int>(member.value, 0);
                config.breakMinutes = ParserHelper::getArrayItem<int>(member.value, 1);
                levels[config.level] = config;
            }
        } catch (const std::invalid_argument&) {
            return false;
        }
        _levels = std::move(levels);
    }
    _configLoaded = true;
    return true;
}

// The pointer leads into _levels and must not be kept across initConfig or purge, which clear the
// map.
const PiggyBankConfig* PiggyBankManager::currentConfig() const {
    const auto found = _levels.find(_level);
    return found == _levels.end() ? nullptr : &found->second;
}

int PiggyBankManager::getCurrentLevelCap() const {
    const PiggyBankConfig* config = currentConfig();
    return config ? config->gemCap : 0;
}

int64_t PiggyBankManager::getCurrentLevelBreakTime() const {
    const PiggyBankConfig* config = currentConfig();
    // Widened before the multiplication so that large minute counts do not overflow an int; 90
    // minutes give 5400 seconds.
    return config ? static_cast<int64_t>(config->breakMinutes) * 60 : 0;
}

// --- Filling, breaking, buying ---------------------------------------------------------------

void PiggyBankManager::addGemToPiggyBank(int gems) {
    if (!getPiggyBankValid() || isBreaking()) {
        return;
    }
    _gems = OutsideNumber::clamp<int>(OutsideNumber::add(_gems, gems));
    const int cap = getCurrentLevelCap();
    if (_gems >= cap) {
        // Gems above the cap are dropped: with a cap of 100, 95 gems plus 10 are stored as 100.
        _gems = cap;
        startBreaking();
    }
}

void PiggyBankManager::startBreaking() {
    const int64_t breakTime = getCurrentLevelBreakTime();
    _breakEnd = piggyBankManagerNow() + breakTime;
    _showOfferOnce = true;
    piggyBankManagerStore()->setBoolForKey(kBrokenKey, true);
    auto* notifications = LocalNotification::getInstance();
    // Cancelled even when no new reminder follows, so that one from an earlier break cannot
    // remain. A break of 1440 minutes lasts 86400 seconds, which puts the new reminder 43200
    // seconds from now.
    notifications->cancelNotif(kReminderName);
    // A break shorter than the lead has no moment for the reminder.
    const int64_t delay = breakTime - kReminderLead;
    if (delay > 0) {
        auto* options = GameOptions::getInstance();
        notifications->setNotif(options->getLocalizedString(std::string(kReminderTitleKey)),
                                options->getLocalizedString(std::string(kReminderTextKey)), delay,
                                kReminderName);
    }
}

void PiggyBankManager::breakPiggyBank() {
    // The stored flag is left set, so from here on getShowPiggyBankBrokenPopup reports the
    // unanswered break.
    _breakEnd = 0;
    _gems = 0;
}

void PiggyBankManager::piggyBankPurchaseStarted() {
    _paidDuringBreak = isBreaking();
}

void PiggyBankManager::piggyBankPurchased() {
    piggyBankManagerStore()->setBoolForKey(kBrokenKey, false);
    // Must be decided before _breakEnd is zeroed below. The limit check comes first so that _level
    // + 1 cannot overflow; at the highest configured level the level stays.
    if ((isBreaking() || _paidDuringBreak) && _level < std::numeric_limits<int>::max() &&
        _levels.count(_level + 1) != 0) {
        _level += 1;
    }
    _paidDuringBreak = false;
    _gems = 0;
    _breakEnd = 0;
}

bool PiggyBankManager::getShowPiggyBankPopup() {
    const bool once = _showOfferOnce;
    _showOfferOnce = false;
    return once || getShowPiggyBankBrokenPopup();
}

bool PiggyBankManager::getShowPiggyBankBrokenPopup() const {
    return !isBreaking() && piggyBankManagerStore()->getBoolForKey(kBrokenKey, false);
}

void PiggyBankManager::countFight() {
    if (isBreaking()) {
        _foughtWhileBreaking = true;
    }
}

// --- Life ------------------------------------------------------------------------------------

void PiggyBankManager::oneSecondUpdate(float) {
    // Without the isBreaking test a break end of 0 would count as long past, and each tick would
    // empty a bank that is still filling.
    if (isBreaking() && piggyBankManagerNow() >= _breakEnd) {
        breakPiggyBank();
    }
}

void PiggyBankManager::purge() {
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
    }
    // The flag in the key-value store is not touched, so an unanswered break survives the purge.
    _dataLoaded = false;
    _configLoaded = false;
    _level = 0;
    _gems = 0;
    _breakEnd = 0;
    _showOfferOnce = false;
    _foughtWhileBreaking = false;
    _paidDuringBreak = false;
    _levels.clear();
}

}  // namespace Galdora
