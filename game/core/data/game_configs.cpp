/*
 * Turns the "config" object of a server reply into a table of numbered values and answers reads by
 * number. ConfigReader fills a fresh table key by key, and initFromServer swaps it in only once
 * the whole read has come through, so a failed reply leaves the previous numbers readable. Reads
 * go through getConfigQuietly, which computes some ranges of numbers from a list or map stored
 * under another number; getConfig adds the access error on top. Lists and maps sit behind shared
 * pointers to const data, so values can be handed out by copy cheaply.
 */
#include "game/core/data/game_configs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>

#include "game/core/data/build_settings.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/crypto_helper.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"
#include "game/core/data/outside_number.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

using Json = rapidjson::Value;
using GameConfigsTable = std::unordered_map<ConfigType, ConfigValue>;

// Returns the slot by reference because getInstance fills it and destroyInstance empties it; both
// must reach the same static pointer.
std::unique_ptr<GameConfigs>& gameConfigsInstanceSlot() {
    static std::unique_ptr<GameConfigs> instance;
    return instance;
}

// Feature switches that are read without the access error.
bool isQuietSwitch(ConfigType n) {
    // All seven numbers lie within 48 to 88, the range in which getConfig asks this question.
    return n == 63 || n == 68 || n == 69 || n == 70 || n == 75 || n == 76 || n == 79;
}

// The items are stored with the type Integer, so a reader gets them back through asInt without a
// conversion.
ConfigValue integerList(const Json& array) {
    ConfigValue::List list;
    for (unsigned i = 0; i < ParserHelper::getArraySize(ParserHelper::getArray(array)); ++i) {
        list.emplace_back(ParserHelper::getArrayItem<int>(array, i));
    }
    return ConfigValue(std::move(list));
}

// Reads one "config" object into a table, in the fixed order; throws at the first failing
// read that has no default.
class ConfigReader {
  public:
    // Both arguments are kept as references, so the JSON object and the table must outlive the
    // reader; initFromServer uses it as a temporary within one statement.
    ConfigReader(const Json& config, GameConfigsTable& table) : c(config), t(table) {}

