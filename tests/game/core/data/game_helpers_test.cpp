#include "game/core/data/game_helpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/data/core_test.h"
#include "engine/scene/sprite_frame_cache.h"
#include "game/core/data/game_helper.h"

namespace {

using Galdora::Currency;
using Galdora::GameHelper;
using Galdora::GameHelpers;
using Galdora::GameOptions;
using Arguments = std::vector<GameHelpers::FormatArgument>;

TEST(GameHelpersFormatTest, ConversionsMustMatchTheirArguments) {
    const struct {
        const char* format;
        Arguments args;
        std::string expected;
    } cases[] = {
        {"%d days", {3LL}, "3 days"},
        {"%i/%u", {-4LL, 7LL}, "-4/7"},
        {"%lld", {9007199254740993LL}, "9007199254740993"},
        {"%ld", {5LL}, "5"},
        {"%x %X %o", {255LL, 255LL, 8LL}, "ff FF 10"},
        {"%05d|%-4d|%+d", {42LL, 7LL, 3LL}, "00042|7   |+3"},
        {"%5.1f%%", {2.5}, "  2.5%"},
        {"%.2e %g %lf", {1234.5, 0.5, 1.0}, "1.23e+03 0.5 1.000000"},
        {"%s روز", {std::string("سه")}, "سه روز"},
        {"%.3s|%5s", {std::string("abcdef"), std::string("ab")}, "abc|   ab"},
        {"100%%", {}, "100%"},
        {"Today", {5LL}, "Today"},                // arguments left over are ignored
        {"%s", {std::string("%d %n")}, "%d %n"},  // argument text is not a format
        // Mismatches give the format text itself.
        {"%s", {3LL}, "%s"},
        {"%d", {std::string("3")}, "%d"},
        {"%d", {2.5}, "%d"},
        {"%f", {2LL}, "%f"},
        {"%d and %d", {1LL}, "%d and %d"},
        {"%d", {}, "%d"},
        {"%n", {1LL}, "%n"},
        {"%p", {1LL}, "%p"},
        {"%c", {65LL}, "%c"},
        {"%*d", {3LL, 4LL}, "%*d"},
        {"%.*f", {3LL, 1.0}, "%.*f"},
        {"%1$d", {1LL}, "%1$d"},
        {"%hd", {1LL}, "%hd"},
        {"%Lf", {1.0}, "%Lf"},
        {"%ls", {std::string("x")}, "%ls"},
        {"%lllld", {1LL}, "%lllld"},
        {"%10000d", {1LL}, "%10000d"},
        {"%.1000f", {1.0}, "%.1000f"},
        {"%-%", {}, "%-%"},
        {"%#d", {1LL}, "%#d"},
        {"%05s", {std::string("x")}, "%05s"},
        {"%#x|%#.0f", {255LL, 2.0}, "0xff|2."},
        {"50%", {1LL}, "50%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameHelpers::formatArguments(c.format, c.args), c.expected) << c.format;
    }
    EXPECT_EQ(GameHelpers::formatArguments(std::string("%\0d", 3), {1LL}), std::string("%\0d", 3))
        << "a zero byte is no conversion";
    EXPECT_EQ(GameHelpers::formatLocalized("%d of %s at %.1f", 2, "six", 0.25f), "2 of six at 0.2");
    EXPECT_EQ(GameHelpers::formatLocalized("%d", int64_t{1} << 40), "1099511627776");
}

class GameHelpersTest : public core_test::CoreTest {};

TEST_F(GameHelpersTest, TimeTextsFollowTheStringTable) {
    loadOptions("en");
    const struct {
        int seconds;
        bool detailed;
        const char* expected;
    } cases[] = {
        {90061, true, "1 d 1 h 1 m 1 s "},
        {90061, false, "1 d 1 h "},
        {59, false, ""},
        {59, true, "59 s "},
        {3600, true, "1 h "},
        {86400 * 3 + 120, true, "3 d 2 m "},
        {0, true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameHelpers::GetTimeFormatted(c.seconds, c.detailed), c.expected) << c.seconds;
    }
    EXPECT_EQ(GameHelpers::getFutureDaysString(86399), "Today");
    EXPECT_EQ(GameHelpers::getFutureDaysString(172800), "in 2 days");
    Galdora::CoreHooks::get().nowTime = [] { return int64_t{1700000000}; };
    EXPECT_EQ(GameHelpers::getPassedDaysString(1700000000 - 3 * 86400 - 5), "3 days ago");
    EXPECT_EQ(GameHelpers::getPassedDaysString(1700000000 - 86399), "Today");
    EXPECT_EQ(GameHelpers::getPassedDaysString(1700000000 + 5 * 86400), "Today") << "a future time";
    EXPECT_EQ(GameHelpers::getPassedDaysString(INT64_MIN), "106751991186976 days ago")
        << "an absurd stored time stays a defined number";
}

TEST_F(GameHelpersTest, AMistranslatedFormatShowsItsTextInsteadOfCrashing) {
    // The Persian table's "TIME_DAYS" asks for a text where the game passes a number.
    loadOptions("fa");
    ASSERT_EQ(Galdora::GameOptions::getInstance()->getCurrentLanguageCode(), "fa");
    EXPECT_EQ(GameHelpers::GetTimeFormatted(90061, false), "%s روز 1 ساعت ");
}

TEST(GameHelpersTimeTest, ShortTimeUsesTheLow32Bits) {
    const struct {
        int64_t seconds;
        const char* expected;
    } cases[] = {
        {3725, "01:02:05"},
        {360000, "100:00:00"},
        {0, "00:00:00"},
        {(int64_t{1} << 32) + 61, "00:01:01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameHelpers::GetTimeFormattedShort(c.seconds), c.expected) << c.seconds;
    }
}

TEST(GameHelpersTextTest, SplitReplaceTrimAndCount) {
    EXPECT_EQ(GameHelpers::split("a,,b,", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(GameHelpers::split("", ','), std::vector<std::string>{});
    EXPECT_EQ(GameHelpers::split(",x", ','), (std::vector<std::string>{"", "x"}));
    std::vector<std::string> pieces = {"kept"};
    EXPECT_EQ(GameHelpers::split("y", ',', pieces), (std::vector<std::string>{"kept", "y"}));

    const struct {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    } replacements[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abcabc", "bc", "", "aa"},
        {"abc", "", "x", "abc"},
        {"x-y-z", "-", "--", "x--y--z"},
    };
    for (const auto& r : replacements) {
        std::string text = r.text;
        GameHelpers::replaceAll(text, r.from, r.to);
        EXPECT_EQ(text, r.expected) << r.text;
    }

    std::string spaced = " a\tb\nc\vd\fe\rf g ";
    GameHelpers::string_trimmer(spaced);
    EXPECT_EQ(spaced, "abcdefg");
    EXPECT_EQ(GameHelpers::trimBeginEnd("\t a b \n"), "a b");
    EXPECT_EQ(GameHelpers::trimBeginEnd(" \r\n"), "");
    EXPECT_EQ(GameHelpers::reverse("abc"), "cba");
    std::string digits = "1,234.5";
    GameHelpers::removeCharsFromString(digits, ",.");
    EXPECT_EQ(digits, "12345");

    EXPECT_EQ(GameHelpers::utf8StringSize("سلم"), 3);
    EXPECT_EQ(GameHelpers::utf8StringSize(std::string("ab\0cd", 5)), 2);
    EXPECT_EQ(GameHelpers::getStringLength("سلام"), 4);
    EXPECT_EQ(GameHelpers::getStringLength("a\xF0\x9F\x90\x93"), 3)
        << "a surrogate pair is two units";
    EXPECT_EQ(GameHelpers::getStringLength("a\xFF\xC3"), 3);
    EXPECT_EQ(GameHelpers::url_encode("a b/c"), "a%20b%2fc");
    EXPECT_EQ(GameHelpers::url_encode("Az09-._~"), "Az09-._~");
    EXPECT_EQ(GameHelpers::url_encode("سلام"), "%d8%b3%d9%84%d8%a7%d9%85");
    EXPECT_EQ(GameHelpers::url_encode("&=?#%"), "%26%3d%3f%23%25");
    EXPECT_EQ(GameHelpers::getMoneyString(4.999), "5.00");
}

TEST_F(GameHelpersTest, LengthChecksShowOneMessageAndCut) {
    loadOptions("en");
    const struct {
        std::string text;
        int min, max;
        bool truncate, check;
        std::string expected;
        std::vector<std::string> shown;
    } cases[] = {
        {"  abc  ", 1, 2, true, true, "ab", {"Too long"}},
        {"   ", 1, 2, true, true, "", {"Please write something"}},
        {" a ", 2, 5, false, true, "a", {"Too short"}},
        {"abc", 1, 2, false, true, "abc", {"Too long"}},
        {"abc", 1, 2, true, false, "ab", {}},
        {"سلام", 1, 3, true, true, "سلا", {"Too long"}},
        {"\xF0\x9F\x90\x93\xF0\x9F\x90\x93",
         1,
         3,
         true,
         false,
         "\xF0\x9F\x90\x93\xF0\x9F\x90\x93",
         {}},  // the cut would split a pair: text returned
        {"ab\xFF", 1, 1, true, false, "ab\xFF", {}},
    };
    for (const auto& c : cases) {
        errors.clear();
        EXPECT_EQ(GameHelpers::getStringByNumber(c.text, c.min, c.max, c.truncate, c.check),
                  c.expected)
            << c.text;
        EXPECT_EQ(errors, c.shown) << c.text;
    }
}

TEST_F(GameHelpersTest, FileHelpersReportTheRealResult) {
    const std::string path = writable.str() + "items.json";
    EXPECT_TRUE(GameHelpers::writeToFileInPath(path, "[1]"));
    EXPECT_TRUE(GameHelpers::fileExist(path));
    EXPECT_FALSE(GameHelpers::writeToFileInPath(writable.str() + "no_dir/items.json", "[1]"));
    EXPECT_EQ(GameHelpers::removeFile(path), 0);
    EXPECT_NE(GameHelpers::removeFile(path), 0);
    EXPECT_FALSE(GameHelpers::fileExist(path));
}

TEST_F(GameHelpersTest, LocalizedSheetFramesReplaceTheCommonOnes) {
    const struct {
        const char* device;
        float titleWidth;
    } cases[] = {{"en", 60}, {"fa", 72}};
    for (const auto& c : cases) {
        GameOptions::purgeGameOptions();
        engine::SpriteFrameCache::destroyInstance();
        engine::KeyValueStore::getInstance()->deleteValueForKey("selected_language");
        loadOptions(c.device);
        GameHelpers::addLocalizedSpriteFrames("Buttons");
        GameHelpers::addLocalizedSpriteFrames("NoSuchSheet");
        auto* cache = engine::SpriteFrameCache::getInstance();
        ASSERT_TRUE(cache->hasSpriteFrame("BT_Ok.png")) << c.device;
        EXPECT_EQ(cache->getSpriteFrameByName("BT_Ok.png")->getRect().size.width, 40) << c.device;
        EXPECT_EQ(cache->getSpriteFrameByName("BT_Title.png")->getRect().size.width, c.titleWidth)
            << c.device;
    }
}

TEST(GameHelperTest, IconNamesAndChestKeys) {
    const std::pair<int, const char*> currencies[] = {
        {1, "CA_Money.png"},
        {2, "CA_Gem.png"},
        {3, "CA_Gold.png"},
        {4, "DL_goldIcon.png"},
        {5, "DL_silverIcon.png"},
        {6, "DL_bronzeIcon.png"},
        {7, ""},
        {0, ""},
    };
    for (const auto& [currency, icon] : currencies) {
        EXPECT_EQ(GameHelper::getCurrencyIconName(static_cast<Currency>(currency)), icon);
    }
    EXPECT_EQ(GameHelper::getCurrencyIconName(std::string("gem")), "");
    const std::pair<int, const char*> chests[] = {
        {1, "CHEST_VERY_COMMON"},
        {2, "CHEST_COMMON"},
        {3, "CHEST_NORMAL"},
        {4, "CHEST_RARE"},
        {5, "CHEST_SUPER_RARE"},
        {6, "CHEST_MAGICAL"},
        {7, "CHEST_SUPER_MAGICAL"},
        {8, "CHEST_SHOP1"},
        {9, "CHEST_SHOP2"},
        {10, "CHEST_SHOP3"},
        {0, ""},
        {11, ""},
    };
    for (const auto& [chest, key] : chests) {
        EXPECT_EQ(GameHelper::getChestTypeString(chest), key) << chest;
    }
    EXPECT_EQ(GameHelper::getCardRarityIconName(3), "CA_Rarity3.png");
}

}  // namespace
