#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace engine {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

// How a piece of text is laid out: its size in design units, the width it wraps at (0: no
// wrapping) and how its lines line up.
struct TextFormat {
    float fontSize = 12;
    // 0: fontSize x kLineHeight.
    float lineHeight = 0;
    float wrapWidth = 0;
    TextHAlignment alignment = TextHAlignment::LEFT;
};

// Text shaped with HarfBuzz, put in visual order with FriBidi and broken into lines by Pango,
// in the one font every machine has (DejaVu Sans, with fontconfig's fallback for characters it
// lacks). Labels measure with it and the snapshots draw with it, so the layout the game
// computes is the one the pictures show. Sizes are in design units, y down from the top left.
//
//   - every line is the line height high; "\n" starts a new line; empty text has no lines;
//   - with a wrap width, lines break between words and a word longer than the width between
//     characters; the spaces at a break are left out of the lines;
//   - a paragraph whose first strong letter is right-to-left (Persian) runs right to left, and
//     its LEFT and RIGHT alignment are swapped, as the phone's text renderer does;
//   - text that is not valid UTF-8 is laid out with replacement characters.
class TextLayout {
  public:
    static constexpr float kLineHeight = 1.2f;  // times the font size
    // Sizes outside these are laid out as the nearest of them.
    static constexpr float kMinFontSize = 0.01f;
    static constexpr float kMaxFontSize = 4096;

    TextLayout(std::string_view text, const TextFormat& format);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The lines as broken, in logical order.
    const std::vector<std::string>& lines() const { return _lines; }
    // The wrap width (else the widest line) by the lines' height.
    const Size& size() const { return _size; }
    // Where glyphs are drawn, relative to the top left of size(); empty without any.
    const Rect& inkBox() const { return _ink; }

    // Draws the lines with their top left at the context's origin, y down, in the source's
    // colour.
    void draw(cairo_t* cr) const;
    // Adds the glyphs' outlines, placed as draw() places them, to the context's path.
    void addPath(cairo_t* cr) const;
    // The glyphs of each line as drawn, left to right, lines from the top.
    std::vector<uint32_t> visualGlyphs() const;

  private:
    PangoLayout* _layout = nullptr;
    std::vector<std::string> _lines;
    Size _size;
    Rect _ink;
};

// Where laid-out text of `text` size stands in a box: its top left corner (y down from the
// box's top) and the horizontal squeeze that fits a line wider than the box.
struct TextPlacement {
    float x = 0;
    float top = 0;
    float squeeze = 1;
};
TextPlacement placeText(const Size& box, const Size& text, TextHAlignment hAlignment,
                        TextVAlignment vAlignment);

}  // namespace engine
