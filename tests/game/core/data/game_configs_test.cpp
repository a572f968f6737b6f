/*
 * Feeds the game configuration a fixture reply, whole or with one member changed, and compares the
 * numbered values it then holds. A reply is read key by key, with some parts handed to hooks on
 * the way, and the new table replaces the old one when the whole reading succeeds. Some numbers
 * depend on more than the reply: feature switches on the server version, links on the current
 * language and the store page on the market. The tests therefore load the options first, and
 * compare values through their describe text.
 */
#include "game/core/data/game_configs.h"

#include <gtest/gtest.h>
#include <rapidjson/pointer.h>

#include <cfloat>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/data/core_test.h"

namespace {

using Galdora::ConfigValue;
using Galdora::CoreHooks;
using Galdora::GameConfigs;
using Galdora::GameOptions;

class GameConfigsTest : public core_test::CoreTest {
  protected:
    // The base class resets the hooks, so its SetUp must run before these are installed.
    void SetUp() override {
        CoreTest::SetUp();
        loadOptions("en");  // minServerVersion 7, market 128
        CoreHooks& hooks = CoreHooks::get();
        // Each recorder ignores its JSON and notes its name, which leaves a trace of the hooks
        // reached and their order.
        const auto record = [this](const char* name) {
            return [this, name](const rapidjson::Value&) { readers.push_back(name); };
        };
        hooks.initPlayerLevelXp = record("player levels");
        hooks.initLeagueRewards = record("league rewards");
        hooks.initRoosterLevelXp = record("rooster levels");
        hooks.initClanLevelXp = record("clan levels");
        hooks.initClanDonationDetail = record("clan donations");
    }
    static GameConfigs* configs() { return GameConfigs::getInstance(); }
    // Reads without the toast that getConfig can raise, so that a comparison does not disturb the
    // collected errors.
    static std::string value(int n) { return configs()->getConfigQuietly(n).describe(); }
    // The fixture with one change: the member at a JSON pointer removed or replaced.
    rapidjson::Document changedFixture(const char* pointer, const char* replacement) {
        // The fixture is parsed anew on each call, so a change does not leak into the next case.
        // Pointers are relative to the config member and can reach into lists: /roosterDefaults/1
        // is the second entry. A null replacement pointer removes the member, while the text
        // "null" stores a JSON null.
        rapidjson::Document document = fixture("base_info_config.json");
        const std::string path = std::string("/config") + pointer;
        if (replacement) {
            const rapidjson::Document parsed = parse(replacement);
            // The copy is made with the target document's allocator, because parsed and its memory
            // are gone at the end of this block.
            rapidjson::Value copy(parsed, document.GetAllocator());
            rapidjson::Pointer(path.c_str()).Set(document, copy, document.GetAllocator());
        } else {
            rapidjson::Pointer(path.c_str()).Erase(document);
        }
        return document;
    }

