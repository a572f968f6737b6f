#pragma once

#include <map>
#include <string>

namespace Galdora {

// Values fixed per build that must not live in the source: server hosts, the API user name and
// the two signing texts of the request signature, the log endpoint host, analytics tokens,
// the default store pages, the maker's web site and the salts of the items and campaign caches'
// tags. Read once at start-up from a JSON file; the repository carries placeholders
// (config/build_settings.json), a real build names its own file in $GALDORA_BUILD_SETTINGS.
// These values are never logged or shown.
class BuildSettings {
  public:
    static constexpr const char* kPathVariable = "GALDORA_BUILD_SETTINGS";
    static constexpr const char* kFileName = "build_settings.json";

    // Empty values until a load succeeds.
    static BuildSettings* getInstance();
    static void destroyInstance();

    // The file named by $GALDORA_BUILD_SETTINGS, else build_settings.json under the resource
    // search paths. False (and every value empty) when it is missing or malformed.
    bool loadAtStartup();
    bool loadFromFile(const std::string& path);
    bool loadFromText(const std::string& json);

    const std::string& getApiUserName() const { return _apiUserName; }
    const std::string& getFirstSigningText() const { return _firstSigningText; }
    const std::string& getSecondSigningText() const { return _secondSigningText; }
    // Host (name or address, no scheme or port) of a game server entry; empty when unset.
    // Entries: "private1", "private2", "us1", "us2", "ir1", "irTest", "fr1", "de".
    std::string getServerHost(const std::string& entry) const;
    // https base address of the error-log endpoint; empty when unset.
    std::string getLogEndpointBaseAddress() const;
    // Store page of the game per market number as decimal text.
    const std::map<std::string, std::string>& getDefaultMarketLinks() const { return _marketLinks; }
    const std::string& getMakerWebSite() const { return _makerWebSite; }
    // The support mail address of the Iranian edition ("iran") or of a language index ("0" to
    // "3"); empty when none is set.
    std::string getSupportMail(const std::string& entry) const;
    // The social network's web sharer; the page to share is appended to it, percent-encoded.
    const std::string& getWebShareAddress() const { return _webShareAddress; }
    std::string getAnalyticsToken(const std::string& name) const;
    // The salt of the items cache's integrity tag (70 characters in a real build).
    const std::string& getItemsCacheSalt() const { return _itemsCacheSalt; }
    // The salt of the campaign cache's integrity tag.
    const std::string& getCampaignCacheSalt() const { return _campaignCacheSalt; }

  private:
    BuildSettings() = default;
    void clear();

    std::string _apiUserName;
    std::string _firstSigningText;
    std::string _secondSigningText;
    std::map<std::string, std::string> _serverHosts;
    std::string _logEndpointHost;
    std::map<std::string, std::string> _marketLinks;
    std::string _makerWebSite;
    std::map<std::string, std::string> _supportMails;
    std::string _webShareAddress;
    std::map<std::string, std::string> _analyticsTokens;
    std::string _itemsCacheSalt;
    std::string _campaignCacheSalt;
};

}  // namespace Galdora
