/*
 * Gathers settings from the options file, the key-value store and the server's config object into
 * one shared GameOptions. loadInfo starts the chain: init derives flavor, language, market bits
 * and server address from the parsed file, then loads the string table, fonts and server-API table
 * that depend on them. loadUserOptions then takes sound, music and tutorial settings from the
 * store, with the values set by init as fallbacks, so it belongs after init. initServerConfig
 * resets and refills the server options on each call. Constant tables drive the conversions, and
 * two of them are indexed by Language number.
 */
#include "game/core/data/game_options.h"

#include <algorithm>

#include "engine/base/ref_ptr.h"
#include "engine/storage/file_utils.h"
#include "engine/storage/key_value_store.h"
#include "game/core/data/build_settings.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

const char* const kSelectedLanguageKey = "selected_language";
// Indexed by Language number, so the order must match the enum. getLanguageCode and
// languageForCode both read it, and the codes also name the string file and a search path.
const char* const kLanguageCodes[] = {"fa", "en", "tr", "ar"};

// Market texts, exact case; the first match wins. "ario" shares the bit of "cando".
const std::pair<const char*, int> kMarkets[] = {
    {"bazaar", 1}, {"myket", 2},     {"sibche", 4},       {"cando", 8}, {"iranapps", 16},
    {"bazik", 32}, {"bazinama", 64}, {"googleplay", 128}, {"ario", 8},
};

// Game server entries: the host comes from the build settings. Public servers are reached
// over https because every request carries the player's access token; the private-network
// entries serve development.
struct ServerEntry {
    const char* name;
    // Key passed to BuildSettings, not a host itself. Two entries may share one and differ only by
    // port, as "de-1" and "de-2" do.
    const char* hostSetting;
    bool privateNetwork;
    int port;  // 0: the scheme's default
    const char* path;
};
const ServerEntry kServers[] = {
    {"local", "private1", true, 8585, "/api/v1"},
    {"local_r", "private2", true, 8585, "/api/v1"},
    {"local-2", "private1", true, 8044, "/api/v1"},
    {"us-1", "us1", false, 0, "/v1"},
    {"us-2", "us2", false, 22222, "/v1"},
    {"ir-1", "ir1", false, 0, "/api/v1"},
    {"ir-test", "irTest", false, 8081, "/v1"},
    {"fr-1", "fr1", false, 7010, "/v1"},
    {"de-1", "de", false, 0, "/v1"},
    {"de-2", "de", false, 1010, "/v1"},
};

// Fonts and label layout of one language, copied into the options by applyLanguageLook.
struct LanguageLook {
    const char* firstFont;
    const char* secondFont;
    float secondFontScale;
    float labelSizeFactor;
    int textAlignment;
};
// By Language number.
const LanguageLook kLooks[] = {
    {"fonts/Lalezar.ttf", "fonts/Bahij Myriad Arabic.ttf", 1.0f, 1.2f, 2},
    {"fonts/Lalezar.ttf", "fonts/Comic Relief.ttf", 0.8f, 1.2f, 0},
    {"fonts/Lalezar.ttf", "fonts/Comic Relief.ttf", 0.8f, 1.2f, 0},
    {"fonts/Lalezar.ttf", "fonts/Bahij Myriad Arabic.ttf", 1.0f, 1.2f, 2},
};

