#include "engine/scene/label.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/base/utf.h"
#include "engine/scene/describe_format.h"

namespace engine {

namespace {

constexpr float kAdvancePerUnit = 0.5f;  // times the font size
constexpr float kLineHeight = 1.2f;      // times the font size

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// Greedy wrapping of one paragraph (no "\n") into lines of at most maxUnits code units.
std::vector<std::u16string> wrapParagraph(std::u16string_view text, size_t maxUnits) {
    std::vector<std::u16string> lines;
    std::u16string line;
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') {  // leading spaces belong to the first line
        line += u' ';
        ++i;
    }
    size_t pendingSpaces = 0;
    while (i < text.size()) {
        if (text[i] == u' ') {
            ++pendingSpaces;
            ++i;
            continue;
        }
        size_t end = text.find(u' ', i);
        std::u16string_view word = text.substr(i, end == std::u16string_view::npos ? end : end - i);
        i += word.size();
        if (!line.empty() && line.size() + pendingSpaces + word.size() <= maxUnits) {
            line.append(pendingSpaces, u' ');
            line += word;
            pendingSpaces = 0;
            continue;
        }
        pendingSpaces = 0;
        if (!line.empty()) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (word.size() <= maxUnits) {
            line = word;
            continue;
        }
        // Too long for any line: break between characters, keeping surrogate pairs whole.
        for (size_t k = 0; k < word.size();) {
            const size_t length = isHighSurrogate(word[k]) && k + 1 < word.size() ? 2 : 1;
            if (!line.empty() && line.size() + length > maxUnits) {
                lines.push_back(std::move(line));
                line.clear();
            }
            line += word.substr(k, length);
            k += length;
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

// Lines of the text; maxUnits 0 means no wrapping.
std::vector<std::u16string> layoutLines(const std::u16string& text, size_t maxUnits) {
    std::vector<std::u16string> lines;
    if (text.empty()) {
        return lines;
    }
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(u'\n', start);
        std::u16string_view paragraph(text.data() + start,
                                      (end == std::u16string::npos ? text.size() : end) - start);
        if (maxUnits == 0) {
            lines.emplace_back(paragraph);
        } else {
            for (auto& line : wrapParagraph(paragraph, maxUnits)) {
                lines.push_back(std::move(line));
            }
        }
        if (end == std::u16string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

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
    Node::setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _text = text;
    _fontName = font;
    _systemFont = systemFont;
    _fontSize = fontSize;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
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
    _systemFont = true;
    _fontName = fontName;
}

void Label::setSystemFontSize(float fontSize) {
    _systemFont = true;
    _fontSize = fontSize;
    updateLayout();
}

float Label::getLineHeight() const {
    return _fontSize * kLineHeight;
}

void Label::setDimensions(float width, float height) {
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
    if (effect == LabelEffect::OUTLINE || effect == LabelEffect::ALL) {
        _outlineSize = 0;
    }
    if (effect == LabelEffect::SHADOW || effect == LabelEffect::ALL) {
        _shadowEnabled = false;
    }
}

void Label::updateLayout() {
    const float advance = std::max(_fontSize, 0.0f) * kAdvancePerUnit;
    size_t maxUnits = 0;
    if (_dimensions.width > 0 && advance > 0) {
        // At least one character per line, however narrow the width.
        const float units = std::min(_dimensions.width / advance + 1e-3f, 1e9f);
        maxUnits = std::max<size_t>(1, static_cast<size_t>(units));
    }
    std::vector<std::u16string> lines = layoutLines(utf8ToUtf16(_text), maxUnits);
    size_t widest = 0;
    _lines.clear();
    for (const auto& line : lines) {
        widest = std::max(widest, line.size());
        _lines.push_back(utf16ToUtf8(line));
    }
    Size size(static_cast<float>(widest) * advance,
              static_cast<float>(lines.size()) * std::max(getLineHeight(), 0.0f));
    if (_dimensions.width > 0) {
        size.width = _dimensions.width;
    }
    if (_dimensions.height > 0) {
        size.height = _dimensions.height;
    }
    Node::setContentSize(size);
}

void Label::describe(PropertyList& properties) const {
    Node::describe(properties);
    properties.emplace_back("text", _text);
    properties.emplace_back("font", (_systemFont ? "system " : "ttf ") + _fontName);
    properties.emplace_back("fontSize", formatNumber(_fontSize));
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
