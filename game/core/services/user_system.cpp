/*
 * Keeps the state of the logged-in player in one lazily created object and spreads server replies
 * to the other game systems through ServiceHooks. A login reply fills the identity, wallet, level
 * and clock offset and sets loggedIn last; the configuration reply sets loaded; later replies
 * change the level and wallet. Timers and gem prices build on these values, with the time taken
 * from getNowTime so that they follow the server's clock. Logout first leaves the running scenes
 * and only then empties the stores, through UserDataStorage::onLogout, which calls back into
 * resetUserSystem.
 */
#include "game/core/services/user_system.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/runtime/clock.h"
#include "engine/runtime/director.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helper.h"
#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"
#include "game/core/services/notification_system.h"
#include "game/core/services/platform_helper.h"
#include "game/core/services/service_hooks.h"
#include "game/core/services/sound_manager.h"
#include "game/core/services/user_data_storage.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;

constexpr TutorialSteps kLastTutorialStep = 32;
constexpr int kTutorialFightVariety = 4;
// Fight varieties 0 to 4 exist.
constexpr int kFightVarietyCount = 5;
// Stands in when the configured recharge time reads 0.
constexpr int kDefaultEasterRechargeSeconds = 5;

constexpr ConfigType kRepairSkipSecondsConfig = 122;
constexpr ConfigType kChestSkipSecondsConfig = 123;
constexpr ConfigType kTrainSkipSecondsConfig = 124;
constexpr ConfigType kEasterRechargeConfig = 114;

// The holder is a function-local static, so it is built on first use. After destroyInstance
// empties it, the next getInstance creates a fresh session with the default field values.
std::unique_ptr<UserSystem>& userSystemInstanceSlot() {
    static std::unique_ptr<UserSystem> instance;
    return instance;
}