// Server options and their defaults, in reading order; each row fills one of the two fields.
struct ServerOptionRow {
    const char* key;
    // Exactly one of the two member pointers is set. Readers test integer first and otherwise use
    // number without a check, so a row with neither would dereference a null member pointer.
    int ServerOptions::*integer;
    float ServerOptions::*number;
    // Shared by both kinds of row; integer rows cast it to int, so a fraction there would be cut
    // off.
    float defaultValue;
};
const ServerOptionRow kServerOptionRows[] = {
    {"FindOpponentCost", &ServerOptions::findOpponentCost, nullptr, 10},
    {"QuerryInventoryDelay", &ServerOptions::querryInventoryDelay, nullptr, 120},
    {"AnkhRestorePercentage", nullptr, &ServerOptions::ankhRestorePercentage, 0.3f},
    {"HealthPotionRestorePercentage", nullptr, &ServerOptions::healthPotionRestorePercentage, 0.5f},
    {"SelectActionTime", &ServerOptions::selectActionTime, nullptr, 5},
    {"EditRoosterCost", &ServerOptions::editRoosterCost, nullptr, 5},
    {"CriticalMult", nullptr, &ServerOptions::criticalMult, 1.5f},
    {"DefenseLevelBoost", nullptr, &ServerOptions::defenseLevelBoost, 2},
    {"OpponentDamageFactor", nullptr, &ServerOptions::opponentDamageFactor, 1},
    {"ArenaUnlockLevel", &ServerOptions::arenaUnlockLevel, nullptr, 0},
    {"ClanUnlockLevel", &ServerOptions::clanUnlockLevel, nullptr, 12},
    {"MinAdPrice", &ServerOptions::minAdPrice, nullptr, 50},
    {"SL1", &ServerOptions::sl1, nullptr, 135},
};
const std::array<int, 2> kDefaultVerificationPrize = {0, 50};

// A function-local static, so the slot is constructed on first use, whatever the initialization
// order of other files.
engine::RefPtr<GameOptions>& gameOptionsInstanceSlot() {
    static engine::RefPtr<GameOptions> instance;
    return instance;
}

engine::KeyValueStore* gameOptionsStore() {
    return engine::KeyValueStore::getInstance();
}

// Lets callers treat a missing member like one of the wrong type. The result refers into object or
// to the shared static null, so it must not outlive object's document.
const rapidjson::Value& memberOrNull(const rapidjson::Value& object, const char* key) {
    static const rapidjson::Value kNull;
    return ParserHelper::memberValid(object, key) ? ParserHelper::getMember(object, key) : kNull;
}

// Leaves field untouched when the key yields no text; init relies on this to keep current values.
void readText(const rapidjson::Value& object, const char* key, std::string& field) {
    if (auto value = ParserHelper::tryGetValueByKey<std::string>(object, key)) {
        field = *std::move(value);
    }
}

// Parsed JSON of a file found through the search paths; an empty object when it is missing
// or does not parse.
void readJsonFile(const std::string& name, rapidjson::Document& document) {
    if (!ParserHelper::parseDocument(engine::FileUtils::getInstance()->getStringFromFile(name),
                                     document) ||
        !document.IsObject()) {
        // Guarantees an object root, because loadStringTable calls GetObject without checking, and
        // rapidjson asserts on any other type.
        document.SetObject();
    }
}

}  // namespace

GameOptions::GameOptions() = default;

GameOptions* GameOptions::getInstance() {
    auto& instance = gameOptionsInstanceSlot();
    if (!instance) {
        auto* options = new GameOptions();
        instance = options;
        // Balances the reference taken by new, so that resetting the slot in purgeGameOptions can
        // destroy the object. Callers of getInstance get a plain pointer that doesn't keep it
        // alive.
        options->release();  // the slot holds the only reference
    }
    return instance.get();
}

void GameOptions::purgeGameOptions() {
    gameOptionsInstanceSlot().reset();
}

void GameOptions::loadInfo() {
    rapidjson::Document document;
    readJsonFile(kOptionsFileName, document);
    GameOptions* options = getInstance();
    // init must run before the search paths change, since the language code in them is chosen
    // there. The string and server-API files are therefore still looked up through the earlier
    // paths.
    options->init(document);
    engine::FileUtils::getInstance()->setSearchPaths({"common", options->getCurrentLanguageCode()});
}

const char* GameOptions::getLanguageCode(Language language) {
    const auto index = static_cast<size_t>(language);
    // A number outside the table gives "en", so the caller never gets a null pointer.
    return index < std::size(kLanguageCodes) ? kLanguageCodes[index] : "en";
}

