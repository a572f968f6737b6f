/*
 * Builds the game's text labels and prepares each text before the engine label shows it. The
 * create functions lead to one of two init methods, and both run initBase first, so font, effects
 * and size are in place before the text is set. Each text then passes through optional comma
 * grouping, optional digit replacement and padding, in that order. The grouping flag stays on the
 * label and applies to later texts too.
 */
#include "game/core/services/gd_label.h"

#include <algorithm>

#include "engine/base/ref_ptr.h"
#include "engine/base/utf.h"
#include "game/core/data/game_configs.h"
#include "game/core/data/game_helpers.h"
#include "game/core/data/game_options.h"

namespace Galdora {

namespace {

// Configuration number of the switch that allows localized digits.
constexpr ConfigType kLocalDigitsConfig = 67;

const engine::Size kLabelShadowOffset(0, -0.5f);
constexpr int kOutlineSize = 1;

// The table rows below fill these fields by position: {true, true, false} is second font with
// outline and no shadow.
struct StyleLook {
    bool secondFont;
    bool outline;
    bool shadow;
};
// By LabelStyle number.
constexpr StyleLook kStyleLooks[] = {
    {false, true, true}, {false, true, false}, {false, false, false},
    {true, true, true},  {true, true, false},  {true, false, false},
};

// Each of these digits is a single UTF-16 unit, so formatWithCommas can test the text unit by
// unit.
bool isDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'\u0660' && c <= u'\u0669') ||
           (c >= u'\u06F0' && c <= u'\u06F9');
}

// U+066B is the Arabic decimal separator.
bool isDecimalPoint(char16_t c) {
    return c == u'.' || c == u'\u066B';
}

bool localDigitsAllowed() {
    const Language language = GameOptions::getInstance()->getCurrentLanguage();
    // The language is tested first, so the configuration is read only for the two languages that
    // can use it.
    if (language != Language::Persian && language != Language::Arabic) {
        return false;
    }
    // Asked for every text set, so a closed switch must not raise the access error.
    return GameConfigs::getInstance()->getConfigQuietly(kLocalDigitsConfig).asBool();
}

}  // namespace

gdLabel* gdLabel::create(const std::string& text, float size, const engine::Size& box,
                         engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                         LabelStyle style) {
    return engine::createRef(new gdLabel(), [&](gdLabel* label) {
        return label->init(text, size, box, hAlignment, vAlignment, style);
    });
}

gdLabel* gdLabel::create(const std::string& text, float size, LabelStyle style) {
    return engine::createRef(new gdLabel(),
                             [&](gdLabel* label) { return label->init(text, size, style); });
}

gdLabel* gdLabel::createByKey(const std::string& key, float size, LabelStyle style) {
    return create(GameOptions::getInstance()->getLocalizedString(key), size, style);
}

gdLabel* gdLabel::createByKey(const std::string& key, float size, const engine::Size& box,
                              engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                              LabelStyle style) {
    return create(GameOptions::getInstance()->getLocalizedString(key), size, box, hAlignment,
                  vAlignment, style);
}

bool gdLabel::initBase(float size, LabelStyle style) {
    if (!initWithFont({}, {}, true, 0, engine::Size::ZERO, engine::TextHAlignment::LEFT,
                      engine::TextVAlignment::TOP)) {
        return false;
    }
    _isPointNumber = false;
    const GameOptions* options = GameOptions::getInstance();
    // Compares numbers, so values above 5 are scaled as well. With a second-font scale of 0.9 and
    // a label size factor of 1.5, size 20 becomes 27 for style 4 and 30 for style 0.
    if (static_cast<int>(style) >= static_cast<int>(LabelStyle::SecondOutline)) {
        size *= options->getSecondFontScale();
    }
    setFontByStyle(style);
    setSystemFontSize(size * options->getLabelSizeFactor());
    return true;
}

bool gdLabel::init(const std::string& text, float size, LabelStyle style) {
    if (!initBase(size, style)) {
        return false;
    }
    setString(text);
    return true;
}

bool gdLabel::init(const std::string& text, float size, const engine::Size& box,
                   engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                   LabelStyle style) {
    if (!initBase(size, style)) {
        return false;
    }
    setDimensions(box.width, box.height);
    setString(text);
    setHorizontalAlignment(hAlignment);
    setVerticalAlignment(vAlignment);
    requestSystemFontRefresh();
    return true;
}

