#pragma once

#include <rapidjson/document.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/ref.h"

namespace Galdora {

// The languages of the game; a language's code is "fa", "en", "tr" or "ar" in this order.
enum class Language : int { Persian = 0, English = 1, Turkish = 2, Arabic = 3 };

// One row of the server-API table.
struct ServerApiData {
    ServerApiData() = default;
    ServerApiData(std::string url, std::string type, int version)
        : url(std::move(url)), type(std::move(type)), version(version) {}

    // Relative address; the request layer puts the server base address in front.
    std::string url;
    // "get", "post", "put" or "delete".
    std::string type;
    int version = 0;
};

// Plain options of the base-info "config" object. These are the values of fresh options; every
// base-info reply first resets them to their defaults (GameOptions::initServerConfig).
struct ServerOptions {
    int findOpponentCost = 0;
    int querryInventoryDelay = 0;
    float ankhRestorePercentage = 0;
    float healthPotionRestorePercentage = 0;
    int selectActionTime = 5;
    int editRoosterCost = 0;
    float criticalMult = 0;
    float defenseLevelBoost = 0;
    float opponentDamageFactor = 0;
    // E-mail and phone-number verification prizes.
    std::array<int, 2> verificationPrize = {0, 0};
    int arenaUnlockLevel = 0;
    int clanUnlockLevel = 0;
    int minAdPrice = 0;
    // "SL1": the special level of the clan member badge and the public profile mark.
    int sl1 = 0;
};

// What the client knows before it talks to the server and keeps of its plain options: the
// options file, the server base address, the current language with its fonts and string
// table, the server-API table, the server options and a few stored flags.
class GameOptions : public engine::Ref {
  public:
    static constexpr const char* kOptionsFileName = "options.json";
    static constexpr const char* kServerApiFileName = "server_api.json";

    static GameOptions* getInstance();
    // The next getInstance creates fresh options.
    static void purgeGameOptions();
    // Reads "options.json" through the file search paths into the options, then makes the
    // search paths ("common", current language code).
    static void loadInfo();

    static const char* getLanguageCode(Language language);
    static std::optional<Language> languageForCode(const std::string& code);

    // Reads the parsed options file; missing or mistyped keys keep their current values.
    bool init(const rapidjson::Value& json);
    // Allowed languages from the "language" value and the current language: the device
    // language, or the stored "selected_language". With no allowed language at all, English.
    void initLanguageOptions(const rapidjson::Value& value);
    bool initServerApisData(const std::string& fileName);
    // The row of the API; a name the table lacks gets an empty row.
    ServerApiData& getServerApisData(const std::string& name);

    // The text of the key in the current language; a missing key gives "" and is added with
    // "". The pointer stays valid until the options are purged.
    const char* getLocalizedString(const char* key);
    std::string getLocalizedString(const std::string& key);
    std::string getCurrentLanguageCode() const { return getLanguageCode(_currentLanguage); }
    // Stores "selected_language"; fonts and strings follow on the next load.
    void setCurrentLanguage(Language language);

    // Sound and music percentages and the tutorial switch from the key-value store.
    void loadUserOptions();
    bool getTutorialCompleted(const std::string& name) const;
    void setCenterSignedIn(bool signedIn);

    // Server options from the base-info "data" and, when it has "config", the numbered
    // configuration. False when that configuration could not be read (the previous one stays).
    bool initServerConfig(const rapidjson::Value& data);

    // Action-point cost of a kind of fight (a GameType number).
    int getAPCostForGameType(int gameType) const;
    // (price, currency) of an easter egg; (0, 0) when configuration 113 has no such entry.
    std::pair<float, float> getEasterEggGemCost(int index) const;

    const std::string& getServerBaseAddress() const { return _serverBaseAddress; }
    const std::string& getFirstFont() const { return _firstFont; }
    const std::string& getSecondFont() const { return _secondFont; }
    const std::string& getServerName() const { return _serverName; }
    int getFlavor() const { return _flavor; }
    const std::string& getFlavorName() const { return _flavorName; }
    Language getCurrentLanguage() const { return _currentLanguage; }
    const std::vector<Language>& getAllowedLanguages() const { return _allowedLanguages; }
    int getTextAlignment() const { return _textAlignment; }
    const std::string& getUdidMode() const { return _udidMode; }
    const std::map<std::string, std::string>& getLocalizedStrings() const {
        return _localizedStrings;
    }
    const std::map<std::string, ServerApiData>& getServerApis() const { return _serverApis; }
    const std::string& getClientVersion() const { return _clientVersion; }
    const std::string& getMarketName() const { return _marketName; }
    int getMarketBits() const { return _marketBits; }
    // The market that pays real money through the carrier service instead of a store.
    static constexpr const char* kCarrierMarket = "bazik";
    bool isCarrierMarket() const { return _marketName == kCarrierMarket; }
    // Set while the options name the carrier market and its payment service has not reported
    // that it is ready; the splash scene waits for it.
    bool isWaitingForCarrier() const { return _waitingForCarrier; }
    void setWaitingForCarrier(bool waiting) { _waitingForCarrier = waiting; }
    bool isTutorialEnabled() const { return _tutorialEnabled; }
    bool isSoundEnabled() const { return _soundEnabled; }
    bool isMusicEnabled() const { return _musicEnabled; }
    float getLabelSizeFactor() const { return _labelSizeFactor; }
    float getSecondFontScale() const { return _secondFontScale; }
    int getMinServerVersion() const { return _minServerVersion; }
    bool isCenterSignedIn() const { return _centerSignedIn; }
    const ServerOptions& getServerOptions() const { return _serverOptions; }
    int getClanMemberLimit() const { return _clanMemberLimit; }
    int getClanCityCount() const { return _clanCityCount; }

    // The market bit of a "market" text; 0 for an unknown one.
    static int marketBitsFor(const std::string& market);
    // The base address of a "server" text (the text itself when it is not a known name).
    static std::string serverBaseAddressFor(const std::string& server);

  private:
    GameOptions();
    void loadStringTable();
    void applyLanguageLook();

    std::string _serverBaseAddress;
    std::string _firstFont;
    std::string _secondFont;
    std::string _serverName;
    int _flavor = 0;
    std::string _flavorName;
    Language _currentLanguage = Language::English;
    std::vector<Language> _allowedLanguages;
    int _textAlignment = 0;
    std::string _udidMode;
    std::map<std::string, std::string> _localizedStrings;
    std::map<std::string, ServerApiData> _serverApis;
    std::string _clientVersion;
    std::string _marketName;
    int _marketBits = 0;
    bool _waitingForCarrier = false;
    bool _tutorialEnabled = true;
    bool _soundEnabled = false;
    bool _musicEnabled = false;
    float _labelSizeFactor = 0.0f;
    float _secondFontScale = 0.0f;
    int _minServerVersion = 0;
    bool _centerSignedIn = false;
    ServerOptions _serverOptions;
    int _clanMemberLimit = 0;
    int _clanCityCount = 0;
};

}  // namespace Galdora