std::optional<Language> GameOptions::languageForCode(const std::string& code) {
    for (size_t i = 0; i < std::size(kLanguageCodes); ++i) {
        if (code == kLanguageCodes[i]) {
            return static_cast<Language>(i);
        }
    }
    return std::nullopt;
}

int GameOptions::marketBitsFor(const std::string& market) {
    for (const auto& [name, bits] : kMarkets) {
        if (market == name) {
            return bits;
        }
    }
    return 0;
}

std::string GameOptions::serverBaseAddressFor(const std::string& server) {
    // This name gives an empty address, as does a known server whose host setting is empty.
    if (server == "remote-local") {
        return {};
    }
    for (const auto& entry : kServers) {
        if (server != entry.name) {
            continue;
        }
        const std::string host = BuildSettings::getInstance()->getServerHost(entry.hostSetting);
        if (host.empty()) {
            return {};
        }
        std::string address = entry.privateNetwork ? "http://" : "https://";
        address += host;
        if (entry.port) {
            address.append(":").append(std::to_string(entry.port));
        }
        return address + entry.path;
    }
    // Lets the options file hold a complete base address in place of a table name.
    return server;
}

bool GameOptions::init(const rapidjson::Value& json) {
    readText(json, "clientVersion", _clientVersion);
    if (auto version = ParserHelper::tryGetValueByKey<int>(json, "minServerVersion")) {
        _minServerVersion = *version;
    }
    readText(json, "flavor", _flavorName);
    // Must precede initLanguageOptions, which picks Persian as the candidate for flavor 1. Only
    // the exact text "iran" gives 1.
    _flavor = _flavorName == "iran" ? 1 : 0;
    initLanguageOptions(memberOrNull(json, "language"));
    // Unlike the texts above, a missing switch doesn't keep its value but becomes false.
    _soundEnabled = ParserHelper::tryGetValueByKey<bool>(json, "sound").value_or(false);
    _musicEnabled = ParserHelper::tryGetValueByKey<bool>(json, "music").value_or(false);
    _tutorialEnabled = true;
    readText(json, "udid", _udidMode);
    readText(json, "market", _marketName);
    _marketBits = marketBitsFor(_marketName);
    // Reads _marketName, so it must follow the "market" text. Any market but the carrier one
    // leaves the flag false, and nothing waits.
    _waitingForCarrier = isCarrierMarket();
    readText(json, "server", _serverName);
    _serverBaseAddress = serverBaseAddressFor(_serverName);

    loadStringTable();
    if (_flavor == 0) {
        // Must follow loadStringTable, which would otherwise overwrite the replacement. A table
        // without the global key leaves CLAN_RACE_1 empty, because operator[] inserts an empty
        // text.
        _localizedStrings["CLAN_RACE_1"] = _localizedStrings["CLAN_RACE_1_GLOBAL"];
    }
    applyLanguageLook();
    _clanCityCount = _flavor == 0 ? 125 : 36;
    initServerApisData(kServerApiFileName);
    return true;
}

void GameOptions::initLanguageOptions(const rapidjson::Value& value) {
    // Cleared first so that a repeated init doesn't pile up languages. File order matters, since
    // the first entry is the fallback below.
    _allowedLanguages.clear();
    for (unsigned i = 0; i < ParserHelper::getArraySize(value); ++i) {
        if (value[i].IsString()) {
            if (auto language = languageForCode(value[i].GetString())) {
                _allowedLanguages.push_back(*language);
            }
        }
    }
    // An options file that allows no language still needs one: English.
    const Language firstAllowed =
        _allowedLanguages.empty() ? Language::English : _allowedLanguages.front();

    std::string candidate = _flavor == 1 ? "fa" : CoreHooks::get().deviceLanguage();
    if (candidate.empty()) {
        candidate = getLanguageCode(firstAllowed);
    }
    // The candidate is only the default, so a stored choice wins over both the device language and
    // the flavor.
    const std::string chosen = gameOptionsStore()->getStringForKey(kSelectedLanguageKey, candidate);
    if (auto language = languageForCode(chosen)) {
        const bool allowed = std::find(_allowedLanguages.begin(), _allowedLanguages.end(),
                                       *language) != _allowedLanguages.end();
        // With "tr", "en" allowed, device language "ar" and nothing stored, "ar" is known but not
        // allowed, so Turkish is chosen. A code outside the table skips this block and leaves the
        // current language, English on fresh options.
        _currentLanguage = allowed ? *language : firstAllowed;
    }
    // Stores the outcome even when it came from the device, so a later change of the device
    // language has no effect on the choice.
    gameOptionsStore()->setStringForKey(kSelectedLanguageKey, getCurrentLanguageCode());
}