    // The order matters because the hooks in the middle hand data to other systems. A failing
    // required read above them, such as "sL1", ends the reading before any hook has run; one below
    // them discards the table but cannot take back what the hooks did.
    void read() {
        text(93, "p");
        text(94, "bp");
        integer(1, "findOpponentCost");
        integer(2, "queryInventoryDelay");
        integer(3, "dailyGem");
        integer(4, "defenseCooldown");
        real(5, "punchDamageFactor");
        real(6, "weaponDamageFactor");
        integer(7, "actionPointCap");
        real(8, "hitpointOrbPercentage");
        real(9, "ankhRestorePercentage");
        real(10, "healthPotionRestorePercentage");
        integer(11, "selectActionTime");
        integer(12, "mpapCost");
        integer(13, "spapCost");
        integer(14, "clanpCost");
        integer(15, "frapCost");
        integer(16, "revapCost");
        integer(17, "leagueapCost");
        integer(18, "leaderboardapCost");
        integer(20, "editRoosterCost");
        integerOr(135, "fightMaxBackgrounds", 7);
        integerOr(136, "fightOnlineQueueExpireSec", 30);
        integerOr(137, "fightOnlineeWaitTime", 4);
        // The socket address travels Base64-encoded; a value that is not Base64 is unusable.
        const auto encoded = ParserHelper::tryGetValueByKey<std::string>(c, "socketServerAddress");
        // The inner fallback covers an absent key and the outer one a text that does not decode.
        // Both end as an empty text, so 21 is stored in either case and the reading goes on.
        t[21] = ConfigValue(CryptoHelper::base64Decode(encoded.value_or("")).value_or(""));
        real(22, "defenseFactor");
        real(23, "criticalMult");
        real(24, "damageLevelBoost");
        real(25, "defenseLevelBoost");
        real(26, "opponentDamageFactor");
        // One array feeds two numbers: its first item goes to 28 and its second to 29.
        const Json& prize = ParserHelper::getMember(c, "verificationPrize");
        t[28] = ConfigValue(ParserHelper::getArrayItem<int>(prize, 0));
        t[29] = ConfigValue(ParserHelper::getArrayItem<int>(prize, 1));
        t[30] = ConfigValue(ParserHelper::tryGetValueByKey<bool>(c, "enableOff").value_or(true));
        integer(32, "clanUnlockLevel");
        integer(34, "sL1");
        t[37] = ConfigValue(ParserHelper::tryGetValueByKey<std::string>(c, "facebookLink")
                                .value_or(BuildSettings::getInstance()->getMakerWebSite()));
        integerOr(115, "oneTimeOfferTime", 86400);
        integerOr(91, "changeRoosterNameCost", 1);
        integerOr(90, "changeNameCost", 1);
        integerOr(116, "trainingMinRoosterLvl", 1);
        integerOr(124, "trainSkiPrice", 0);
        integerOr(122, "repairSkipTime", 0);
        integerOr(123, "slotSkipTime", 0);
        integerOr(133, "maxUserNameSize", 20);
        integerOr(134, "maxRoosterNameSize", 12);
        integerOr(130, "clanWarUnlockCount", 5);
        integerOr(129, "createClanCost", 20000);
        integerOr(131, "clanMaxNameSize", 15);
        integerOr(132, "clanMaxSignatureSize", 30);

        CoreHooks& hooks = CoreHooks::get();
        // The three level hooks receive just their own member and are skipped when it is unusable.
        // initLeagueRewards receives the whole config object and is called unconditionally.
        whenUsable("playerLevels", hooks.initPlayerLevelXp);
        hooks.initLeagueRewards(c);
        whenUsable("roosterLevels", hooks.initRoosterLevelXp);
        whenUsable("clanLevels", hooks.initClanLevelXp);

        readRoosterDefaults();
        readGameAccess();
        t[125] = integerList(ParserHelper::getMember(c, "gameAccessLevel"));
        const Json& roosterCost =
            ParserHelper::getArray(ParserHelper::getMember(c, "createRoosterCost"));
        // The items go to 118, 119, 120 and 121. The limit of four protects the next number: a
        // fifth item would land on 118 + 4 = 122, which already holds "repairSkipTime". With fewer
        // items the remaining numbers stay out of the table and read as empty.
        for (unsigned i = 0; i < std::min(roosterCost.Size(), 4u); ++i) {
            t[118 + static_cast<int>(i)] =
                ConfigValue(ParserHelper::getArrayItem<int>(roosterCost, i));
        }
        readSocialLinks();
        readMarketLinks();
        // The position in this array decides the number: "raceMaxHp" at 0 becomes 95 and
        // "defenseRation" at 10 becomes 105. Inserting or reordering a name renumbers those after
        // it, and a twelfth entry would reach 106, which the weapon pattern below writes.
        const char* const doubleLists[] = {"raceMaxHp",
                                           "attackPatternDurationFactor",
                                           "defensePatternDurationFactor",
                                           "punchDrawChanceParams",
                                           "dodgeChanceParams",
                                           "criticalChanceParams",
                                           "punchDamageParams",
                                           "itemDamageParams",
                                           "consumableDamageParams",
                                           "defenseParams",
                                           "defenseRation"};
        for (size_t i = 0; i < std::size(doubleLists); ++i) {
            t[95 + static_cast<int>(i)] =
                ConfigValue(GameConfigs::readArrayData(doubleLists[i], c));
        }
        // The first three items are stored in reverse: item 0 goes to 108, item 1 to 107 and item
        // 2 to 106, as floats. Item 3 goes to 109 as an integer.
        const Json& pattern = ParserHelper::getMember(c, "weaponPatternConfig");
        t[106] = ConfigValue(ParserHelper::getArrayItem<float>(pattern, 2));
        t[107] = ConfigValue(ParserHelper::getArrayItem<float>(pattern, 1));
        t[108] = ConfigValue(ParserHelper::getArrayItem<float>(pattern, 0));
        t[109] = ConfigValue(ParserHelper::getArrayItem<int>(pattern, 3));
        t[110] = ConfigValue(GameConfigs::readArrayData("attackPatternBonus", c));
        t[111] = ConfigValue(GameConfigs::readArrayData("defensePatternBonus", c));
        integerOr(112, "tournamentUnlockLevel", 0);
        integerOr(138, "onlineFightAbilityHeal", 20);
        integerOr(139, "onlineFightAbilityAttack", 20);
        integerOr(140, "onlineFightSwitchTurn", 4);
        integerOr(141, "onlineFightDefenseTurn", 3);
        integerOr(143, "onlineFightDCCommitTime", 6);
        // Looked up directly so that an absent key or a value of another type gives an empty list
        // instead of stopping the reading.
        const auto timeOut = c.FindMember("onlineFightTimeOut");
        t[142] = timeOut != c.MemberEnd() && timeOut->value.IsArray()
                     ? integerList(timeOut->value)
                     : ConfigValue(ConfigValue::List());
        hooks.initClanDonationDetail(c);
        readEasterEggs();
        // These last three keys have no default. When one is not valid its number stays out of the
        // table, so a reader can tell it from a 0 that was sent by asking isEmpty().
        if (ParserHelper::memberValid(c, "rageOpponentAbility")) {
            integer(126, "rageOpponentAbility");
        }
        if (ParserHelper::memberValid(c, "rageTime")) {
            real(127, "rageTime");
        }
        if (ParserHelper::memberValid(c, "ragePercentage")) {
            real(128, "ragePercentage");
        }
    }