    // Names of the hooks called, in call order. A test that reads more than once clears it between
    // reads.
    std::vector<std::string> readers;
};

// Before a reply the feature switches 48 to 88 are open, so nothing is blocked while the server
// has not answered.
TEST_F(GameConfigsTest, BeforeAnyReplyOnlyTheStorePagesAndOpenSwitches) {
    configs()->initDefault();
    for (int n = 48; n <= 88; ++n) {
        EXPECT_TRUE(configs()->getConfig(n).asBool()) << n;
    }
    EXPECT_TRUE(errors.empty());
    // These numbers hold an empty text, which describe shows as a pair of quotes; a number with no
    // value at all shows as null.
    for (int n = 39; n <= 45; ++n) {
        EXPECT_EQ(value(n), "\"\"") << n;
    }
    EXPECT_EQ(value(92), "\"https://store.test/128\"");
    // Numbers without a value still convert, to 0 and an empty text, so an early caller gets a
    // neutral result.
    for (int n : {0, 1, 21, 36, 47, 113, 143}) {
        EXPECT_TRUE(configs()->getConfig(n).isEmpty()) << n;
        EXPECT_EQ(configs()->getConfig(n).asInt(), 0);
        EXPECT_EQ(configs()->getConfig(n).asString(), "");
    }
}

// Covers the mapping from JSON keys to numbers in one pass. A number that moves or changes its
// shape fails under its own number.
TEST_F(GameConfigsTest, AFullConfigurationStoresEveryNumberWithItsShape) {
    ASSERT_TRUE(configs()->initFromServer(fixture("base_info_config.json")));
    EXPECT_EQ(configs()->getLastReadFailure(), "");
    // The shown form carries part of the type: texts are in quotes, a Float ends in f, and null
    // stands for a number without a value. 136 and 137 show defaults because the fixture lacks the
    // one and mistypes the other.
    const std::vector<std::pair<int, std::string>> expected = {
        {93, "\"[[1,2],[3]]\""},
        {94, "\"[[4]]\""},
        {1, "11"},
        {2, "60"},
        {3, "3"},
        {4, "4"},
        {5, "1.25"},
        {6, "1.5"},
        {7, "30"},
        {8, "0.2"},
        {9, "0.35"},
        {10, "0.5"},
        {11, "6"},
        {12, "2"},
        {13, "3"},
        {14, "4"},
        {15, "5"},
        {16, "6"},
        {17, "7"},
        {18, "8"},
        {19, "null"},
        {20, "9"},
        {135, "9"},
        {136, "30"},  // default
        {137, "4"},   // mistyped: default
        {21, "\"wss://socket.galdora.example:3000\""},
        {22, "0.75"},
        {23, "1.5"},
        {24, "1.1"},
        {25, "2"},
        {26, "1"},
        {28, "20"},
        {29, "30"},
        {30, "false"},
        {32, "12"},
        {34, "80"},
        {37, "\"https://social.test/galdora\""},
        {115, "3600"},
        {91, "1"},
        {90, "50"},
        {116, "1"},
        {124, "900"},
        {122, "600"},
        {123, "300"},
        {133, "20"},
        {134, "14"},
        {130, "5"},
        {129, "15000"},
        {131, "15"},
        {132, "30"},
        {36, "{\"1\": [100, 10, 5, 3], \"2\": [90, 12, 4, 4]}"},
        {47,
         "[true, false, true, true, true, true, true, true, true, true, true, true, true, "
         "true, true, false, true, true, true, false, false, true, true, true, true, true, "
         "true, true, true, true]"},
        {125, "[1, 5, 10]"},
        {118, "100"},
        {119, "200"},
        {120, "300"},
        {121, "400"},
        {38,
         "{\"en\": [\"https://a.test/en\", \"https://b.test/en\"], \"fa\": "
         "[\"https://a.test/fa\"]}"},
        {95, "[100, 110.5, 120, 130]"},
        {96, "[1.5]"},
        {97, "[2]"},
        {98, "[0.1, 0.2]"},
        {99, "[]"},
        {100, "[0.05]"},
        {101, "[3]"},
        {102, "[4]"},
        {103, "[5]"},
        {104, "[6]"},
        {105, "[0.5]"},
        {106, "0.3f"},
        {107, "0.2f"},
        {108, "0.1f"},
        {109, "4"},
        {110, "[1, 2]"},
        {111, "[3]"},
        {112, "15"},
        {138, "20"},
        {139, "20"},
        {140, "4"},
        {141, "3"},
        {143, "6"},
        {142, "[10, 20]"},
        {113, "[[5, 2], [7], []]"},
        {114, "180"},
        {126, "2"},
        {127, "4.5"},
        {128, "null"},
    };
    for (const auto& [n, shown] : expected) {
        EXPECT_EQ(value(n), shown) << "number " << n;
    }
    // The stored map of 92 replaces the defaults; it is read for the build's market.
    EXPECT_EQ(value(92), "\"https://store.test/128-live\"");
    // The stored type is checked as well as the text, since values of different types do not
    // compare equal even when their numbers match.
    EXPECT_EQ(configs()->getConfigQuietly(5).getType(), ConfigValue::Type::Double);
    EXPECT_EQ(configs()->getConfigQuietly(106).getType(), ConfigValue::Type::Float);
    EXPECT_EQ(readers, (std::vector<std::string>{"player levels", "league rewards",
                                                 "rooster levels", "clan donations"}))
        << "null clan levels are not read";
}

// One change to the fixture and what the reading makes of it.
struct StopCase {
    const char* name;
    const char* pointer;      // member of "config" to change
    const char* replacement;  // new JSON value; null removes the member
    const char* failure;      // empty: the reading succeeds
    // The hooks reached before the reading ended. This places the failure: none means before the
    // player levels, three means after the rooster levels but before the clan donations.
    std::vector<std::string> readers;
};

// The table is replaced as a whole or not at all, but hooks called before the failure are not
// undone. With roosterDefaults removed, three of them have run although no new number is visible.
TEST_F(GameConfigsTest, ReadingStopsAtTheFirstBadKeyAndKeepsThePreviousTable) {
    // Clan levels are absent here because the fixture holds null for them and their hook is then
    // not called.
    const std::vector<std::string> all = {"player levels", "league rewards", "rooster levels",
                                          "clan donations"};
    // The failure texts are compared exactly, with the key running straight into "not found". Keys
    // with a default, such as maxRoosterNameSize, and the time-out list do not stop the reading;
    // for those the text is empty and the read succeeds.
    const std::vector<StopCase> cases = {
        {"defaulted key missing", "/maxRoosterNameSize", nullptr, "", all},
        {"required key missing early",
         "/defenseCooldown",
         nullptr,
         "json: key defenseCooldownnot found",
         {}},
        {"text of the wrong type", "/p", "5", "json: member data type mismatch", {}},
        {"prize too short", "/verificationPrize", "[5]", "json: index out of range", {}},
        {"prize not a list", "/verificationPrize", "{}", "json: argument is not an array", {}},
        {"missing after the level readers",
         "/roosterDefaults",
         nullptr,
         "json: key roosterDefaultsnot found",
         {"player levels", "league rewards", "rooster levels"}},
        {"race defaults not lists",
         "/roosterDefaults/1",
         "7",
         "json: argument is not an array",
         {"player levels", "league rewards", "rooster levels"}},
        {"access versions not a list",
         "/gameAccessVersion",
         "{}",
         "json: argument is not an array",
         {"player levels", "league rewards", "rooster levels"}},
        {"market links missing",
         "/marketLinks",
         nullptr,
         "json: key marketLinksnot found",
         {"player levels", "league rewards", "rooster levels"}},
        {"market link not text",
         "/marketLinks/1",
         "[1]",
         "json: member data type mismatch",
         {"player levels", "league rewards", "rooster levels"}},
        {"double list element not a number",
         "/raceMaxHp/1",
         "\"x\"",
         "json: member data type mismatch",
         {"player levels", "league rewards", "rooster levels"}},
        {"double list not a list",
         "/raceMaxHp",
         "3",
         "json: member data type mismatch",
         {"player levels", "league rewards", "rooster levels"}},
        {"pattern config too short",
         "/weaponPatternConfig",
         "[1, 2, 3]",
         "json: index out of range",
         {"player levels", "league rewards", "rooster levels"}},
        {"easter egg costs missing", "/easterEggsCost", nullptr,
         "json: key easterEggsCostnot found", all},
        {"rage time mistyped", "/rageTime", "\"long\"", "json: member data type mismatch", all},
        {"time-out list not a list", "/onlineFightTimeOut", "5", "", all},
        {"social link not text",
         "/socialLinks/en/0",
         "1",
         "json: member data type mismatch",
         {"player levels", "league rewards", "rooster levels"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh instance with its defaults is needed for each case. After the successful first
        // case number 1 would hold 11, and the null expected after a failure could not be seen.
        GameConfigs::destroyInstance();
        configs()->initDefault();

        readers.clear();
        const bool read = configs()->initFromServer(changedFixture(c.pointer, c.replacement));
        EXPECT_EQ(read, std::string(c.failure).empty());
        EXPECT_EQ(configs()->getLastReadFailure(), c.failure);
        EXPECT_EQ(readers, c.readers);
        if (read) {
            EXPECT_EQ(value(1), "11");
        } else {
            EXPECT_EQ(value(1), "null") << "nothing of the failed read is visible";
            EXPECT_EQ(value(92), "\"https://store.test/128\"") << "the previous table stays";
        }
    }
}

// The fallback is the last good reply and not the built-in defaults: after each failure the
// numbers still show what the first read stored.
TEST_F(GameConfigsTest, AFailedReadKeepsTheLastGoodConfiguration) {
    ASSERT_TRUE(configs()->initFromServer(fixture("base_info_config.json")));
    EXPECT_FALSE(configs()->initFromServer(changedFixture("/sL1", nullptr)));
    EXPECT_EQ(value(34), "80");
    EXPECT_EQ(value(142), "[10, 20]");
    // The config member itself is checked before its content: it must exist and be an object.
    EXPECT_FALSE(configs()->initFromServer(parse(R"({"no config": 1})")));
    EXPECT_EQ(configs()->getLastReadFailure(), "json: key confignot found");
    EXPECT_FALSE(configs()->initFromServer(parse(R"({"config": [1]})")));
    EXPECT_EQ(configs()->getLastReadFailure(), "json: member data type mismatch");
    EXPECT_EQ(value(1), "11");

    // An exception thrown by a hook ends the reading like a bad key does. It is caught inside
    // initFromServer, which returns false, so the caller sees no exception.
    CoreHooks::get().initLeagueRewards = [](const rapidjson::Value&) {
        throw std::invalid_argument("json: index out of range");
    };
    EXPECT_FALSE(configs()->initFromServer(fixture("base_info_config.json")));
    EXPECT_EQ(value(34), "80");
}

// In these cases the reading succeeds and a single value falls back. The fallback differs by key:
// a number (12 where the fixture gives 14), an empty text, an empty list, no value at all, or, for
// the facebook link, the maker's site from the build settings.
TEST_F(GameConfigsTest, ValuesWithTheirOwnDefaults) {
    const struct {
        const char* pointer;
        const char* replacement;
        int number;
        const char* expected;
    } cases[] = {
        {"/maxRoosterNameSize", nullptr, 134, "12"},
        {"/socketServerAddress", "\"not base64!\"", 21, "\"\""},
        {"/socketServerAddress", "7", 21, "\"\""},
        {"/socketServerAddress", nullptr, 21, "\"\""},
        {"/enableOff", "\"yes\"", 30, "true"},
        {"/facebookLink", nullptr, 37, "\"https://maker.test/\""},
        {"/fightMaxBackgrounds", "2.9", 135, "2"},
        {"/easterEggsRechargeTime", nullptr, 114, "null"},
        {"/easterEggsCost", "7", 113, "[]"},
        {"/easterEggs", nullptr, 113, "[]"},
        {"/easterEggs", nullptr, 114, "null"},
        {"/createRoosterCost", "[9]", 119, "null"},
        {"/onlineFightTimeOut", "{}", 142, "[]"},
        {"/onlineFightTimeOut", nullptr, 142, "[]"},
        {"/rageOpponentAbility", "null", 126, "null"},
        {"/socialLinks", "{}", 39, "\"\""},
        {"/dodgeChanceParams", "[]", 99, "[]"},
    };
    // One instance serves all cases. That works because a successful read replaces the whole
    // table: 119 held 200 after the earlier reads and is null once createRoosterCost has a single
    // entry.
    for (const auto& c : cases) {
        ASSERT_TRUE(configs()->initFromServer(changedFixture(c.pointer, c.replacement)))
            << c.pointer << ": " << configs()->getLastReadFailure();
        EXPECT_EQ(value(c.number), c.expected) << c.pointer;
    }
}

// The list is matched by position, starting at 48, and a switch is closed when its entry is
// greater than the server version. Against 7, the 5 opens 48, the 9 closes 49 and the 1 opens 50.
TEST_F(GameConfigsTest, FeatureSwitchesAndTheAccessError) {
    // gameAccessVersion [5, 9, 1 ...] against minServerVersion 7: 49, 63, 67 and 68 closed,
    // 78 and later beyond the list.
    ASSERT_TRUE(configs()->initFromServer(fixture("base_info_config.json")));
    // toasts counts the messages for one read. 63 and 68 are closed without a message, and 78 and
    // 88 have no entry, so they convert to false and stay silent too.
    const struct {
        int number;
        const char* shown;
        int toasts;
    } cases[] = {
        {48, "true", 0},  {49, "false", 1}, {50, "true", 0}, {63, "false", 0}, {67, "false", 1},
        {68, "false", 0}, {77, "true", 0},  {78, "null", 0}, {88, "null", 0},
    };
    // getConfig runs twice per case, once for the text and once for the bool, hence the factor of
    // 2 in the expected count. The quiet read afterwards must add no message.
    for (const auto& c : cases) {
        errors.clear();
        EXPECT_EQ(configs()->getConfig(c.number).describe(), c.shown) << c.number;
        EXPECT_EQ(configs()->getConfig(c.number).asBool(), std::string(c.shown) == "true");
        EXPECT_EQ(errors.size(), static_cast<size_t>(2 * c.toasts)) << "one per read: " << c.number;
        for (const auto& text : errors) {
            EXPECT_EQ(text, "Not available yet");
        }
        errors.clear();
        configs()->getConfigQuietly(c.number);
        EXPECT_TRUE(errors.empty());
    }
    // 99 is above the server version 7, so each entry closes its switch. One entry for 48 and
    // forty for 49 to 88 cover the whole range, which the fixture's shorter list does not.
    std::string allClosed = "[99";
    for (int i = 49; i <= 88; ++i) {
        allClosed += ",99";
    }
    ASSERT_TRUE(
        configs()->initFromServer(changedFixture("/gameAccessVersion", (allClosed + "]").c_str())));
    for (int n = 48; n <= 88; ++n) {
        errors.clear();
        EXPECT_FALSE(configs()->getConfig(n).asBool()) << n;
        // These switches close without telling the player; each of the others raises one message
        // per read.
        const bool quiet =
            n == 63 || n == 68 || n == 69 || n == 70 || n == 75 || n == 76 || n == 79;
        EXPECT_EQ(errors.size(), quiet ? 0u : 1u) << n;
    }
}

// Links and store page are picked when they are read, not when the reply arrives. Language and
// market change below without another initFromServer.
TEST_F(GameConfigsTest, LinksOfTheCurrentLanguageAndTheStorePage) {
    ASSERT_TRUE(configs()->initFromServer(fixture("base_info_config.json")));
    // Number 39 is the first link of the current language, 40 the second, and so on. One past the
    // end of a list gives null, as 41 does in English, while a language without a usable list
    // gives an empty text.
    const struct {
        Galdora::Language language;
        std::vector<std::string> links;  // 39 and on
    } cases[] = {
        {Galdora::Language::English, {"\"https://a.test/en\"", "\"https://b.test/en\"", "null"}},
        {Galdora::Language::Persian, {"\"https://a.test/fa\"", "null"}},
        {Galdora::Language::Turkish, {"\"\"", "\"\""}},  // not a list: skipped
        {Galdora::Language::Arabic, {"\"\"", "\"\""}},
    };
    for (const auto& c : cases) {
        GameOptions::getInstance()->setCurrentLanguage(c.language);
        for (size_t i = 0; i < c.links.size(); ++i) {
            EXPECT_EQ(value(39 + static_cast<int>(i)), c.links[i])
                << GameOptions::getLanguageCode(c.language) << " " << 39 + i;
        }
    }
    const std::pair<const char*, const char*> markets[] = {
        {"googleplay", "\"https://store.test/128-live\""},
        {"bazaar", "\"https://store.test/1-live\""},
        {"myket", "\"\""},
    };
    for (const auto& [market, page] : markets) {
        // The options are created again for each market, while the configuration keeps its table.
        // googleplay reads the page stored under 128 and bazaar the one under 1; a market for
        // which the server's map gives no page reads as an empty text.
        GameOptions::purgeGameOptions();
        GameOptions::getInstance()->init(parse(std::string(R"({"market": ")") + market + "\"}"));
        EXPECT_EQ(value(92), page) << market;
    }
}

// A value of any type can be asked for any other type without failing. Fractions are cut towards
// zero, so -2.9 becomes -2, and numbers out of range stop at the limit of the target type: 1e20
// gives the largest int and 1e300 the largest float. Texts are not parsed, so "12" is 0 as a
// number and false as a bool, and asString gives an empty text for a number.
TEST(ConfigValueTest, Conversions) {
    const struct {
        ConfigValue value;
        int asInt;
        double asDouble;
        float asFloat;
        bool asBool;
        const char* asString;
    } cases[] = {
        {ConfigValue(), 0, 0.0, 0.0f, false, ""},
        {ConfigValue(true), 1, 1.0, 1.0f, true, ""},
        {ConfigValue(-7), -7, -7.0, -7.0f, true, ""},
        {ConfigValue(2.9), 2, 2.9, 2.9f, true, ""},
        {ConfigValue(-2.9f), -2, -2.9f, -2.9f, true, ""},
        {ConfigValue(1e20), 2147483647, 1e20, 1e20f, true, ""},
        {ConfigValue(1e300), 2147483647, 1e300, FLT_MAX, true, ""},
        {ConfigValue(-1e300), -2147483647 - 1, -1e300, -FLT_MAX, true, ""},
        {ConfigValue("12"), 0, 0.0, 0.0f, false, "12"},
        {ConfigValue(ConfigValue::List{ConfigValue(1)}), 0, 0.0, 0.0f, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.asInt(), c.asInt) << c.value.describe();
        // For the Float case the table expects -2.9f and not -2.9, since widening to double keeps
        // the rounded float value, and the two differ by more than this comparison allows.
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble) << c.value.describe();
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat) << c.value.describe();
        EXPECT_EQ(c.value.asBool(), c.asBool) << c.value.describe();
        EXPECT_EQ(c.value.asString(), c.asString) << c.value.describe();
    }
    // Asking a number for its elements gives an empty container, so callers can loop over the
    // result without checking the type first.
    EXPECT_TRUE(ConfigValue(3).asList().empty());
    EXPECT_TRUE(ConfigValue(3).asMap().empty());
    // Lists compare by content. Between single values the type counts as well, so the int 1 and
    // the double 1.0 are different.
    EXPECT_EQ(ConfigValue(ConfigValue::List{ConfigValue(1)}),
              ConfigValue(ConfigValue::List{ConfigValue(1)}));
    EXPECT_FALSE(ConfigValue(1) == ConfigValue(1.0));
}

}  // namespace
