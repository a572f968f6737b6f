#include "game/core/data/game_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/data/core_test.h"

namespace {

using engine::KeyValueStore;
using Galdora::CoreHooks;
using Galdora::GameConfigs;
using Galdora::GameOptions;
using Galdora::Language;

class GameOptionsTest : public core_test::CoreTest {
  protected:
    // A fresh options object initialised from json on a device set to deviceLanguage.
    GameOptions* initOptions(const std::string& json, const std::string& deviceLanguage) {
        GameOptions::purgeGameOptions();
        CoreHooks::get().deviceLanguage = [deviceLanguage] { return deviceLanguage; };
        GameOptions* options = GameOptions::getInstance();
        options->init(parse(json));
        return options;
    }
};

TEST_F(GameOptionsTest, TheOptionsFileFillsTheOptions) {
    loadOptions("en");
    const GameOptions* options = GameOptions::getInstance();
    EXPECT_EQ(options->getClientVersion(), "1.4.2");
    EXPECT_EQ(options->getMinServerVersion(), 7);
    EXPECT_EQ(options->getFlavorName(), "global");
    EXPECT_EQ(options->getFlavor(), 0);
    EXPECT_EQ(options->getAllowedLanguages(),
              (std::vector<Language>{Language::English, Language::Persian, Language::Turkish}));
    EXPECT_EQ(options->getCurrentLanguage(), Language::English);
    EXPECT_TRUE(options->isSoundEnabled());
    EXPECT_FALSE(options->isMusicEnabled());
    EXPECT_TRUE(options->isTutorialEnabled()) << "the file's tutorial option is not used";
    EXPECT_EQ(options->getUdidMode(), "auto");
    EXPECT_EQ(options->getMarketName(), "googleplay");
    EXPECT_EQ(options->getMarketBits(), 128);
    EXPECT_EQ(options->getServerName(), "us-2");
    EXPECT_EQ(options->getServerBaseAddress(), "https://us2.test:22222/v1");
    EXPECT_EQ(options->getFirstFont(), "fonts/Lalezar.ttf");
    EXPECT_EQ(options->getSecondFont(), "fonts/Comic Relief.ttf");
    EXPECT_FLOAT_EQ(options->getSecondFontScale(), 0.8f);
    EXPECT_FLOAT_EQ(options->getLabelSizeFactor(), 1.2f);
    EXPECT_EQ(options->getTextAlignment(), 0);
    EXPECT_EQ(options->getClanCityCount(), 125);
    EXPECT_EQ(options->getClanMemberLimit(), 0);
    EXPECT_FALSE(options->isCenterSignedIn());
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{"common", "en"}));
    EXPECT_EQ(KeyValueStore::getInstance()->getStringForKey("selected_language"), "en");
}

TEST_F(GameOptionsTest, AMissingOrBrokenOptionsFileGivesUsableDefaults) {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(writable.str());
    loadOptions("");
    const GameOptions* options = GameOptions::getInstance();
    EXPECT_EQ(options->getCurrentLanguage(), Language::English);
    EXPECT_TRUE(options->getAllowedLanguages().empty());
    EXPECT_EQ(options->getServerBaseAddress(), "");
    EXPECT_EQ(options->getMarketBits(), 0);

    engine::FileUtils::getInstance()->writeStringToFile("{\"market\": ",
                                                        writable.str() + "options.json");
    GameOptions::purgeGameOptions();
    loadOptions("fa");
    EXPECT_EQ(GameOptions::getInstance()->getMarketName(), "");
    EXPECT_EQ(GameOptions::getInstance()->getCurrentLanguage(), Language::English);
}

TEST_F(GameOptionsTest, MarketTable) {
    const std::pair<const char*, int> cases[] = {
        {"bazaar", 1},     {"myket", 2},     {"sibche", 4},       {"cando", 8}, {"iranapps", 16},
        {"bazik", 32},     {"bazinama", 64}, {"googleplay", 128}, {"ario", 8},  {"Bazaar", 0},
        {"GooglePlay", 0}, {"", 0},          {"appstore", 0},
    };
    for (const auto& [market, bits] : cases) {
        EXPECT_EQ(GameOptions::marketBitsFor(market), bits) << market;
        initOptions(std::string(R"({"market": ")") + market + "\"}", "en");
        EXPECT_EQ(GameOptions::getInstance()->getMarketBits(), bits) << market;
    }
}