  private:
    void text(ConfigType n, const char* key) {
        t[n] = ConfigValue(ParserHelper::getValueByKey<std::string>(c, key));
    }
    void integer(ConfigType n, const char* key) {
        t[n] = ConfigValue(ParserHelper::getValueByKey<int>(c, key));
    }
    void real(ConfigType n, const char* key) {
        t[n] = ConfigValue(ParserHelper::getValueByKey<double>(c, key));
    }
    // The default replaces only a missing result; a 0 sent by the server is kept.
    void integerOr(ConfigType n, const char* key, int defaultValue) {
        t[n] = ConfigValue(ParserHelper::tryGetValueByKey<int>(c, key).value_or(defaultValue));
    }
    void whenUsable(const char* key, const CoreHooks::JsonReader& reader) {
        if (ParserHelper::memberValid(c, key)) {
            reader(ParserHelper::getMember(c, key));
        }
    }

    // Stores a map from each member name to its list of integers. If a name occurs twice in the
    // JSON, the later member replaces the earlier one.
    void readRoosterDefaults() {
        ConfigValue::Map races;
        for (const auto& member :
             ParserHelper::getObject(ParserHelper::getMember(c, "roosterDefaults")).GetObject()) {
            races[member.name.GetString()] = integerList(member.value);
        }
        t[36] = ConfigValue(std::move(races));
    }

    // Turns required versions into booleans: an entry is open when its version is not above the
    // client's. With a client version of 5, the list [3, 5, 8] becomes [true, true, false], so
    // switches 48 and 49 are open and 50 is closed. Each item must add exactly one entry, since
    // getConfigQuietly finds a switch by its position.
    void readGameAccess() {
        const Json& versions =
            ParserHelper::getArray(ParserHelper::getMember(c, "gameAccessVersion"));
        const int clientVersion = GameOptions::getInstance()->getMinServerVersion();
        ConfigValue::List open;
        for (unsigned i = 0; i < versions.Size(); ++i) {
            open.emplace_back(ParserHelper::getArrayItem<int>(versions, i) <= clientVersion);
        }
        t[47] = ConfigValue(std::move(open));
    }

    // The member names are the language codes that getConfigQuietly looks up for 39 to 45. A
    // member that is not an array is left out, and its language then reads as an empty text.
    void readSocialLinks() {
        ConfigValue::Map links;
        for (const auto& member :
             ParserHelper::getObject(ParserHelper::getMember(c, "socialLinks")).GetObject()) {
            if (!member.value.IsArray()) {
                continue;
            }
            ConfigValue::List texts;
            for (unsigned i = 0; i < member.value.Size(); ++i) {
                texts.emplace_back(ParserHelper::getArrayItem<std::string>(member.value, i));
            }
            links[member.name.GetString()] = ConfigValue(std::move(texts));
        }
        t[38] = ConfigValue(std::move(links));
    }

    // The member names must be market bits written as decimal text, because that is the key
    // getConfigQuietly builds when 92 is read.
    void readMarketLinks() {
        ConfigValue::Map links;
        for (const auto& member :
             ParserHelper::getObject(ParserHelper::getMember(c, "marketLinks")).GetObject()) {
            links[member.name.GetString()] =
                ConfigValue(ParserHelper::getValue<std::string>(member.value));
        }
        t[92] = ConfigValue(std::move(links));
    }

    // 113 is stored even without "easterEggs", as an empty list, while 114 needs both that key and
    // a recharge time.
    void readEasterEggs() {
        ConfigValue::List eggs;
        if (c.HasMember("easterEggs")) {
            const Json& costs = ParserHelper::getMember(c, "easterEggsCost");
            for (unsigned i = 0; i < ParserHelper::getArraySize(costs); ++i) {
                // An item that is not an array still adds an empty list, so the entries after it
                // keep the positions they have in "easterEggsCost".
                eggs.push_back(costs[i].IsArray() ? integerList(costs[i])
                                                  : ConfigValue(ConfigValue::List()));
            }
            if (c.HasMember("easterEggsRechargeTime")) {
                // Widened before the multiplication so that the product cannot overflow an int.
                // For example, 40000000 * 60 is 2400000000, which the clamp lowers to 2147483647.
                const long long minutes =
                    ParserHelper::getValueByKey<int>(c, "easterEggsRechargeTime");
                t[114] = ConfigValue(static_cast<int>(
                    std::clamp(minutes * 60, (long long)INT_MIN, (long long)INT_MAX)));
            }
        }
        t[113] = ConfigValue(std::move(eggs));
    }

