#include "game/core/services/gd_label.h"

#include <gtest/gtest.h>

#include "game/core/services/services_test.h"

namespace {

using Galdora::gdLabel;
using Galdora::LabelStyle;

class GdLabelTest : public services_test::ServicesTest {
  protected:
    // Opens or closes the digit switch (configuration 67) through a server configuration.
    static void setLocalDigitsSwitch(bool open) {
        rapidjson::Document reply = fixture("base_info_config.json");
        reply["config"]["gameAccessVersion"][19].SetInt(open ? 1 : 99);
        ASSERT_TRUE(Galdora::GameConfigs::getInstance()->initFromServer(reply));
    }
};

TEST_F(GdLabelTest, StyleChoosesFontOutlineShadowAndSecondFontScale) {
    struct Case {
        const char* language;
        int style;
        const char* font;
        bool outline;
        bool shadow;
        float fontSize;  // of size 10
    };
    const Case cases[] = {
        {"en", 0, "fonts/Lalezar.ttf", true, true, 12.0f},
        {"en", 1, "fonts/Lalezar.ttf", true, false, 12.0f},
        {"en", 2, "fonts/Lalezar.ttf", false, false, 12.0f},
        {"en", 3, "fonts/Comic Relief.ttf", true, true, 12.0f},
        {"en", 4, "fonts/Comic Relief.ttf", true, false, 9.6f},
        {"tr", 5, "fonts/Comic Relief.ttf", false, false, 9.6f},
        {"en", 6, "", false, false, 9.6f},
        {"fa", 4, "fonts/Bahij Myriad Arabic.ttf", true, false, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " style " + std::to_string(c.style));
        loadOptions(c.language);
        gdLabel* label = gdLabel::create("x", 10, static_cast<LabelStyle>(c.style));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getSystemFontName(), c.font);
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), c.fontSize);
        EXPECT_EQ(label->isOutlineEnabled(), c.outline);
        if (c.outline) {
            EXPECT_EQ(label->getOutlineColor(), engine::Color4B::BLACK);
            EXPECT_EQ(label->getOutlineSize(), 1);
        }
        EXPECT_EQ(label->isShadowEnabled(), c.shadow);
        if (c.shadow) {
            EXPECT_EQ(label->getShadowOffset(), engine::Size(0, -0.5f));
            EXPECT_EQ(label->getShadowBlurRadius(), 0);
        }
    }
}

TEST_F(GdLabelTest, ShadowSwitchAndStyleChangeKeepTheSize) {
    loadOptions("en");
    gdLabel* label = gdLabel::create("x", 10, LabelStyle::FirstPlain);
    label->setShadow(true);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), engine::Size(0, -0.5f));
    label->setFontByStyle(LabelStyle::SecondOutline);
    EXPECT_FALSE(label->isShadowEnabled());
    EXPECT_EQ(label->getSystemFontName(), "fonts/Comic Relief.ttf");
    EXPECT_FLOAT_EQ(label->getSystemFontSize(), 12.0f);
}