TEST_F(GameOptionsTest, ServerTableUsesTheBuildHostsAndHttpsForPublicServers) {
    const std::pair<const char*, const char*> cases[] = {
        {"local", "http://10.1.0.1:8585/api/v1"},
        {"local_r", "http://10.1.0.2:8585/api/v1"},
        {"local-2", "http://10.1.0.1:8044/api/v1"},
        {"us-1", "https://us1.test/v1"},
        {"us-2", "https://us2.test:22222/v1"},
        {"ir-1", "https://ir1.test/api/v1"},
        {"ir-test", "https://ir-test.test:8081/v1"},
        {"fr-1", "https://198.51.100.7:7010/v1"},
        {"de-1", "https://de.test/v1"},
        {"de-2", "https://de.test:1010/v1"},
        {"remote-local", ""},
        {"https://full.test/api", "https://full.test/api"},
        {"US-1", "US-1"},
    };
    for (const auto& [server, address] : cases) {
        EXPECT_EQ(GameOptions::serverBaseAddressFor(server), address) << server;
    }
    Galdora::BuildSettings::getInstance()->loadFromText(R"({"serverHosts": {"us1": "us1.test"}})");
    EXPECT_EQ(GameOptions::serverBaseAddressFor("de-1"), "") << "no host configured";
}

struct LanguageCase {
    const char* name;
    const char* options;
    const char* device;
    std::optional<std::string> stored;
    Language expected;
};

TEST_F(GameOptionsTest, LanguageChoice) {
    const std::vector<LanguageCase> cases = {
        {"iran flavour ignores the device", R"({"flavor": "iran", "language": ["en", "fa"]})", "en",
         std::nullopt, Language::Persian},
        {"device language when allowed", R"({"flavor": "global", "language": ["en", "tr"]})", "tr",
         std::nullopt, Language::Turkish},
        {"stored choice not allowed", R"({"language": ["fa", "en"]})", "en", "ar",
         Language::Persian},
        {"unknown device language keeps English", R"({"language": ["fa"]})", "de", std::nullopt,
         Language::English},
        {"stored choice wins over the flavour", R"({"flavor": "iran", "language": ["fa", "en"]})",
         "fa", "en", Language::English},
        {"no device language", R"({"language": ["tr", "en"]})", "", std::nullopt,
         Language::Turkish},
        {"only unknown codes allowed", R"({"language": ["xx", 3]})", "fa", std::nullopt,
         Language::English},
        {"no language option at all", R"({})", "", std::nullopt, Language::English},
        {"language option not a list", R"({"language": "fa"})", "fa", std::nullopt,
         Language::English},
        {"unknown stored code", R"({"language": ["fa", "en"]})", "fa", "xx", Language::English},
        {"duplicates stay", R"({"language": ["tr", "tr", "en"]})", "fa", std::nullopt,
         Language::Turkish},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyValueStore::getInstance()->deleteValueForKey("selected_language");
        if (c.stored) {
            KeyValueStore::getInstance()->setStringForKey("selected_language", *c.stored);
        }
        GameOptions* options = initOptions(c.options, c.device);
        EXPECT_EQ(options->getCurrentLanguage(), c.expected);
        EXPECT_EQ(KeyValueStore::getInstance()->getStringForKey("selected_language"),
                  GameOptions::getLanguageCode(c.expected));
    }
}

TEST_F(GameOptionsTest, TheFirstLaunchChoiceIsKeptOnTheNextLaunch) {
    loadOptions("tr");
    EXPECT_EQ(GameOptions::getInstance()->getCurrentLanguageCode(), "tr");
    EXPECT_EQ(GameOptions::getInstance()->getLocalizedString("GREETING"), std::string(""))
        << "there is no Turkish table";

    // The process ends; the device language changes before the next launch.
    GameOptions::purgeGameOptions();
    KeyValueStore::destroyInstance();
    engine::FileUtils::getInstance()->setSearchPaths({});
    loadOptions("fa");
    EXPECT_EQ(GameOptions::getInstance()->getCurrentLanguageCode(), "tr");

    GameOptions::getInstance()->setCurrentLanguage(Language::Persian);
    GameOptions::purgeGameOptions();
    loadOptions("en");
    EXPECT_EQ(GameOptions::getInstance()->getCurrentLanguageCode(), "fa");
    EXPECT_EQ(GameOptions::getInstance()->getLocalizedString(std::string("GREETING")), "سلام");
    EXPECT_EQ(GameOptions::getInstance()->getTextAlignment(), 2);
    EXPECT_EQ(GameOptions::getInstance()->getSecondFont(), "fonts/Bahij Myriad Arabic.ttf");
}

