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

struct MetricCase {
    const char* label;
    std::string text;
    float fontSize;
    Size dimensions;
    Size contentSize;
    std::vector<std::string> lines;
};

TEST_F(LabelTest, ContentSizeFollowsTheFixedMetric) {
    // Advance = size x 0.5 per UTF-16 unit, line height = size x 1.2.
    const std::vector<MetricCase> cases = {
        {"single line", "Hello", 20, {}, {50, 24}, {"Hello"}},
        {"empty text", "", 20, {}, {0, 0}, {}},
        {"spaces count", "a   b", 10, {}, {25, 12}, {"a   b"}},
        {"newlines", "ab\ncdef", 10, {}, {20, 24}, {"ab", "cdef"}},
        {"trailing newline", "ab\n", 10, {}, {10, 24}, {"ab", ""}},
        {"fraction size", "abcd", 7.5f, {}, {15, 9}, {"abcd"}},
        {"wrap at a space", "one two three", 10, {40, 0}, {40, 24}, {"one two", "three"}},
        {"exact fit does not wrap", "abcd efgh", 10, {45, 0}, {45, 12}, {"abcd efgh"}},
        {"long word broken by characters",
         "abcdefghij",
         10,
         {20, 0},
         {20, 36},
         {"abcd", "efgh", "ij"}},
        {"long word after a short one",
         "ab abcdefghij kl",
         10,
         {20, 0},
         {20, 60},
         {"ab", "abcd", "efgh", "ij", "kl"}},
        {"wrap inside each paragraph", "aaa bbb\ncc", 10, {20, 0}, {20, 36}, {"aaa", "bbb", "cc"}},
        {"width below one character", "abc", 10, {2, 0}, {2, 36}, {"a", "b", "c"}},
        {"box size wins", "Hi", 10, {100, 50}, {100, 50}, {"Hi"}},
        {"huge width", "Hi yo", 10, {1e30f, 0}, {1e30f, 12}, {"Hi yo"}},
        {"height only", "Hi\nyo", 10, {0, 50}, {10, 50}, {"Hi", "yo"}},
        {"persian counts utf-16 units, not bytes", "سلام دنیا", 10, {}, {45, 12}, {"سلام دنیا"}},
        {"persian wraps", "سلام دنیا", 10, {30, 0}, {30, 24}, {"سلام", "دنیا"}},
        {"astral character counts twice", "😀a", 10, {}, {15, 12}, {"😀a"}},
        {"surrogate pair kept whole", "😀😀", 10, {5, 0}, {5, 24}, {"😀", "😀"}},
        {"broken utf-8 measured with a replacement",
         "a\xFF"
         "b",
         10,
         {},
         {15, 12},
         {"a\xEF\xBF\xBD"
          "b"}},
    };
    for (const MetricCase& c : cases) {
        SCOPED_TRACE(c.label);
        Label* label =
            Label::createWithSystemFont(c.text, "fonts/Body.ttf", c.fontSize, c.dimensions);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->getContentSize().fuzzyEquals(c.contentSize))
            << label->getContentSize().width << " x " << label->getContentSize().height;
        EXPECT_EQ(label->getLines(), c.lines);
        EXPECT_EQ(label->getString(), c.text);
    }
}

TEST_F(LabelTest, LayoutFollowsTextFontAndBoxChanges) {
    Label* label = Label::createWithTTF("one two three", "fonts/Title.ttf", 10);
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isSystemFont());
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(label->getContentSize(), Size(65, 12));

    label->setWidth(40);
    EXPECT_EQ(label->getContentSize(), Size(40, 24));
    label->setSystemFontSize(20);
    EXPECT_TRUE(label->isSystemFont());
    EXPECT_EQ(label->getLines(), (std::vector<std::string>{"one", "two", "thre", "e"}))
        << "four characters a line at size 20";
    EXPECT_EQ(label->getContentSize(), Size(40, 96));
    label->setString("one");
    EXPECT_EQ(label->getContentSize(), Size(40, 24));
    label->setDimensions(0, 0);
    EXPECT_EQ(label->getContentSize(), Size(30, 24));
    label->setTTFConfig(TTFConfig{"fonts/Other.ttf", 8});
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/Other.ttf");
    EXPECT_EQ(label->getContentSize(), Size(12, 9.6f));
    EXPECT_EQ(label->getDisplayText(), "one");
}

TEST_F(LabelTest, EffectsAlignmentAndColourAreReported) {
    Label* label = Label::createWithTTF("Bazaar", "fonts/Title.ttf", 12, Size(100, 20),
                                        TextHAlignment::RIGHT, TextVAlignment::CENTER);
    label->setTextColor(Color4B(250, 120, 8, 255));
    label->enableOutline(Color4B::BLACK, 1);
    label->enableShadow(Color4B::BLACK, Size(0, -0.5f), 0);
    PropertyList properties;
    label->describe(properties);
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

    label->disableEffect(LabelEffect::SHADOW);
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_TRUE(label->isOutlineEnabled());
    label->enableShadow();
    label->disableEffect();
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_FALSE(label->isOutlineEnabled());
    label->enableOutline(Color4B::WHITE, 0);
    EXPECT_FALSE(label->isOutlineEnabled());

    label->requestSystemFontRefresh();
    label->requestSystemFontRefresh();
    EXPECT_EQ(label->getSystemFontRefreshCount(), 2);
}

// A game label that pads its text and re-applies its anchor, as the game's own label does.
class PaddedLabel : public Label {
  public:
    static PaddedLabel* create(const std::string& text) {
        return engine::createRef(new PaddedLabel(), [&](PaddedLabel* l) {
            return l->initWithFont(text, "", true, 10, Size::ZERO, TextHAlignment::LEFT,
                                   TextVAlignment::TOP);
        });
    }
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

    Label* asEngineLabel = padded;
    asEngineLabel->setString("1,500");
    asEngineLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    EXPECT_EQ(padded->getString(), " 1,500 ");
    EXPECT_EQ(padded->getContentSize(), Size(35, 12));
    EXPECT_EQ(padded->setStringCalls, 1);
    EXPECT_EQ(padded->setAnchorCalls, 1);
}

}  // namespace