    const Json& c;
    GameConfigsTable& t;
};

// asList returns a reference, so the fallback for other types must be an object that outlives the
// call; emptyMap does the same for asMap.
const ConfigValue::List& emptyList() {
    static const ConfigValue::List list;
    return list;
}

const ConfigValue::Map& emptyMap() {
    static const ConfigValue::Map map;
    return map;
}

}  // namespace

// Copies of this value share the one list. It is const, so no holder can change what the others
// see.
ConfigValue::ConfigValue(List value) : _value(std::make_shared<const List>(std::move(value))) {}

ConfigValue::ConfigValue(Map value) : _value(std::make_shared<const Map>(std::move(value))) {}

// The common path of the numeric readers: asFloat and asBool go through it, and so does asInt for
// other types than Integer. Each int fits a double exactly, so nothing is lost here. A text is not
// parsed: "7" reads as 0.0.
double ConfigValue::asDouble() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(_value) ? 1.0 : 0.0;
        case Type::Integer:
            return std::get<int>(_value);
        case Type::Float:
            return std::get<float>(_value);
        case Type::Double:
            return std::get<double>(_value);
        default:
            return 0.0;
    }
}

float ConfigValue::asFloat() const {
    return OutsideNumber::clampFloat(asDouble());
}

int ConfigValue::asInt() const {
    if (getType() == Type::Integer) {
        return std::get<int>(_value);
    }
    const double value = asDouble();
    return std::isnan(value) ? 0 : OutsideNumber::clampDouble<int>(value);
}

std::string ConfigValue::asString() const {
    return getType() == Type::Text ? std::get<std::string>(_value) : std::string();
}

// The reference points into the shared list and lives only as long as some ConfigValue holds that
// list. Code that keeps a list across a refill of the table should keep a copy of the ConfigValue,
// not the reference.
const ConfigValue::List& ConfigValue::asList() const {
    return getType() == Type::List ? *std::get<std::shared_ptr<const List>>(_value) : emptyList();
}

const ConfigValue::Map& ConfigValue::asMap() const {
    return getType() == Type::Map ? *std::get<std::shared_ptr<const Map>>(_value) : emptyMap();
}

// Types are compared before values, so Integer 1 and Double 1.0 are not equal although both read
// as 1.
bool ConfigValue::operator==(const ConfigValue& other) const {
    if (getType() != other.getType()) {
        return false;
    }
    // Comparing the variant would compare the shared pointers of lists and maps, making two equal
    // lists built separately differ. These two types are therefore compared by contents, which
    // recurses into nested values.
    switch (getType()) {
        case Type::List:
            return asList() == other.asList();
        case Type::Map:
            return asMap() == other.asMap();
        default:
            return _value == other._value;
    }
}

std::string ConfigValue::describe() const {
    char number[64];
    switch (getType()) {
        case Type::Empty:
            return "null";
        case Type::Boolean:
            return std::get<bool>(_value) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<int>(_value));
        // "%g" keeps six significant digits, so 1234567.0 prints as 1.23457e+06 and close numbers
        // can print alike. The trailing f tells a float from a double.
        case Type::Float:
            std::snprintf(number, sizeof number, "%gf",
                          static_cast<double>(std::get<float>(_value)));
            return number;
        case Type::Double:
            std::snprintf(number, sizeof number, "%g", std::get<double>(_value));
            return number;
        case Type::Text:
            return "\"" + std::get<std::string>(_value) + "\"";
        case Type::List: {
            std::string text = "[";
            for (const auto& item : asList()) {
                // The text starts with the bracket alone, so a size above 1 means an item was
                // already written and a comma is due.
                text += (text.size() > 1 ? ", " : "") + item.describe();
            }
            return text + "]";
        }
        case Type::Map: {
            std::string text = "{";
            for (const auto& [key, item] : asMap()) {
                text += (text.size() > 1 ? ", \"" : "\"") + key + "\": " + item.describe();
            }
            return text + "}";
        }
    }
    return {};
}