TEST_F(GdLabelTest, ShownTextByLanguageDigitSwitchGroupingAndDigitFlag) {
    struct Case {
        const char* language;
        bool digitsOpen;
        bool grouped;
        const char* text;
        bool localDigits;
        const char* shown;
    };
    const Case cases[] = {
        {"fa", true, false, "12", true, " ۱۲ "},
        {"ar", true, false, "Level 30", true, " Level ٣٠ "},
        {"fa", true, false, "12", false, " 12 "},
        {"fa", false, false, "12", true, " 12 "},
        {"en", true, false, "12", true, " 12 "},
        {"tr", true, false, "12", true, " 12 "},
        // Grouped first, localized after; the commas stay ASCII.
        {"fa", true, true, "1234567", true, " ۱,۲۳۴,۵۶۷ "},
        {"en", true, true, "-1234.5", true, " -1,234.5 "},
        {"en", true, false, "", true, "  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " '" + c.text + "'");
        loadOptions(c.language);
        setLocalDigitsSwitch(c.digitsOpen);
        gdLabel* label = gdLabel::create("", 10, LabelStyle::FirstOutlineShadow);
        if (c.grouped) {
            label->setIsPointNumber(true);
        }
        label->setString(c.text, c.localDigits);
        EXPECT_EQ(label->getString(), c.shown);
    }
    // A closed switch is only looked at: it never raises the access error.
    EXPECT_TRUE(errors.empty());
}

TEST_F(GdLabelTest, FormatWithCommasGroupsOnlyTheIntegerDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "1,234,567"},
        {"123", "123"},
        {"12 345", "12,345"},
        {" 1500 ", "1,500"},
        {"1000", "1,000"},
        {"-123", "-123"},
        {"-123456", "-123,456"},
        {"+1234", "+1,234"},
        {"1234.5", "1,234.5"},
        {"1234.5678", "1,234.5678"},
        {".5", ".5"},
        {"1,500", "1,500"},
        {"1,,500", "1,500"},
        {"12,34,567", "1,234,567"},
        {"x1234 gold", "x1,234gold"},
        {"gold", "gold"},
        {"", ""},
        {"۱۲۳۴", "۱,۲۳۴"},
    };
    for (const auto& [text, grouped] : cases) {
        EXPECT_EQ(gdLabel::formatWithCommas(text), grouped) << "'" << text << "'";
    }
}

TEST_F(GdLabelTest, GroupingFlagRegroupsTheShownText) {
    loadOptions("en");
    gdLabel* label = gdLabel::create("1500", 10, LabelStyle::FirstPlain);
    ASSERT_EQ(label->getString(), " 1500 ");
    label->setIsPointNumber(true);
    EXPECT_TRUE(label->getIsPointNumber());
    EXPECT_EQ(label->getString(), " 1,500 ");
    // Asking again regroups the shown, already grouped text.
    label->setIsPointNumber(true);
    EXPECT_EQ(label->getString(), " 1,500 ");
    // Turning it off keeps one space at each end, however often it is switched.
    label->setIsPointNumber(false);
    label->setIsPointNumber(false);
    EXPECT_EQ(label->getString(), " 1,500 ");

    loadOptions("fa");
    gdLabel* persian = gdLabel::create("1500", 10, LabelStyle::FirstPlain);
    ASSERT_EQ(persian->getString(), " ۱۵۰۰ ");
    persian->setIsPointNumber(true);
    EXPECT_EQ(persian->getString(), " ۱,۵۰۰ ");
}

TEST_F(GdLabelTest, CreationByKeyAndBoxForm) {
    loadOptions("en");
    gdLabel* greeting = gdLabel::createByKey("GREETING", 10, LabelStyle::FirstPlain);
    EXPECT_EQ(greeting->getString(), " Hello ");
    gdLabel* missing = gdLabel::createByKey("NO_SUCH_KEY", 10, LabelStyle::FirstPlain);
    EXPECT_EQ(missing->getString(), "  ");

    gdLabel* boxed =
        gdLabel::createByKey("GREETING", 10, engine::Size(120, 40), engine::TextHAlignment::RIGHT,
                             engine::TextVAlignment::CENTER, LabelStyle::FirstPlain);
    EXPECT_EQ(boxed->getString(), " Hello ");
    EXPECT_EQ(boxed->getDimensions(), engine::Size(120, 40));
    EXPECT_EQ(boxed->getHorizontalAlignment(), engine::TextHAlignment::RIGHT);
    EXPECT_EQ(boxed->getVerticalAlignment(), engine::TextVAlignment::CENTER);
    EXPECT_EQ(boxed->getSystemFontRefreshCount(), 1);

    boxed->setStringByKey("NO_SUCH_KEY");
    EXPECT_EQ(boxed->getString(), "  ");
}

}  // namespace
