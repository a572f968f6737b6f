/*
 * Checks text layout for joining, direction, line breaking and placement in a box. Glyph order is
 * compared with what HarfBuzz produces for the same text and font, so no glyph numbers are written
 * into the tests. Widths used for wrapping are likewise measured first, while line height and
 * placement are checked against fixed numbers. The last test feeds in sizes and widths that make
 * no sense and expects usable lines all the same.
 */
#include <gtest/gtest.h>
#include <hb.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/text_layout.h"

namespace {

using engine::Size;
using engine::TextFormat;
using engine::TextHAlignment;
using engine::TextLayout;
using engine::TextVAlignment;

// HarfBuzz's own shaping of the text in the font Pango picks for it, glyphs left to right.
std::vector<uint32_t> harfBuzzGlyphs(const std::string& text, float size) {
    // The default font map belongs to Pango and is not released here. The context, description,
    // font and buffer are this function's own and are freed below.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans");
    // An absolute size is in device units and does not depend on the resolution. Pango counts in
    // 1/1024 units, so a size of 20 is passed as 20480.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    PangoFont* font = pango_font_map_load_font(map, context, description);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    // Sets script and direction from the text itself. For right-to-left text HarfBuzz then returns
    // the glyphs already in left-to-right drawing order, so the loop below needs no reversal.
    hb_buffer_guess_segment_properties(buffer);
    // The HarfBuzz font is owned by the Pango font, so font must not be released before shaping is
    // done.
    hb_shape(pango_font_get_hb_font(font), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    std::vector<uint32_t> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index in the font and no longer a Unicode
        // character.
        glyphs.push_back(infos[i].codepoint);
    }
    hb_buffer_destroy(buffer);
    g_object_unref(font);
    pango_font_description_free(description);
    g_object_unref(context);
    return glyphs;
}

TEST(TextLayoutTest, PersianIsJoinedAndRunsRightToLeftAsHarfBuzzShapesIt) {
    const std::string word = "نبرد";  // four letters, the first three joining
    const TextLayout layout(word, TextFormat{20});
    const std::vector<uint32_t> shaped = harfBuzzGlyphs(word, 20);
    ASSERT_EQ(shaped.size(), 4u);
    EXPECT_EQ(layout.visualGlyphs(), shaped);

    // Right to left: the last letter (which follows a non-joining one, so stands alone) is
    // drawn leftmost; the first letter takes its joining form, not the letter on its own.
    std::vector<uint32_t> isolated;
    // A letter shaped by itself comes out in its standalone form, so these are the glyphs that
    // drawing without any joining would use.
    for (const std::string letter : {"ن", "ب", "ر", "د"}) {
        isolated.push_back(harfBuzzGlyphs(letter, 20).at(0));
    }
    EXPECT_EQ(shaped.front(), isolated[3]);
    EXPECT_NE(shaped.back(), isolated[0]);
    EXPECT_NE(shaped, std::vector<uint32_t>(isolated.rbegin(), isolated.rend()));
}

TEST(TextLayoutTest, MixedTextKeepsEachRunInItsOwnDirection) {
    // A Persian phrase with a Latin word and Western digits inside: the Latin and the digits
    // stay left to right within the right-to-left line.
    const std::string text = "در جستجوی حریف 12";
    const TextLayout layout(text, TextFormat{16});
    const std::vector<uint32_t> digits = harfBuzzGlyphs("12", 16);
    const std::vector<uint32_t> glyphs = layout.visualGlyphs();
    ASSERT_GE(glyphs.size(), 2u);
    EXPECT_EQ((std::vector<uint32_t>{glyphs[0], glyphs[1]}), digits)
        << "the number ends the sentence, so it stands leftmost, still reading 1 2";
}

TEST(TextLayoutTest, LinesBreakBetweenWordsAndEveryLineIsOneLineHeight) {
    // Measured, not fixed, so the wrap widths below suit whatever font is installed: oneTwo + 1
    // has room for the first two words but not for the third.
    const float oneTwo = TextLayout("one two", TextFormat{10}).size().width;
    const float all = TextLayout("one two three", TextFormat{10}).size().width;
    ASSERT_GT(all, oneTwo);
    struct Case {
        const char* label;
        std::string text;
        float wrapWidth;
        std::vector<std::string> lines;
    };
    const float longWord = TextLayout("abcdefghij", TextFormat{10}).size().width;
    // The byte 0xFF is not valid UTF-8 and becomes U+FFFD, written EF BF BD. The literals are
    // split before the letter b because b is a hex digit and would be read as part of the escape.
    const std::vector<Case> cases = {
        {"no wrap", "one two three", 0, {"one two three"}},
        {"wrap at a space", "one two three", oneTwo + 1, {"one two", "three"}},
        {"newlines", "ab\ncdef", 0, {"ab", "cdef"}},
        {"trailing newline", "ab\n", 0, {"ab", ""}},
        {"empty", "", 0, {}},
        {"broken utf-8 shows a replacement",
         "a\xFF"
         "b",
         0,
         {"a\xEF\xBF\xBD"
          "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TextLayout layout(c.text, TextFormat{10, 0, c.wrapWidth});
        EXPECT_EQ(layout.lines(), c.lines);
        // A line is 1.2 times the font size, 12 at size 10. Two lines make 24, counting the empty
        // one after a trailing newline, and empty text has no lines and no height.
        EXPECT_FLOAT_EQ(layout.size().height, 12.0f * static_cast<float>(c.lines.size()));
        if (c.wrapWidth > 0) {
            // With wrapping on, the layout reports the wrap width itself, not the width of its
            // longest line.
            EXPECT_EQ(layout.size().width, c.wrapWidth);
        }
    }
    const TextLayout broken("abcdefghij", TextFormat{10, 0, longWord / 2});
    EXPECT_GE(broken.lines().size(), 2u) << "a word longer than the width breaks inside";
    // Joining the pieces must give the word back, so a break inside a word may neither lose a
    // letter nor add a hyphen.
    std::string joined;
    for (const std::string& line : broken.lines()) {
        joined += line;
    }
    EXPECT_EQ(joined, "abcdefghij");
}

TEST(TextLayoutTest, PlacementAlignsAndSqueezesInTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        Size text;
        float x, top, squeeze;
    };
    // In a box of 100 x 50, text of 40 x 12 is centred at (100 - 40) / 2 = 30 and (50 - 12) / 2 =
    // 19, and sits at 60 and 38 for right and bottom. Text 200 wide is squeezed by 100 / 200 =
    // 0.5; it then fills the box, so x is 0 even though it is centred.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, {40, 12}, 0, 0, 1},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, {40, 12}, 30, 19, 1},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, {40, 12}, 60, 38, 1},
        {TextHAlignment::CENTER, TextVAlignment::TOP, {200, 12}, 0, 0, 0.5f},
    };
    for (const Case& c : cases) {
        const auto place = engine::placeText(Size(100, 50), c.text, c.h, c.v);
        EXPECT_FLOAT_EQ(place.x, c.x);
        EXPECT_FLOAT_EQ(place.top, c.top);
        EXPECT_FLOAT_EQ(place.squeeze, c.squeeze);
    }
}

TEST(TextLayoutTest, OddSizesAndWidthsStillLayOut) {
    // NaN compares false with everything, so a plain test for size <= 0 would let it through.
    for (float size : {0.0f, -5.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        const TextLayout layout("Hi", TextFormat{size, 0, 0});
        EXPECT_EQ(layout.lines(), std::vector<std::string>{"Hi"});
    }
    const TextLayout huge("Hi yo", TextFormat{10, 0, 1e30f});
    EXPECT_EQ(huge.lines(), std::vector<std::string>{"Hi yo"});
    // The width is smaller than any letter, yet each line still takes one, so the breaking ends
    // after three lines.
    const TextLayout narrow("abc", TextFormat{10, 0, 0.001f});
    EXPECT_EQ(narrow.lines().size(), 3u);
}

}  // namespace