// Creates the table on first use. After destroyInstance the next call makes a new, empty one, and
// pointers obtained earlier are no longer valid.
GameConfigs* GameConfigs::getInstance() {
    auto& instance = gameConfigsInstanceSlot();
    if (!instance) {
        instance.reset(new GameConfigs());
    }
    return instance.get();
}

void GameConfigs::destroyInstance() {
    gameConfigsInstanceSlot().reset();
}

// Touches no other number, so until a server reply is read the feature switches still count as
// open. A successful initFromServer replaces this entry together with the rest.
void GameConfigs::initDefault() {
    ConfigValue::Map links;
    for (const auto& [market, link] : BuildSettings::getInstance()->getDefaultMarketLinks()) {
        links[market] = ConfigValue(link);
    }
    _configs[92] = ConfigValue(std::move(links));
}

// The helpers and hooks report failure by throwing, and the table built so far is then dropped
// with the local variable. After a success nothing of the old table is carried over: a number the
// new reply did not fill reads as empty.
bool GameConfigs::initFromServer(const rapidjson::Value& data) {
    GameConfigsTable next;
    try {
        ConfigReader(ParserHelper::getObject(ParserHelper::getMember(data, "config")), next).read();
    } catch (const std::exception& error) {
        _lastReadFailure = error.what();
        return false;
    }
    _configs.swap(next);
    _lastReadFailure.clear();
    return true;
}

// The items are stored as Double whatever number the JSON holds, so asInt on them truncates.
ConfigValue::List GameConfigs::readArrayData(const std::string& key,
                                             const rapidjson::Value& object) {
    const Json& array = ParserHelper::getValueByKey<const Json&>(object, key);
    ConfigValue::List list;
    for (unsigned i = 0; i < ParserHelper::getArraySize(array); ++i) {
        list.emplace_back(ParserHelper::getArrayItem<double>(array, i));
    }
    return list;
}

ConfigValue GameConfigs::getConfig(ConfigType n) const {
    ConfigValue value = getConfigQuietly(n);
    // Only a stored false raises the error. A switch beyond the end of list 47 comes back empty:
    // asBool gives false for it too, but no error is shown.
    if (n >= 48 && n <= 88 && !isQuietSwitch(n) && value.getType() == ConfigValue::Type::Boolean &&
        !value.asBool()) {
        CoreHooks::get().showError(GameHelpers::getLocalString("GAME_ACCESS"));
    }
    return value;
}

// Derived numbers are resolved before the plain lookup at the end, so a value stored directly
// under 39 to 45 or 48 to 88 would not be seen.
ConfigValue GameConfigs::getConfigQuietly(ConfigType n) const {
    const auto stored = [this](ConfigType number) -> const ConfigValue* {
        const auto it = _configs.find(number);
        return it == _configs.end() ? nullptr : &it->second;
    };
    // The index is the distance from 48, so 60 reads entry 12. Without a stored 47 every switch is
    // open; once the list exists, a switch past its end is empty and reads as false.
    if (n >= 48 && n <= 88) {
        const ConfigValue* access = stored(47);
        if (!access) {
            return ConfigValue(true);
        }
        const auto& entries = access->asList();
        const auto index = static_cast<size_t>(n - 48);
        return index < entries.size() ? entries[index] : ConfigValue();
    }
    // 39 reads entry 0 of the current language and 45 reads entry 6. An unknown language gives an
    // empty text and a list that is too short gives the empty value; asString returns "" for both.
    if (n >= 39 && n <= 45) {
        const ConfigValue* links = stored(38);
        if (!links) {
            return ConfigValue("");
        }
        const auto& byLanguage = links->asMap();
        const auto it = byLanguage.find(GameOptions::getInstance()->getCurrentLanguageCode());
        if (it == byLanguage.end()) {
            return ConfigValue("");
        }
        const auto& entries = it->second.asList();
        const auto index = static_cast<size_t>(n - 39);
        return index < entries.size() ? entries[index] : ConfigValue();
    }
    // The table holds a map under 92, but readers get the single entry of the current market:
    // market bits 4 look up the key "4".
    if (n == 92) {
        const ConfigValue* pages = stored(92);
        const std::string market = std::to_string(GameOptions::getInstance()->getMarketBits());
        if (!pages || !pages->asMap().count(market)) {
            return ConfigValue("");
        }
        return pages->asMap().at(market);
    }
    const ConfigValue* value = stored(n);
    return value ? *value : ConfigValue();
}

}  // namespace Galdora