// The member as a 64-bit integer when it is a number that fits; none otherwise.
std::optional<long long> int64Member(const Json& object, const char* key) {
    if (!object.IsObject()) {
        return std::nullopt;
    }
    const auto it = object.FindMember(key);
    // Absent members and values of another type are sorted out here, so the catch below is left
    // with numbers that the parser refuses to convert.
    if (it == object.MemberEnd() || !it->value.IsNumber()) {
        return std::nullopt;
    }
    try {
        return ParserHelper::getValueByKey<long long>(object, key);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

// The first five elements of an array of integers; throws when it is shorter or holds other
// values.
std::array<int, 5> fiveIntegers(const Json& array) {
    std::array<int, 5> values{};
    for (unsigned i = 0; i < values.size(); ++i) {
        values[i] = ParserHelper::getArrayItem<int>(array, i);
    }
    return values;
}

// A number's integer value, cut toward zero and held to the int range.
int integerValue(const Json& number) {
    return OutsideNumber::clamped<int>(number).value_or(0);
}

// The object must really be a JSON object, because FindMember asserts that; updateWallet checks it
// before calling.
bool isArrayMember(const Json& object, const char* key) {
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsArray();
}

}  // namespace

UserSystem* UserSystem::getInstance() {
    auto& instance = userSystemInstanceSlot();
    if (!instance) {
        // The constructor is private, so std::make_unique could not call it.
        instance.reset(new UserSystem());
    }
    return instance.get();
}

void UserSystem::destroyInstance() {
    userSystemInstanceSlot().reset();
}

// The order of the steps matters: a throw at one of them skips all later ones, and fields and
// hooks already handled keep their new values. Optional members are tested or given a fallback,
// while id, token and levelInfo are read without one.
bool UserSystem::init(const rapidjson::Value& data) {
    ServiceHooks& hooks = ServiceHooks::get();
    try {
        playerId = ParserHelper::getValueByKey<long long>(data, "id");
        playerIdText = std::to_string(playerId);
        name = ParserHelper::tryGetValueByKey<std::string>(data, "name").value_or("");
        accessToken = ParserHelper::getValueByKey<std::string>(data, "token");
        if (auto value = ParserHelper::tryGetValueByKey<int>(data, "score")) {
            score = *value;
        }
        if (auto clanId = int64Member(data, "clanId")) {
            hooks.setClanId(*clanId);
        }
        NotificationSystem::getInstance()->initUINotifications(data);
        crowns = ParserHelper::tryGetValueByKey<int>(data, "crown").value_or(0);
        if (auto roosterId = int64Member(data, "defaultRooster")) {
            hooks.setDefaultRoosterId(*roosterId);
        }
        if (auto dungeonId = ParserHelper::tryGetValueByKey<int>(data, "dungeonId")) {
            hooks.setCurrentDungeonId(*dungeonId);
        }
        const Json& levelInfo = ParserHelper::getValueByKey<const Json&>(data, "levelInfo");
        // Both numbers are read before either is stored, so a levelInfo with a bad second item
        // cannot pair a new level with the old experience.
        const int newLevel = ParserHelper::getArrayItem<int>(levelInfo, 0);
        const int newExperience = ParserHelper::getArrayItem<int>(levelInfo, 1);
        level = newLevel;
        experience = newExperience;
        if (ParserHelper::memberValid(data, "wallet")) {
            setWallet(fiveIntegers(ParserHelper::getMember(data, "wallet")));
        }
        // Without a server time the present estimate is fed back, which keeps the known offset:
        // with an offset of 30, now + 30 goes in and 30 comes out again, give or take a tick
        // between the two clock reads.
        setGameStartTime(int64Member(data, "serverTime").value_or(getNowTime()));
        if (ParserHelper::memberValid(data, "trainingRoomInfo")) {
            hooks.initTrainingRoomInfo(ParserHelper::getMember(data, "trainingRoomInfo"));
        }
        hooks.initInventory(data);
        hooks.initChests(data);
        hooks.initLeague(data);
        hooks.setDailyLoginInfo(data);
        PlatformHelper::updatePushServiceTags("GameCodeName", "Zemlora");
        PlatformHelper::updatePushServiceTags(
            "GameMarket", std::to_string(GameOptions::getInstance()->getMarketBits()));
        PlatformHelper::updatePushServiceTags("GamerId", playerIdText);
        hooks.initConfirmationStatus(data);
        hooks.initPiggyBank(data);
        hooks.initSpecialOfferChest(data);
        hooks.initCampaignProgress(data);
        if (ParserHelper::memberValid(data, "easterEggNextTime")) {
            easterEggNextTime = ParserHelper::getValueByKey<long long>(data, "easterEggNextTime");
        }
        if (ParserHelper::memberValid(data, "isRage")) {
            // Only a JSON true switches rage on; a number such as 1 counts as off.
            _rage = ParserHelper::getMember(data, "isRage").IsTrue();
        }
        if (auto variety = ParserHelper::tryGetValueByKey<int>(data, "fightVariety");
            variety && *variety < kFightVarietyCount) {
            _fightVariety = *variety;
        }
    } catch (const std::exception&) {
        return false;
    }
    // Reached only when no step threw, so a partly read reply does not mark the player as logged
    // in by itself.
    loggedIn = true;
    return true;
}

bool UserSystem::initConfig(const rapidjson::Value& data) {
    if (data.IsObject() && data.HasMember("config")) {
        const Json& config = data["config"];
        try {
            ServiceHooks::get().initLeague(config);
        } catch (const std::exception&) {
            // The league keeps its previous state; the rest of the configuration stands.
        }
        // int64Member answers none for a config that is not an object, so the previous end time
        // then stays.
        if (auto endTime = int64Member(config, "onlineFightEndTime")) {
            onlineFightEndTime = *endTime;
        }
    }
    // Set even when the reply has no config member; loaded means that the reply has arrived, not
    // that it held settings.
    loaded = true;
    return true;
}

// The old table is dropped first, so the new one replaces it rather than merging with it. Data
// that is not an object leaves an empty table and still gives true.
bool UserSystem::initPlayerLevelXp(const rapidjson::Value& levels) {
    levelTable.clear();
    if (!levels.IsObject()) {
        return true;
    }
    for (const auto& member : levels.GetObject()) {
        if (!member.value.IsNumber()) {
            continue;
        }
        int levelNumber = 0;
        try {
            // std::stoi reads leading digits, so "12" gives level 12. A name without a leading
            // number, or one too large for an int, throws and its entry goes under level 0, where
            // a later one overwrites an earlier one.
            levelNumber = std::stoi(member.name.GetString());
        } catch (const std::exception&) {
            levelNumber = 0;
        }
        levelTable[levelNumber] = integerValue(member.value);
    }
    return true;
}

bool UserSystem::setPlayerLevelInfo(const rapidjson::Value& data) {
    if (!ParserHelper::memberValid(data, "playerLevelInfo")) {
        return false;
    }
    int newLevel = 0;
    int newExperience = 0;
    int reward = 0;
    try {
        const Json& info = ParserHelper::getMember(data, "playerLevelInfo");
        const Json& levelPart = ParserHelper::getArrayItem<const Json&>(info, 0);
        const Json& rewardPart = ParserHelper::getArrayItem<const Json&>(info, 1);
        newLevel = ParserHelper::getArrayItem<int>(levelPart, 0);
        newExperience = ParserHelper::getArrayItem<int>(levelPart, 1);
        reward = ParserHelper::getArrayItem<int>(rewardPart, 0);
        // The value is dropped, but reading it makes a reply without a proper second item fail
        // before any field has changed.
        ParserHelper::getArrayItem<int>(rewardPart, 1);
    } catch (const std::invalid_argument&) {
        return false;
    }
    // The comparison has to come before level is overwritten. Going from 4 to 5 raises the flag;
    // an equal or lower level leaves it as it was, so a pending level-up survives further replies.
    if (level < newLevel) {
        levelUpPending = true;
    }
    levelUpGemReward = reward;
    level = newLevel;
    experience = newExperience;
    return true;
}

bool UserSystem::updateWallet(const rapidjson::Value& data, EGAItemTypes itemType, EGAItemId itemId,
                              bool report) {
    if (!data.IsObject()) {
        return true;
    }
    // Both arrays are parsed into locals before anything is applied, so a bad wallet also holds
    // back the report of a good walletChange. An absent array simply leaves its default: no
    // change, or no new wallet.
    std::array<int, 5> change{};
    std::optional<std::array<int, 5>> wallet;
    try {
        if (isArrayMember(data, "walletChange")) {
            change = fiveIntegers(data["walletChange"]);
        }
        if (isArrayMember(data, "wallet")) {
            wallet = fiveIntegers(data["wallet"]);
        }
    } catch (const std::invalid_argument&) {
        return false;
    }
    // The wallet holds absolute balances that replace the local ones; walletChange is never added
    // to them and serves the report alone.
    if (wallet) {
        setWallet(*wallet);
    }
    // Only the first two entries, gems and gold, are reported. A change of [0, 0, 3, 0, 0] touches
    // feathers alone and sends nothing.
    if ((change[0] != 0 || change[1] != 0) && report) {
        GameAnalyticsHelper::getInstance()->addResourceEvent(change[0], change[1], itemType, itemId,
                                                             0);
    }
    return true;
}

// Returning a pointer to member lets getCurrency and decreaseCurrency share one mapping, so a new
// wallet currency needs a single new case here. Callers must test for null before using it.
int UserSystem::*UserSystem::walletEntry(Currency currency) {
    switch (currency) {
        case Currency::Gem:
            return &UserSystem::gems;
        case Currency::Gold:
            return &UserSystem::gold;
        case Currency::GoldFeather:
            return &UserSystem::goldFeathers;
        case Currency::SilverFeather:
            return &UserSystem::silverFeathers;
        case Currency::BronzeFeather:
            return &UserSystem::bronzeFeathers;
        default:
            return nullptr;
    }
}

int UserSystem::getCurrency(Currency currency) const {
    int UserSystem::*entry = walletEntry(currency);
    return entry ? this->*entry : 0;
}

void UserSystem::decreaseCurrency(int amount, Currency currency) {
    if (int UserSystem::*entry = walletEntry(currency)) {
        // The result is clamped to the int range, so a large negative amount, which adds, stops at
        // the largest int instead of wrapping round.
        this->*entry = OutsideNumber::clamp<int>(OutsideNumber::subtract(this->*entry, amount));
    }
    // Raised for every call, including one for a currency without a wallet entry.
    walletChanged = true;
}

// The positions must match the order in which the server sends its arrays; updateWallet relies on
// the same order when it reports entries 0 and 1.
void UserSystem::setWallet(const std::array<int, 5>& serverWallet) {
    gems = serverWallet[0];
    gold = serverWallet[1];
    goldFeathers = serverWallet[2];
    silverFeathers = serverWallet[3];
    bronzeFeathers = serverWallet[4];
}

std::string UserSystem::getIconForCurrency(Currency currency) {
    // The session has icons for real money, gems and gold only.
    const bool hasIcon =
        currency == Currency::RealMoney || currency == Currency::Gem || currency == Currency::Gold;
    return hasIcon ? GameHelper::getCurrencyIconName(currency) : std::string();
}

int64_t UserSystem::getNowTime() const {
    const int64_t now = engine::Clock::nowSeconds();
    return _sameClock ? now : OutsideNumber::add(now, _clockOffset);
}

bool UserSystem::setGameStartTime(int64_t serverTime) {
    const int64_t now = engine::Clock::nowSeconds();
    if (serverTime == now) {
        // The old offset may stay in place here, because getNowTime ignores it while _sameClock is
        // set.
        _sameClock = true;
        return true;
    }
    // The offset is server minus device. A server time of 1000 at device time 940 gives 60, so at
    // device time 950 getNowTime returns 1010.
    _clockOffset = OutsideNumber::subtract(serverTime, now);
    _sameClock = false;
    return false;
}

// Shared by the three public price methods, which differ only in the configuration number they
// pass.
int64_t UserSystem::skipGemCost(int configNumber, int64_t seconds) const {
    float secondsPerGem = GameConfigs::getInstance()->getConfig(configNumber).asFloat();
    // The server may send 0 (or nothing, which reads 0): a skip then costs a gem a second.
    if (!(secondsPerGem > 0)) {
        secondsPerGem = 1;
    }
    // A started gem counts in full: 90 seconds at 60 seconds per gem is 1.5 and costs 2, while 0
    // seconds cost 0.
    const float cost = std::ceil(static_cast<float>(seconds) / secondsPerGem);
    // Beyond the 64-bit range (no real timer) the conversion would be undefined.
    constexpr float kLimit = 9.2e18f;
    // NaN fails the comparison as well and ends up as 0, whereas a huge positive cost becomes
    // INT64_MAX.
    if (!(cost < kLimit)) {
        return cost > 0 ? INT64_MAX : 0;
    }
    // The lower bound does the same for hugely negative costs, so the cast stays within its
    // defined range.
    return static_cast<int64_t>(std::max(cost, -kLimit));
}

int64_t UserSystem::getChestSkipGemCost(int64_t seconds) const {
    return skipGemCost(kChestSkipSecondsConfig, seconds);
}

int64_t UserSystem::getRepairSkipGemCost(int64_t seconds) const {
    return skipGemCost(kRepairSkipSecondsConfig, seconds);
}

int64_t UserSystem::getTrainSkipGemCost(int64_t seconds) const {
    return skipGemCost(kTrainSkipSecondsConfig, seconds);
}

void UserSystem::startNextEasterCounter() {
    int recharge = GameConfigs::getInstance()->getConfig(kEasterRechargeConfig).asInt();
    if (recharge == 0) {
        recharge = kDefaultEasterRechargeSeconds;
    }
    // Counted from the server clock, since easterEggNextTime also arrives from the server. At time
    // 1000 with a configured 0, the next egg is due at 1005.
    easterEggNextTime = getNowTime() + recharge;
}

// A level missing from the table gives 0, the same as a level whose stored value is 0.
int UserSystem::getPlayerLevelXp(int levelNumber) const {
    const auto it = levelTable.find(levelNumber);
    return it == levelTable.end() ? 0 : it->second;
}

int UserSystem::getMaxPlayerLevel() const {
    // std::map keeps its keys sorted, so the last entry has the highest level whatever order the
    // configuration listed them in.
    return levelTable.empty() ? 0 : levelTable.rbegin()->first;
}

int UserSystem::getXpBoosterRemaining() const {
    // Zero, the value after a reset, means that no booster is running, so the clock need not be
    // read.
    if (xpBoosterEnd <= 0) {
        return 0;
    }
    const int64_t now = getNowTime();
    return xpBoosterEnd > now ? static_cast<int>(xpBoosterEnd - now) : 0;
}

bool UserSystem::getIsTutorial() const {
    return tutorialStep >= 1 && tutorialStep <= kLastTutorialStep;
}

int UserSystem::getFightVariety() const {
    return getIsTutorial() ? kTutorialFightVariety : _fightVariety;
}

bool UserSystem::getIsRage() const {
    return getIsTutorial() || _rage;
}

void UserSystem::logout() {
    // Cleared at once, although the rest of the session may live on until the scenes have left.
    loaded = false;
    engine::Scene* loading = ServiceHooks::get().createLoadingScene();
    // With no scene to wait for, the purge runs immediately.
    if (!loading) {
        UserDataStorage::onLogout();
        tutorialStep = 0;
        return;
    }
    ServiceHooks::get().stopPinging();
    SoundManager::stopMusic();
    engine::Director* director = engine::Director::getInstance();
    // Popping to the root first leaves a single scene, which replaceScene then swaps for the
    // loading scene; otherwise screens lower in the stack would remain.
    director->popToRootScene();
    director->replaceScene(loading);
    // The running screens still hold the player's records until they have left (their exit
    // writes into them, their timers read them this frame): the stores are purged after that,
    // before the loading scene enters.
    director->runWhenScenesHaveLeft([] {
        UserDataStorage::onLogout();
        // The callback runs later, so it looks the session up again instead of capturing this.
        getInstance()->tutorialStep = 0;
    });
}

// Reached from both UserDataStorage::resetDefaults and its onLogout. The other systems are purged
// before the fields here are cleared.
void UserSystem::resetUserSystem() {
    ServiceHooks& hooks = ServiceHooks::get();
    hooks.purgeCampaign();
    NotificationSystem::getInstance()->purge();
    hooks.purgeMigration();
    hooks.purgePiggyBank();
    hooks.purgeChests();
    hooks.purgeDailyLogin();
    hooks.purgeShop();
    hooks.purgeTraining();
    hooks.purgeClan();
    hooks.purgeInventory();
    hooks.purgeLeague();
    hooks.purgeDungeon();
    hooks.purgeQuests();
    hooks.purgeLiveOps();

    // Until initPlayerLevelXp runs again, getMaxPlayerLevel and getPlayerLevelXp answer 0.
    levelTable.clear();
    gems = 0;
    gold = 0;
    score = 0;
    goldFeathers = 0;
    silverFeathers = 0;
    bronzeFeathers = 0;
    level = 0;
    xpBoosterEnd = 0;
    _clockOffset = 0;
    walletChanged = false;
    resourceCollectRequested = false;
    inventoryChanged = false;
    purchaseDone = false;
    loaded = false;
    loggedIn = false;
    // Together with the zero offset this makes getNowTime return plain device time until the next
    // server time arrives.
    _sameClock = true;
    chatAllowed = true;
    easterEggNextTime = -1;
    tutorialStep = 0;
    _fightVariety = kTutorialFightVariety;
}

}  // namespace Galdora