TEST_F(GameOptionsTest, StringTableLookups) {
    loadOptions("en");
    GameOptions* options = GameOptions::getInstance();
    EXPECT_STREQ(options->getLocalizedString("GREETING"), "Welcome") << "the later duplicate wins";
    EXPECT_STREQ(options->getLocalizedString("CLAN_RACE_1"), "Global clan race");
    EXPECT_STREQ(options->getLocalizedString("NOT_TEXT"), "");
    EXPECT_FALSE(options->getLocalizedStrings().count("MISSING_KEY"));
    EXPECT_STREQ(options->getLocalizedString("MISSING_KEY"), "");
    EXPECT_TRUE(options->getLocalizedStrings().count("MISSING_KEY")) << "added with an empty text";
    EXPECT_EQ(options->getLocalizedString(std::string("MISSING_KEY")), "");

    initOptions(R"({"flavor": "iran", "language": ["en"]})", "en");
    EXPECT_STREQ(GameOptions::getInstance()->getLocalizedString("CLAN_RACE_1"), "Clan race");
    EXPECT_EQ(GameOptions::getInstance()->getClanCityCount(), 36);
}

TEST_F(GameOptionsTest, ServerApiTable) {
    loadOptions("en");
    GameOptions* options = GameOptions::getInstance();
    const auto& login = options->getServerApisData("player_login");
    EXPECT_EQ(login.url, "/player/login");
    EXPECT_EQ(login.type, "post");
    EXPECT_EQ(login.version, 1);
    EXPECT_EQ(options->getServerApisData("shop_package_check").version, 0);
    const auto& odd = options->getServerApisData("odd_row");
    EXPECT_EQ(odd.url, "");
    EXPECT_EQ(odd.type, "delete");
    EXPECT_EQ(odd.version, 0);
    EXPECT_FALSE(options->getServerApis().count("not_a_row"));
    EXPECT_EQ(options->getServerApis().size(), 4u);
    const auto& unknown = options->getServerApisData("no_such_api");
    EXPECT_EQ(unknown.url, "");
    EXPECT_EQ(unknown.type, "");
    EXPECT_EQ(options->getServerApis().size(), 5u) << "an unknown name adds an empty row";
}

