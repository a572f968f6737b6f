/*
 * Loads the per-build values from a JSON file into one shared object and hands them out by name.
 * Each load empties the object before it reads anything, so a failed one leaves blanks and not a
 * mix with earlier values. Unset values read as empty strings, which callers have to expect.
 */
#include "game/core/data/build_settings.h"

#include <cstdlib>
#include <memory>

#include "engine/storage/file_utils.h"
#include "game/core/data/parser_helper.h"

namespace Galdora {

namespace {

// The slot is made on first use, so it does not depend on the order in which static objects of
// other files are set up.
std::unique_ptr<BuildSettings>& buildSettingsInstanceSlot() {
    static std::unique_ptr<BuildSettings> instance;
    return instance;
}

std::string buildSettingsTextMember(const rapidjson::Value& object, const char* key) {
    return ParserHelper::tryGetValueByKey<std::string>(object, key).value_or(std::string());
}

// The text members of an object member; other members are skipped.
std::map<std::string, std::string> textTable(const rapidjson::Value& object, const char* key) {
    std::map<std::string, std::string> table;
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsObject()) {
        return table;
    }
    // A table of {"a": "x", "b": 5} yields only "a". If a name occurs twice, the later text
    // replaces the earlier one.
    for (const auto& member : it->value.GetObject()) {
        if (member.value.IsString()) {
            table[member.name.GetString()] = member.value.GetString();
        }
    }
    return table;
}

}  // namespace

BuildSettings* BuildSettings::getInstance() {
    auto& instance = buildSettingsInstanceSlot();
    if (!instance) {
        instance.reset(new BuildSettings());
    }
    return instance.get();
}

// Pointers from earlier getInstance calls dangle after this. The next call makes a new object with
// empty values, which needs its own load.
void BuildSettings::destroyInstance() {
    buildSettingsInstanceSlot().reset();
}

bool BuildSettings::loadAtStartup() {
    const char* path = std::getenv(kPathVariable);
    // A variable that is set but empty counts as unset. If the file it names cannot be loaded, the
    // packaged file is not tried instead.
    if (path && *path) {
        return loadFromFile(path);
    }
    return loadFromFile(engine::FileUtils::getInstance()->fullPathForFilename(kFileName));
}

bool BuildSettings::loadFromFile(const std::string& path) {
    // An empty path never reaches loadFromText, so the old values are cleared here.
    if (path.empty()) {
        clear();
        return false;
    }
    return loadFromText(engine::FileUtils::getInstance()->getStringFromFile(path));
}

bool BuildSettings::loadFromText(const std::string& json) {
    clear();
    rapidjson::Document document;
    if (!ParserHelper::parseDocument(json, document, 1u << 20) || !document.IsObject()) {
        return false;
    }
    _apiUserName = buildSettingsTextMember(document, "apiUserName");
    _firstSigningText = buildSettingsTextMember(document, "firstSigningText");
    _secondSigningText = buildSettingsTextMember(document, "secondSigningText");
    _serverHosts = textTable(document, "serverHosts");
    _logEndpointHost = buildSettingsTextMember(document, "logEndpointHost");
    _marketLinks = textTable(document, "marketLinks");
    _makerWebSite = buildSettingsTextMember(document, "makerWebSite");
    _supportMails = textTable(document, "supportMails");
    _webShareAddress = buildSettingsTextMember(document, "webShareAddress");
    _analyticsTokens = textTable(document, "analyticsTokens");
    _itemsCacheSalt = buildSettingsTextMember(document, "itemsCacheSalt");
    _campaignCacheSalt = buildSettingsTextMember(document, "campaignCacheSalt");
    // Any well-formed object counts as a success, even with members missing, so true does not mean
    // that a given value is set.
    return true;
}

void BuildSettings::clear() {
    *this = BuildSettings();
}

std::string BuildSettings::getServerHost(const std::string& entry) const {
    const auto it = _serverHosts.find(entry);
    return it == _serverHosts.end() ? std::string() : it->second;
}

std::string BuildSettings::getSupportMail(const std::string& entry) const {
    const auto it = _supportMails.find(entry);
    return it == _supportMails.end() ? std::string() : it->second;
}

std::string BuildSettings::getLogEndpointBaseAddress() const {
    return _logEndpointHost.empty() ? std::string() : "https://" + _logEndpointHost;
}

std::string BuildSettings::getAnalyticsToken(const std::string& name) const {
    const auto it = _analyticsTokens.find(name);
    return it == _analyticsTokens.end() ? std::string() : it->second;
}

}  // namespace Galdora
