#pragma once

#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/scene/node.h"
#include "engine/scene/text_layout.h"

namespace engine {

enum class LabelEffect { OUTLINE, SHADOW, ALL };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
};

// Text in a TrueType or system font. The font files are not opened: every label is laid out
// by TextLayout (shaped, ordered and wrapped in the one font the snapshots draw with), so that
// sizes are the same on every machine and match the pictures:
//   - a line is fontSize x 1.2 high; "\n" starts a new line; empty text has no lines;
//   - with a width set, lines wrap between words (the spaces at a break are dropped) and a
//     word longer than the width is broken between characters;
//   - content size = (width if set, else the widest line) x (height if set, else lines x line
//     height).
// A width or height of 0 is unbounded. The anchor is the middle.
//
// setString and setAnchorPoint are virtual so a game label can add to them; the factories and
// initialisers do not call them.
class Label : public Node {
  public:
    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    // UTF-8 text; broken UTF-8 is shown with replacement characters.
    virtual void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    // Draw with a TrueType file at the size.
    void setTTFConfig(const TTFConfig& config);
    TTFConfig getTTFConfig() const { return {_fontName, _fontSize}; }
    // Draw through the system's text renderer, with a font name or TrueType file (may be empty).
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _fontName; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _fontSize; }
    bool isSystemFont() const { return _systemFont; }
    // The size the text is laid out at, whichever kind of font.
    float getFontSize() const { return _fontSize; }
    float getLineHeight() const;

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    float getWidth() const { return _dimensions.width; }
    // Lays the text out again: with a width set, the alignment moves the glyphs in the lines.
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment) { _vAlignment = alignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    // A size of 0 or less turns the outline off.
    void enableOutline(const Color4B& color, int outlineSize);
    bool isOutlineEnabled() const { return _outlineSize > 0; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    bool isShadowEnabled() const { return _shadowEnabled; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlurRadius; }
    void disableEffect() { disableEffect(LabelEffect::ALL); }
    void disableEffect(LabelEffect effect);

    // Asks for the system-font texture to be drawn again; counted for tests.
    void requestSystemFontRefresh() { ++_systemFontRefreshes; }
    int getSystemFontRefreshCount() const { return _systemFontRefreshes; }

    // The laid-out lines.
    const std::vector<std::string>& getLines() const { return _lines; }
    // The lines' size as laid out, before the box cuts or stretches it.
    const Size& getTextSize() const { return _textSize; }
    // The format the text is laid out in.
    TextFormat getTextFormat() const;
    // Where the glyphs stand in the content box (node space, y up), as drawn; empty without
    // any.
    Rect getTextBox() const;

    std::string getDisplayText() const override { return _text; }
    const char* getTypeName() const override { return "Label"; }
    void describe(PropertyList& properties) const override;

  protected:
    Label() = default;
    bool initWithFont(const std::string& text, const std::string& font, bool systemFont,
                      float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                      TextVAlignment vAlignment);

  private:
    // Lays the text out again and sets the content size.
    void updateLayout();

    std::string _text;
    std::string _fontName;
    bool _systemFont = true;
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineSize = 0;
    bool _shadowEnabled = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset;
    int _shadowBlurRadius = 0;
    int _systemFontRefreshes = 0;
    std::vector<std::string> _lines;
    Size _textSize;
    // The glyphs' box relative to the top left of the laid-out lines, y down.
    Rect _inkBox;
};

}  // namespace engine