// Merges into the existing map without clearing it: keys the new file lacks keep their previous
// text, and values that aren't strings are skipped.
void GameOptions::loadStringTable() {
    rapidjson::Document document;
    readJsonFile("strings_" + getCurrentLanguageCode() + ".json", document);
    for (const auto& member : document.GetObject()) {
        if (member.value.IsString()) {
            _localizedStrings[member.name.GetString()] =
                std::string(member.value.GetString(), member.value.GetStringLength());
        }
    }
}

void GameOptions::applyLanguageLook() {
    const auto index = static_cast<size_t>(_currentLanguage);
    // A number past the table falls back to row 1, the English look.
    const LanguageLook& look = kLooks[index < std::size(kLooks) ? index : 1];
    _firstFont = look.firstFont;
    _secondFont = look.secondFont;
    _secondFontScale = look.secondFontScale;
    _labelSizeFactor = look.labelSizeFactor;
    _textAlignment = look.textAlignment;
}

// Adds or replaces rows by name and removes none. A missing file or "data" object changes nothing,
// and the result is true in every case.
bool GameOptions::initServerApisData(const std::string& fileName) {
    rapidjson::Document document;
    readJsonFile(fileName, document);
    const rapidjson::Value& rows = memberOrNull(document, "data");
    if (!rows.IsObject()) {
        return true;
    }
    for (const auto& member : rows.GetObject()) {
        if (!member.value.IsObject()) {
            continue;
        }
        const auto& row = member.value;
        _serverApis[member.name.GetString()] =
            ServerApiData(ParserHelper::tryGetValueByKey<std::string>(row, "url").value_or(""),
                          ParserHelper::tryGetValueByKey<std::string>(row, "type").value_or(""),
                          ParserHelper::tryGetValueByKey<int>(row, "version").value_or(0));
    }
    return true;
}

ServerApiData& GameOptions::getServerApisData(const std::string& name) {
    // operator[] inserts the empty row for an unknown name. std::map doesn't move its nodes, so
    // the reference survives later insertions.
    return _serverApis[name];
}

const char* GameOptions::getLocalizedString(const char* key) {
    // Null is caught first because a std::string key can't be built from it.
    return key ? _localizedStrings[key].c_str() : "";
}

std::string GameOptions::getLocalizedString(const std::string& key) {
    return _localizedStrings[key];
}

// Doesn't check the allowed languages; the next initLanguageOptions replaces a stored language
// that isn't allowed with the first allowed one.
void GameOptions::setCurrentLanguage(Language language) {
    _currentLanguage = language;
    gameOptionsStore()->setStringForKey(kSelectedLanguageKey, getCurrentLanguageCode());
}

void GameOptions::loadUserOptions() {
    const auto percentage = [](const char* percentKey, const char* enabledKey, bool& enabled) {
        int percent = gameOptionsStore()->getIntegerForKey(percentKey, -1);
        // -1 marks a percentage not stored yet. It is then derived from the on/off flag as 100 or
        // 0 and stored, so later loads take it directly. A stored 40 is returned as it is, and
        // enabled stays unchanged.
        if (percent == -1) {
            enabled = gameOptionsStore()->getBoolForKey(enabledKey, enabled);
            percent = enabled ? 100 : 0;
            gameOptionsStore()->setIntegerForKey(percentKey, percent);
        }
        return percent;
    };
    const int sound = percentage("SoundPercentage", "SoundEnabled", _soundEnabled);
    const int music = percentage("MusicPercentage", "MusicEnabled", _musicEnabled);
    CoreHooks::get().setMusicVolume(music);
    CoreHooks::get().setSoundVolume(sound);
    _tutorialEnabled = gameOptionsStore()->getBoolForKey("TutorialEnabled", _tutorialEnabled);
}