void gdLabel::setFontByStyle(LabelStyle style) {
    const auto index = static_cast<size_t>(style);
    // A negative style becomes a huge index in the cast and ends up here too.
    if (index >= std::size(kStyleLooks)) {
        setSystemFontName({});
        disableEffect();
        return;
    }
    const StyleLook& look = kStyleLooks[index];
    const GameOptions* options = GameOptions::getInstance();
    setSystemFontName(look.secondFont ? options->getSecondFont() : options->getFirstFont());
    if (look.outline) {
        enableOutline(engine::Color4B::BLACK, kOutlineSize);
    } else {
        // Switched off explicitly because the method can also restyle a label that already has an
        // outline.
        disableEffect(engine::LabelEffect::OUTLINE);
    }
    setShadow(look.shadow);
}

void gdLabel::setString(const std::string& text) {
    setString(text, true);
}

void gdLabel::setString(const std::string& text, bool localDigits) {
    std::string shown = _isPointNumber ? formatWithCommas(text) : text;
    if (localDigits && localDigitsAllowed()) {
        // One pass per Western digit; digits already in Persian or Arabic form are not searched
        // for. Later passes also see the results of earlier ones, so a "NUMBER_<d>" text must not
        // contain a higher Western digit.
        for (int digit = 0; digit <= 9; ++digit) {
            const std::string key = "NUMBER_" + std::to_string(digit);
            GameHelpers::replaceAll(shown, std::string(1, static_cast<char>('0' + digit)),
                                    GameHelpers::getLocalString(key.c_str()));
        }
    }
    // The qualified call reaches the engine's method; an unqualified one would come back to this
    // class and recurse without end. An empty text is shown as two spaces.
    Label::setString(" " + shown + " ");
    setAnchorPoint(getAnchorPoint());
}

void gdLabel::setStringByKey(const std::string& key) {
    setString(GameOptions::getInstance()->getLocalizedString(key));
}

std::string gdLabel::formatWithCommas(const std::string& text) {
    // Text that is not valid UTF-8 is returned unchanged instead of being converted.
    if (!engine::isValidUtf8(text)) {
        return text;
    }
    std::u16string units = engine::utf8ToUtf16(text);
    // Removes spaces everywhere, not just around the number: "Level 1500" ends up as "Level1,500".
    std::erase(units, u' ');
    const size_t begin = std::find_if(units.begin(), units.end(), isDigit) - units.begin();
    // Without a digit there is nothing to group. When a decimal point stands right before the
    // first digit, the digits are a fraction, so ".5000" stays ".5000".
    if (begin == units.size() || (begin > 0 && isDecimalPoint(units[begin - 1]))) {
        return engine::utf16ToUtf8(units);
    }
    // The integer part: digits, with any commas that stand between two of them.
    std::u16string digits;
    size_t end = begin;
    while (end < units.size()) {
        if (isDigit(units[end])) {
            digits += units[end++];
            continue;
        }
        // Looks past a run of commas and accepts it only when a digit follows. In "12,34,5.67" the
        // digits collected are 12345 and the result is "12,345.67"; in "1500,ok" the comma belongs
        // to the rest and is kept.
        size_t next = end;
        while (next < units.size() && units[next] == u',') {
            ++next;
        }
        if (next == end || next == units.size() || !isDigit(units[next])) {
            break;
        }
        end = next;
    }
    std::u16string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, including it, are a multiple of three.
        // For 1234567 that is at i = 1 with six left and at i = 4 with three left, giving
        // 1,234,567. The test on i prevents a leading comma in 123.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += u',';
        }
        grouped += digits[i];
    }
    return engine::utf16ToUtf8(units.substr(0, begin) + grouped + units.substr(end));
}

void gdLabel::setShadow(bool enabled) {
    if (enabled) {
        enableShadow(engine::Color4B::BLACK, kLabelShadowOffset, 0);
    } else {
        disableEffect(engine::LabelEffect::SHADOW);
    }
}

void gdLabel::setIsPointNumber(bool grouped) {
    // Set before the text, because setString reads the flag.
    _isPointNumber = grouped;
    // The shown text carries the padding setString added; set it again without it, or every
    // switch of the flag would pad the text once more.
    std::string text = getString();
    // Takes off one space at each end; the length test keeps a single space from counting as both.
    if (text.size() >= 2 && text.front() == ' ' && text.back() == ' ') {
        text = text.substr(1, text.size() - 2);
    }
    setString(text);
}

void gdLabel::setAnchorPoint(const engine::Vec2& anchor) {
    Node::setAnchorPoint(anchor);
}

void gdLabel::describe(engine::PropertyList& properties) const {
    Label::describe(properties);
    // Listed only when set, so a missing entry means the flag is off.
    if (_isPointNumber) {
        properties.emplace_back("pointNumber", "true");
    }
}

}  // namespace Galdora