TEST_F(GameOptionsTest, UserOptionsTurnOldFlagsIntoPercentages) {
    const struct {
        const char* name;
        std::optional<int> soundPercent;
        std::optional<bool> soundFlag;
        bool optionSound;
        int expectedSound;
    } cases[] = {
        {"stored percentage", 35, false, true, 35},
        {"old flag off", std::nullopt, false, true, 0},
        {"old flag on", std::nullopt, true, false, 100},
        {"nothing stored: the option", std::nullopt, std::nullopt, true, 100},
        {"nothing stored: option off", std::nullopt, std::nullopt, false, 0},
        {"minus one means not set", -1, true, false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* store = KeyValueStore::getInstance();
        for (const char* key :
             {"SoundPercentage", "SoundEnabled", "MusicPercentage", "MusicEnabled"}) {
            store->deleteValueForKey(key);
        }
        if (c.soundPercent) {
            store->setIntegerForKey("SoundPercentage", *c.soundPercent);
        }
        if (c.soundFlag) {
            store->setBoolForKey("SoundEnabled", *c.soundFlag);
        }
        store->setIntegerForKey("MusicPercentage", 60);
        store->setBoolForKey("TutorialEnabled", false);
        std::vector<std::string> volumes;
        CoreHooks::get().setMusicVolume = [&](int p) {
            volumes.push_back("music " + std::to_string(p));
        };
        CoreHooks::get().setSoundVolume = [&](int p) {
            volumes.push_back("sound " + std::to_string(p));
        };
        GameOptions* options = initOptions(c.optionSound ? R"({"sound": true})" : "{}", "en");
        options->loadUserOptions();
        EXPECT_EQ(volumes, (std::vector<std::string>{"music 60",
                                                     "sound " + std::to_string(c.expectedSound)}));
        EXPECT_EQ(store->getIntegerForKey("SoundPercentage"), c.expectedSound);
        EXPECT_FALSE(options->isTutorialEnabled());
    }
}

TEST_F(GameOptionsTest, StoredFlags) {
    loadOptions("en");
    GameOptions* options = GameOptions::getInstance();
    EXPECT_FALSE(options->getTutorialCompleted("CampaignTutorial"));
    KeyValueStore::getInstance()->setBoolForKey("CampaignTutorial", true);
    EXPECT_TRUE(options->getTutorialCompleted("CampaignTutorial"));
    options->setCenterSignedIn(true);
    EXPECT_TRUE(options->isCenterSignedIn());
    EXPECT_TRUE(KeyValueStore::getInstance()->getBoolForKey("CenterSignedIn"));
    GameOptions::purgeGameOptions();
    EXPECT_FALSE(GameOptions::getInstance()->isCenterSignedIn()) << "not read back at start";
}

TEST_F(GameOptionsTest, ServerOptionsResetToDefaultsThenTakeTheConfig) {
    loadOptions("en");
    GameOptions* options = GameOptions::getInstance();
    EXPECT_EQ(options->getServerOptions().selectActionTime, 5);
    EXPECT_EQ(options->getServerOptions().findOpponentCost, 0) << "fresh options";
    std::vector<int> retryIntervals;
    CoreHooks::get().setConfirmRetryInterval = [&](int s) { retryIntervals.push_back(s); };

    EXPECT_TRUE(options->initServerConfig(fixture("base_info_config.json")));
    const auto& read = options->getServerOptions();
    EXPECT_EQ(read.findOpponentCost, 12);
    EXPECT_EQ(read.querryInventoryDelay, 45);
    EXPECT_FLOAT_EQ(read.ankhRestorePercentage, 0.35f);
    EXPECT_FLOAT_EQ(read.healthPotionRestorePercentage, 0.5f);
    EXPECT_EQ(read.selectActionTime, 5) << "a mistyped option keeps its default";
    EXPECT_EQ(read.editRoosterCost, 5);
    EXPECT_FLOAT_EQ(read.criticalMult, 1.75f);
    EXPECT_EQ(read.verificationPrize, (std::array<int, 2>{20, 30}));
    EXPECT_EQ(read.clanUnlockLevel, 12);
    EXPECT_EQ(read.minAdPrice, 50);
    EXPECT_EQ(read.sl1, 140);
    EXPECT_EQ(options->getClanMemberLimit(), 40);
    EXPECT_EQ(retryIntervals, std::vector<int>{45});
    EXPECT_EQ(GameConfigs::getInstance()->getConfig(1).asInt(), 11) << "numbered table filled";

    // A reply without "config": defaults again, the numbered table untouched.
    EXPECT_TRUE(options->initServerConfig(parse(R"({"other": 1})")));
    EXPECT_EQ(options->getServerOptions().findOpponentCost, 10);
    EXPECT_EQ(options->getServerOptions().verificationPrize, (std::array<int, 2>{0, 50}));
    EXPECT_EQ(options->getServerOptions().sl1, 135);
    EXPECT_EQ(GameConfigs::getInstance()->getConfig(1).asInt(), 11);
    EXPECT_EQ(retryIntervals.size(), 1u);

    // A configuration that cannot be read is reported, and the plain options still apply.
    EXPECT_FALSE(options->initServerConfig(parse(R"({"config": {"SL1": 99}})")));
    EXPECT_EQ(options->getServerOptions().sl1, 99);
    EXPECT_EQ(GameConfigs::getInstance()->getConfig(1).asInt(), 11);
}

TEST_F(GameOptionsTest, ActionPointCostsAndEasterEggPrices) {
    loadOptions("en");
    GameOptions* options = GameOptions::getInstance();
    ASSERT_TRUE(options->initServerConfig(fixture("base_info_config.json")));
    // mpapCost 2, spapCost 3, clanpCost 4, frapCost 5, revapCost 6, leagueapCost 7,
    // leaderboardapCost 8 in the fixture.
    const std::pair<int, int> costs[] = {{1, 2},  {2, 6},  {3, 5},  {4, 3}, {5, 4},
                                         {6, 7},  {7, 8},  {8, 0},  {9, 1}, {10, 3},
                                         {11, 3}, {12, 3}, {13, 3}, {0, 3}};
    for (const auto& [gameType, cost] : costs) {
        EXPECT_EQ(options->getAPCostForGameType(gameType), cost) << gameType;
    }
    // easterEggsCost [[5, 2], [7], 3]
    EXPECT_EQ(options->getEasterEggGemCost(0), (std::pair<float, float>{5, 2}));
    EXPECT_EQ(options->getEasterEggGemCost(1), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(options->getEasterEggGemCost(2), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(options->getEasterEggGemCost(3), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(options->getEasterEggGemCost(-1), (std::pair<float, float>{0, 0}));
}

}  // namespace
