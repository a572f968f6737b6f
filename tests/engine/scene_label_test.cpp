/*
 * Checks how a label turns its text, font size, box and alignment into lines, a content size and a
 * glyph box, and how it reports its styling. Expected widths are measured with the engine's own
 * TextLayout or bounded loosely, while heights are worked out from line counts, so no glyph widths
 * are hard-coded. Setters are applied one after another to the same label, which makes the order
 * of the steps part of what several tests assert. A subclass at the end shows which setters a game
 * class can override and that building the label bypasses them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/autorelease_pool.h"
#include "engine/runtime/director.h"
#include "engine/scene/label.h"

namespace {

using engine::Color4B;
using engine::Director;
using engine::Label;
using engine::LabelEffect;
using engine::PropertyList;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;
using engine::TTFConfig;
using engine::Vec2;

class LabelTest : public ::testing::Test {
  protected:
    void TearDown() override {
        Director::destroyInstance();
        engine::AutoreleasePool::getInstance()->drain();
    }
};

// One row of the layout table. A side of 0 in dimensions means the box leaves that side open, and
// lines holds the expected result after wrapping.
struct LayoutCase {
    const char* label;
    std::string text;
    float fontSize;
    Size dimensions;
    std::vector<std::string> lines;
};

TEST_F(LabelTest, ContentSizeIsTheLaidOutTextUnlessTheBoxSetsIt) {
    // Widths come from the font; the box's sides win where set, lines are 1.2 x size high.
    const float oneTwo = engine::TextLayout("one two", engine::TextFormat{10}).size().width;
    // The wrap rows sit one unit either side of the measured width of "one two": one more keeps
    // both words on a line, one less splits them. A trailing newline still opens a second, empty
    // line, whereas empty text has no lines and so no height. In the broken UTF-8 row the literal
    // is cut after \xFF because a hex escape would otherwise swallow the following b as another
    // digit.
    const std::vector<LayoutCase> cases = {
        {"single line", "Hello", 20, {}, {"Hello"}},
        {"empty text", "", 20, {}, {}},
        {"newlines", "ab\ncdef", 10, {}, {"ab", "cdef"}},
        {"trailing newline", "ab\n", 10, {}, {"ab", ""}},
        {"wrap at a space", "one two three", 10, {oneTwo + 1, 0}, {"one two", "three"}},
        {"wrap inside each paragraph", "one two\nab", 10, {oneTwo - 1, 0}, {"one", "two", "ab"}},
        {"box size wins", "Hi", 10, {100, 50}, {"Hi"}},
        {"huge width", "Hi yo", 10, {1e30f, 0}, {"Hi yo"}},
        {"height only", "Hi\nyo", 10, {0, 50}, {"Hi", "yo"}},
        {"persian", "سلام دنیا", 10, {}, {"سلام دنیا"}},
        {"broken utf-8 laid out with a replacement",
         "a\xFF"
         "b",
         10,
         {},
         {"a\xEF\xBF\xBD"
          "b"}},
    };
    for (const LayoutCase& c : cases) {
        // Names the row in any failure message, as all rows share the same assertions.
        SCOPED_TRACE(c.label);
        Label* label =
            Label::createWithSystemFont(c.text, "fonts/Body.ttf", c.fontSize, c.dimensions);
        ASSERT_NE(label, nullptr);
        // Laid out without the row's box through the format the label itself reports. The height
        // is computed apart from it: "ab\ncdef" at size 10 gives 2 x 12 = 24.
        const engine::TextLayout layout(c.text, label->getTextFormat());
        const Size expected(c.dimensions.width > 0 ? c.dimensions.width : layout.size().width,
                            c.dimensions.height > 0
                                ? c.dimensions.height
                                : c.fontSize * 1.2f * static_cast<float>(c.lines.size()));
        EXPECT_TRUE(label->getContentSize().fuzzyEquals(expected))
            << label->getContentSize().width << " x " << label->getContentSize().height;
        EXPECT_EQ(label->getLines(), c.lines);
        // The label keeps the caller's bytes untouched, even where the laid-out lines show a
        // replacement character.
        EXPECT_EQ(label->getString(), c.text);
    }
}

TEST_F(LabelTest, LayoutFollowsTextFontAndBoxChanges) {
    Label* label = Label::createWithTTF("one two three", "fonts/Title.ttf", 10);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isSystemFont());
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    const float wide = label->getContentSize().width;
    EXPECT_GT(wide, 40);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 12);

    // Fixing the width leaves the height to follow the text: two lines of 12 make 24.
    label->setWidth(45);
    EXPECT_EQ(label->getContentSize(), Size(45, 24));
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"one two", "three"}));
    // This also switches the label from its TTF font to the system font while the width of 45
    // stays in force. With three words in the text, a fourth line means a word was broken inside
    // itself.
    label->setSystemFontSize(20);
    EXPECT_TRUE(label->isSystemFont());
    EXPECT_GT(label->getLines().size(), 3u) << "a bigger font breaks into more lines";
    label->setString("one");
    // Again 24, but now from a single line at size 20.
    EXPECT_EQ(label->getContentSize(), Size(45, 24));
    // Zero on both sides drops the box, so the width read next is that of the bare word and can
    // serve as the base for the scaling check below.
    label->setDimensions(0, 0);
    const float one = label->getContentSize().width;
    EXPECT_GT(one, 20);
    EXPECT_LT(one, 45);
    label->setTTFConfig(TTFConfig{"fonts/Other.ttf", 8});
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/Other.ttf");
    EXPECT_NEAR(label->getContentSize().width, one * 8 / 20, 0.01f) << "widths scale with size";
    EXPECT_FLOAT_EQ(label->getContentSize().height, 9.6f);
    EXPECT_EQ(label->getDisplayText(), "one");
}

TEST_F(LabelTest, TheTextBoxIsWhereTheGlyphsStandInTheContentBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        bool leftHalf, topHalf;
    };
    // The box is 100 x 60, so its middle lies at x = 50 and y = 30. A 12 high line against the top
    // starts at y = 48, and one against the bottom at y = 0.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, true, true},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, false, false},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithSystemFont("Hi", "", 10, Size(100, 60), c.h, c.v);
        const engine::Rect box = label->getTextBox();
        EXPECT_GT(box.size.width, 5);
        EXPECT_LT(box.size.width, 20);
        EXPECT_EQ(box.getMaxX() < 50, c.leftHalf);
        EXPECT_EQ(box.getMinY() > 30, c.topHalf) << "node space runs y up";
    }
    // Aligned after it was made, the glyphs move with it.
    Label* realigned = Label::createWithSystemFont("Hi", "", 10, Size(100, 60));
    realigned->setHorizontalAlignment(TextHAlignment::RIGHT);
    EXPECT_GT(realigned->getTextBox().getMinX(), 50);
    // A left-aligned Persian line runs from the right, as on the phone.
    Label* persian = Label::createWithSystemFont("نبرد", "", 10, Size(100, 20));
    EXPECT_GT(persian->getTextBox().getMinX(), 50);
    EXPECT_EQ(Label::createWithSystemFont("", "", 10)->getTextBox().size, Size::ZERO);
}

TEST_F(LabelTest, EffectsAlignmentAndColourAreReported) {
    Label* label = Label::createWithTTF("Bazaar", "fonts/Title.ttf", 12, Size(100, 20),
                                        TextHAlignment::RIGHT, TextVAlignment::CENTER);
    label->setTextColor(Color4B(250, 120, 8, 255));
    label->enableOutline(Color4B::BLACK, 1);
    label->enableShadow(Color4B::BLACK, Size(0, -0.5f), 0);
    PropertyList properties;
    label->describe(properties);
    // The comparison covers the order of the entries as well as their values, so reordering what
    // describe writes breaks it.
    EXPECT_EQ(properties, (PropertyList{
                              {"text", "Bazaar"},
                              {"font", "ttf fonts/Title.ttf"},
                              {"fontSize", "12"},
                              {"dimensions", "100 x 20"},
                              {"align", "right center"},
                              {"textColor", "250,120,8,255"},
                              {"outline", "0,0,0,255 1"},
                              {"shadow", "0,0,0,255 offset 0 x -0.5 blur 0"},
                          }));

    // Naming an effect turns off that one alone; the call without an argument further down clears
    // the shadow and the outline together.
    label->disableEffect(LabelEffect::SHADOW);
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_TRUE(label->isOutlineEnabled());
    label->enableShadow();
    label->disableEffect();
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_FALSE(label->isOutlineEnabled());
    // An outline of width 0 counts as no outline, even though a colour was given.
    label->enableOutline(Color4B::WHITE, 0);
    EXPECT_FALSE(label->isOutlineEnabled());

    // Requests are counted one by one and not merged, and nothing done to the label earlier in
    // this test adds to the count.
    label->requestSystemFontRefresh();
    label->requestSystemFontRefresh();
    EXPECT_EQ(label->getSystemFontRefreshCount(), 2);
}

// A game label that pads its text and re-applies its anchor, as the game's own label does.
class PaddedLabel : public Label {
  public:
    // The text goes in through initWithFont and not through setString, which is why a new label
    // holds it without padding.
    static PaddedLabel* create(const std::string& text) {
        return engine::createRef(new PaddedLabel(), [&](PaddedLabel* l) {
            return l->initWithFont(text, "", true, 10, Size::ZERO, TextHAlignment::LEFT,
                                   TextVAlignment::TOP);
        });
    }
    // The padding is added on every call, so feeding getString back in would widen the text by two
    // more spaces. The qualified call to the base is needed, as an unqualified one would recurse.
    void setString(const std::string& text) override {
        ++setStringCalls;
        Label::setString(" " + text + " ");
    }
    void setAnchorPoint(const Vec2& anchor) override {
        ++setAnchorCalls;
        Label::setAnchorPoint(anchor);
    }
    int setStringCalls = 0;
    int setAnchorCalls = 0;
};

TEST_F(LabelTest, GameLabelOverridesTextAndAnchorSettersWithoutTheFactoryCallingThem) {
    PaddedLabel* padded = PaddedLabel::create("7");
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(padded->setStringCalls, 0);
    EXPECT_EQ(padded->setAnchorCalls, 0);
    EXPECT_EQ(padded->getString(), "7");

    // Calling through the base pointer proves the setters are virtual: engine code that knows just
    // Label still reaches the overrides.
    Label* asEngineLabel = padded;
    asEngineLabel->setString("1,500");
    asEngineLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    EXPECT_EQ(padded->getString(), " 1,500 ");
    EXPECT_EQ(padded->getContentSize(),
              engine::TextLayout(" 1,500 ", padded->getTextFormat()).size());
    EXPECT_EQ(padded->setStringCalls, 1);
    EXPECT_EQ(padded->setAnchorCalls, 1);
}

}  // namespace
