/*
 * Runs the engine's UTF-8 and UTF-16 helpers over tables of literal texts and compares them with
 * hand-written results. Well-formed rows must convert in both directions without loss. Ill-formed
 * rows must be reported as invalid and still decode, with U+FFFD in place of the bad parts. The
 * validity checks, converters and counters see the same row, so they cannot disagree on where a
 * character ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/utf.h"

namespace {

using engine::isValidUtf16;
using engine::isValidUtf8;
using engine::utf16Length;
using engine::utf16ToUtf8;
using engine::utf8CodePointCount;
using engine::utf8ToUtf16;

TEST(UtfTest, WellFormedTextRoundTrips) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
        size_t codePoints;
    };
    // The row with the embedded NUL passes its length, 3, because a string built from the bare
    // literal would stop after "a".
    const std::vector<Case> cases = {
        {"", u"", 0},
        {"a b/c", u"a b/c", 5},
        {"شیر", u"شیر", 3},  // six bytes
        {"é€😀", u"é€😀", 3},  // two, three and four bytes; the last is two UTF-16 units
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_TRUE(isValidUtf8(c.utf8));
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
        EXPECT_EQ(utf8CodePointCount(c.utf8), c.codePoints);
        // Units and code points are separate counts: "é€😀" has 3 code points but 4 units.
        EXPECT_EQ(utf16Length(c.utf8), c.utf16.size());
        EXPECT_TRUE(isValidUtf16(c.utf16));
    }
}

TEST(UtfTest, IllFormedUtf8BecomesOneReplacementPerBadSubsequence) {
    struct Case {
        const char* label;
        std::string bytes;
        std::u16string decoded;
    };
    // A cut but so far valid sequence counts once: E2 82 gives one U+FFFD. In E0 80 AF the 80 may
    // not follow E0, so each byte gives its own. Literals are split after \xFF because a hex
    // escape would swallow a following "b".
    const std::vector<Case> cases = {
        {"stray byte",
         "a\xFF"
         "b",
         u"a\uFFFDb"},
        {"lone continuation", "\x80", u"\uFFFD"},
        {"cut at the end", "ab\xD8", u"ab\uFFFD"},
        {"cut three-byte sequence",
         "\xE2\x82"
         "a",
         u"\uFFFDa"},
        {"cut before a new lead", "\xE2\x82\xE2\x82\xAC", u"\uFFFD€"},
        {"overlong two-byte", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(isValidUtf8(c.bytes));
        EXPECT_EQ(utf8ToUtf16(c.bytes), c.decoded);
        // The decoded size serves as code point count too, since no expected character here needs
        // two units.
        EXPECT_EQ(utf8CodePointCount(c.bytes), c.decoded.size());
        EXPECT_EQ(utf16Length(c.bytes), c.decoded.size());
    }
}

TEST(UtfTest, UnpairedSurrogatesBecomeReplacements) {
    const std::u16string highAtEnd = std::u16string(u"a").append(1, char16_t(0xD83D));
    const std::u16string lowFirst = std::u16string(1, char16_t(0xDE00)) + u"b";
    const std::u16string swapped{char16_t(0xDE00), char16_t(0xD83D)};
    EXPECT_FALSE(isValidUtf16(highAtEnd));
    EXPECT_FALSE(isValidUtf16(lowFirst));
    EXPECT_FALSE(isValidUtf16(swapped));
    EXPECT_EQ(utf16ToUtf8(highAtEnd), "a\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(lowFirst),
              "\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(utf16ToUtf8(swapped), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // Cutting a text in UTF-16 units can split a pair; the cut text is then not valid.
    EXPECT_FALSE(isValidUtf16(utf8ToUtf16("😀").substr(0, 1)));
}

}  // namespace

// A cut by UTF-16 units keeps whole characters: a pair that does not fit is left out.
TEST(UtfTest, APrefixByUtf16UnitsNeverSplitsACharacter) {
    // With 69 letters and the emoji, 71 units exceed 70, so the prefix ends at 69 and does not
    // skip ahead to a "b" that would fit. The bad byte FF counts as one unit and is kept as it is,
    // not replaced.
    const std::string emoji = "\xF0\x9F\x90\x93";  // U+1F413, two units
    const std::string persian = "\xD8\xB3";        // U+0633, one unit, two bytes
    const struct {
        std::string text;
        size_t units;
        std::string expected;
    } cases[] = {
        {std::string(71, 'a'), 70, std::string(70, 'a')},
        {std::string(68, 'a') + emoji, 70, std::string(68, 'a') + emoji},
        {std::string(69, 'a') + emoji, 70, std::string(69, 'a')},
        {std::string(69, 'a') + emoji + "b", 70, std::string(69, 'a')},
        {std::string(70, 'a'), 70, std::string(70, 'a')},
        {persian + persian + persian, 2, persian + persian},
        {"ab\xFF"
         "c",
         3, "ab\xFF"},
        {"", 5, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::utf16Prefix(c.text, c.units), c.expected) << c.text.size();
    }
}
