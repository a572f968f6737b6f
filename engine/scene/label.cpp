/*
 * Turns a string, a font size, a box and an alignment into laid-out lines, a content size and the
 * box the glyphs fill. Setters that change what the layout depends on end in updateLayout, which
 * rebuilds the cached lines, text size and ink box together. Colours, outline, shadow and vertical
 * alignment are only stored, as they do not affect that layout. getTextBox later combines the
 * cached measures with the alignments to place the glyphs in the node.
 */
#include "engine/scene/label.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/base/utf.h"
#include "engine/scene/describe_format.h"

namespace engine {

namespace {

const char* alignmentName(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::LEFT:
            return "left";
        case TextHAlignment::CENTER:
            return "center";
        case TextHAlignment::RIGHT:
            return "right";
    }
    return "?";
}

const char* alignmentName(TextVAlignment alignment) {
    switch (alignment) {
        case TextVAlignment::TOP:
            return "top";
        case TextVAlignment::CENTER:
            return "center";
        case TextVAlignment::BOTTOM:
            return "bottom";
    }
    return "?";
}

}  // namespace

Label* Label::create() {
    // With no text there are no lines, so the new label has a content size of zero until a string
    // or dimensions are set.
    return createWithSystemFont({}, {}, 12);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    return createRef(new Label(), [&](Label* l) {
        return l->initWithFont(text, fontFile, false, fontSize, dimensions, hAlignment, vAlignment);
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createRef(new Label(), [&](Label* l) {
        return l->initWithFont(text, fontName, true, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool Label::initWithFont(const std::string& text, const std::string& font, bool systemFont,
                         float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                         TextVAlignment vAlignment) {
    if (!Node::init()) {
        return false;
    }
    // The qualified call goes straight to the base setter and does not reach an override in a
    // derived label.
    Node::setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _text = text;
    _fontName = font;
    _systemFont = systemFont;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    // Has to follow the assignments above, since the layout reads the text, size, dimensions and
    // alignment from the fields.
    updateLayout();
    return true;
}

void Label::setString(const std::string& text) {
    _text = text;
    updateLayout();
}

void Label::setTTFConfig(const TTFConfig& config) {
    _systemFont = false;
    _fontName = config.fontFilePath;
    _fontSize = config.fontSize;
    updateLayout();
}

void Label::setSystemFontName(const std::string& fontName) {
    // No new layout is needed: getTextFormat carries the font size but not the font name, so the
    // measures stay the same.
    _systemFont = true;
    _fontName = fontName;
}

void Label::setSystemFontSize(float fontSize) {
    _systemFont = true;
    _fontSize = fontSize;
    updateLayout();
}

float Label::getLineHeight() const {
    return _fontSize * TextLayout::kLineHeight;
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment != _hAlignment) {
        _hAlignment = alignment;
        updateLayout();
    }
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, which means unbounded: (-5, 30) leaves the width free and fixes
    // the height at 30.
    _dimensions = Size(std::max(width, 0.0f), std::max(height, 0.0f));
    updateLayout();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    _outlineColor = color;
    _outlineSize = std::max(outlineSize, 0);
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    _shadowEnabled = true;
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowBlurRadius = blurRadius;
}

void Label::disableEffect(LabelEffect effect) {
    // Only the size or the flag is reset. The colours, shadow offset and blur keep their last
    // values.
    if (effect == LabelEffect::OUTLINE || effect == LabelEffect::ALL) {
        _outlineSize = 0;
    }
    if (effect == LabelEffect::SHADOW || effect == LabelEffect::ALL) {
        _shadowEnabled = false;
    }
}

TextFormat Label::getTextFormat() const {
    // Only the width goes into the layout, because it decides the wrapping. The height matters
    // later, for the content size and the vertical placement.
    return {_fontSize, getLineHeight(), _dimensions.width, _hAlignment};
}

void Label::updateLayout() {
    const TextLayout layout(_text, getTextFormat());
    _lines = layout.lines();
    _textSize = layout.size();
    _inkBox = layout.inkBox();
    Size size = _textSize;
    // Each side is fixed on its own. Two lines at font size 20 are 2 x 24 = 48 high, so dimensions
    // of (100, 0) give a content size of 100 x 48.
    if (_dimensions.width > 0) {
        size.width = _dimensions.width;
    }
    if (_dimensions.height > 0) {
        size.height = _dimensions.height;
    }
    Node::setContentSize(size);
}

Rect Label::getTextBox() const {
    // Text without visible glyphs has no ink width and gets an empty rectangle.
    if (_inkBox.size.width <= 0) {
        return {};
    }
    const Size& box = getContentSize();
    const TextPlacement place = placeText(box, _textSize, _hAlignment, _vAlignment);
    const float top = place.top + _inkBox.getMinY();
    // The layout measures y down from the top, while the node measures it up from the bottom. With
    // a box 50 high, place.top 10, and ink starting at 4 and 20 high, top is 14 and the
    // rectangle's y is 50 - 14 - 20 = 16. The squeeze applies to x only: an ink width of 80 at 0.5
    // becomes 40.
    return Rect(place.x + _inkBox.getMinX() * place.squeeze, box.height - top - _inkBox.size.height,
                _inkBox.size.width * place.squeeze, _inkBox.size.height);
}

void Label::describe(PropertyList& properties) const {
    Node::describe(properties);
    properties.emplace_back("text", _text);
    properties.emplace_back("font", (_systemFont ? "system " : "ttf ") + _fontName);
    properties.emplace_back("fontSize", formatNumber(_fontSize));
    // Dimensions, outline and shadow are listed only when in use, so a plain label gives a shorter
    // description.
    if (_dimensions != Size::ZERO) {
        properties.emplace_back("dimensions", formatSize(_dimensions));
    }
    properties.emplace_back(
        "align", std::string(alignmentName(_hAlignment)) + " " + alignmentName(_vAlignment));
    properties.emplace_back("textColor", formatColor(_textColor));
    if (isOutlineEnabled()) {
        properties.emplace_back("outline",
                                formatColor(_outlineColor) + " " + std::to_string(_outlineSize));
    }
    if (_shadowEnabled) {
        properties.emplace_back("shadow", formatColor(_shadowColor) + " offset " +
                                              formatSize(_shadowOffset) + " blur " +
                                              std::to_string(_shadowBlurRadius));
    }
}

}  // namespace engine