bool GameOptions::getTutorialCompleted(const std::string& name) const {
    return gameOptionsStore()->getBoolForKey(name, false);
}

void GameOptions::setCenterSignedIn(bool signedIn) {
    _centerSignedIn = signedIn;
    gameOptionsStore()->setBoolForKey("CenterSignedIn", signedIn);
}

bool GameOptions::initServerConfig(const rapidjson::Value& data) {
    // Defaults go in before anything is read, so an option missing from this reply returns to its
    // default instead of keeping the previous reply's value.
    for (const auto& row : kServerOptionRows) {
        if (row.integer) {
            _serverOptions.*row.integer = static_cast<int>(row.defaultValue);
        } else {
            _serverOptions.*row.number = row.defaultValue;
        }
    }
    _serverOptions.verificationPrize = kDefaultVerificationPrize;
    _clanMemberLimit = 40;
    if (!data.IsObject() || !data.HasMember("config")) {
        // A reply without "config" counts as success and leaves the defaults in force.
        return true;
    }
    // The result is only kept for the return value; the plain options below are read even when it
    // is false.
    const bool configurationRead = GameConfigs::getInstance()->initFromServer(data);

    // A present option of the wrong type keeps its default.
    const rapidjson::Value& config = data["config"];
    for (const auto& row : kServerOptionRows) {
        if (row.integer) {
            if (auto value = ParserHelper::tryGetValueByKey<int>(config, row.key)) {
                _serverOptions.*row.integer = *value;
            }
        } else if (auto value = ParserHelper::tryGetValueByKey<float>(config, row.key)) {
            _serverOptions.*row.number = *value;
        }
    }
    const rapidjson::Value& prize = memberOrNull(config, "VerificationPrize");
    for (unsigned i = 0; i < 2; ++i) {
        // Each item falls back separately to the default set above: [7] gives {7, 50}.
        _serverOptions.verificationPrize[i] =
            ParserHelper::tryGetArrayItem<int>(prize, i, _serverOptions.verificationPrize[i]);
    }
    // Read again, apart from its table row, so that the hook is called only when the reply carries
    // the option; the default of 120 isn't passed on.
    if (auto delay = ParserHelper::tryGetValueByKey<int>(config, "QuerryInventoryDelay")) {
        CoreHooks::get().setConfirmRetryInterval(*delay);
    }
    return configurationRead;
}

int GameOptions::getAPCostForGameType(int gameType) const {
    // Number of the configuration entry that holds the cost, not the cost itself. Type 2 reads
    // entry 16, while type 4 and unknown types read 13. Types 8 and 9 return fixed costs without
    // using the configuration.
    int number = 13;
    switch (gameType) {
        case 1:
            number = 12;
            break;
        case 2:
            number = 16;
            break;
        case 3:
            number = 15;
            break;
        case 5:
            number = 14;
            break;
        case 6:
            number = 17;
            break;
        case 7:
            number = 18;
            break;
        case 8:
            return 0;
        case 9:
            return 1;
        default:
            break;
    }
    return GameConfigs::getInstance()->getConfig(number).asInt();
}

std::pair<float, float> GameOptions::getEasterEggGemCost(int index) const {
    const ConfigValue eggs = GameConfigs::getInstance()->getConfig(113);
    const auto& entries = eggs.asList();
    // The order matters: the index is checked against the list before its entry is touched, and
    // the entry needs two items because both are read below.
    if (index < 0 || static_cast<size_t>(index) >= entries.size() ||
        entries[static_cast<size_t>(index)].asList().size() < 2) {
        return {0.0f, 0.0f};
    }
    const auto& entry = entries[static_cast<size_t>(index)].asList();
    return {entry[0].asFloat(), entry[1].asFloat()};
}

}  // namespace Galdora
