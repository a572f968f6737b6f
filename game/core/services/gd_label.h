#pragma once

#include <string>

#include "engine/scene/label.h"

namespace Galdora {

// Font, outline and shadow of a game label. "First" and "second" are the two label fonts of
// the current language; the second-font styles from 4 on are also scaled by the language's
// second-font scale. A value above 5 means no font name, no outline, no shadow, scaled like 4.
enum class LabelStyle : int {
    FirstOutlineShadow = 0,
    FirstOutline = 1,
    FirstPlain = 2,
    SecondOutlineShadow = 3,
    SecondOutline = 4,
    SecondPlain = 5,
};

// The text label of every screen: the language's fonts and size factors, creation from a
// localization key, Persian or Arabic digits where the server allows them, optional comma
// grouping of a number, and one space of padding at each end of the text.
class gdLabel : public engine::Label {
  public:
    // size is the font size before the language's factors; box 0 x 0 is unbounded.
    static gdLabel* create(const std::string& text, float size, const engine::Size& box,
                           engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
                           LabelStyle style);
    static gdLabel* create(const std::string& text, float size, LabelStyle style);
    // As create, with the localized text of the key (a missing key shows empty text).
    static gdLabel* createByKey(const std::string& key, float size, LabelStyle style);
    static gdLabel* createByKey(const std::string& key, float size, const engine::Size& box,
                                engine::TextHAlignment hAlignment,
                                engine::TextVAlignment vAlignment, LabelStyle style);

    bool init(const std::string& text, float size, LabelStyle style);
    bool init(const std::string& text, float size, const engine::Size& box,
              engine::TextHAlignment hAlignment, engine::TextVAlignment vAlignment,
              LabelStyle style);

    // Font name, outline and shadow of the style; the size stays.
    void setFontByStyle(LabelStyle style);

    // setString(text, true).
    void setString(const std::string& text) override;
    // Groups the number when the grouping flag is set, then, when localDigits is true, the
    // server allows it (configuration 67) and the language is Persian or Arabic, replaces the
    // digits 0 to 9 by the localized "NUMBER_<d>" texts, then pads one space at each end. Codes
    // the player copies keep Western digits: pass false.
    virtual void setString(const std::string& text, bool localDigits);
    void setStringByKey(const std::string& key);

    // Groups the integer part of the first number in the text by thousands: spaces are
    // removed, commas already between its digits are dropped, and a sign, a fraction and any
    // other text are kept as they are ("-1234.5" gives "-1,234.5", " 1,500 " gives "1,500").
    // Western, Persian and Arabic-Indic digits count as digits.
    static std::string formatWithCommas(const std::string& text);

    // The style table's shadow on, or no shadow.
    void setShadow(bool enabled);
    // Sets the grouping flag and shows the current text again under it.
    void setIsPointNumber(bool grouped);
    bool getIsPointNumber() const { return _isPointNumber; }

    // Plain node behaviour.
    void setAnchorPoint(const engine::Vec2& anchor) override;

    const char* getTypeName() const override { return "gdLabel"; }
    void describe(engine::PropertyList& properties) const override;

  protected:
    gdLabel() = default;

  private:
    bool initBase(float size, LabelStyle style);

    bool _isPointNumber = false;
};

}  // namespace Galdora
