/*
 * Lays out text once, in the constructor, and keeps the Pango layout with the lines, size and ink
 * box taken from it. Drawing, outlines and glyph lists all reuse that layout, so they agree with
 * the measured size. Empty text creates no layout, and the methods that use the layout check for
 * that. Pango works in integers of 1/1024 unit, so values are converted on the way in and out.
 * placeText is separate arithmetic that fits a measured size into a box.
 */
#include "engine/scene/text_layout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "engine/base/utf.h"

namespace engine {

namespace {

constexpr const char* kFontFamily = "DejaVu Sans";
// Wrap widths beyond this are no limit (Pango counts in ints of 1/1024 unit).
constexpr float kMaxWrapWidth = 1e6f;

// One Pango context per thread (Pango's font maps are per thread), with metrics that scale
// exactly with the size, so that a label measures the same at every zoom of the picture.
class ThreadContext {
  public:
    ThreadContext() {
        _context = pango_font_map_create_context(pango_cairo_font_map_get_default());
        cairo_font_options_t* options = cairo_font_options_create();
        // Hinting fits outlines and advances to the pixel grid, which would make widths jump
        // between sizes instead of growing in proportion.
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(_context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(_context, 72);
        // Left on, this would round glyph positions to whole units, a large error for small fonts.
        pango_context_set_round_glyph_positions(_context, FALSE);
    }
    ~ThreadContext() { g_object_unref(_context); }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

    PangoContext* get() const { return _context; }

  private:
    PangoContext* _context;
};

PangoContext* threadContext() {
    thread_local ThreadContext context;
    return context.get();
}

int toPango(double units) {
    // Rounds to the nearest step: 12.5 units become 12800.
    return static_cast<int>(std::lround(units * PANGO_SCALE));
}

float fromPango(int units) {
    return static_cast<float>(units) / PANGO_SCALE;
}

// Pango itself swaps left and right for right-to-left paragraphs, so the mapping here is direct.
PangoAlignment pangoAlignment(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::CENTER:
            return PANGO_ALIGN_CENTER;
        case TextHAlignment::RIGHT:
            return PANGO_ALIGN_RIGHT;
        case TextHAlignment::LEFT:
            break;
    }
    return PANGO_ALIGN_LEFT;
}

float clampedSize(float size) {
    // Tested first because std::clamp would let NaN through; infinities also give the minimum.
    return std::isfinite(size)
               ? std::clamp(size, TextLayout::kMinFontSize, TextLayout::kMaxFontSize)
               : TextLayout::kMinFontSize;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextFormat& format) {
    // The trip through UTF-16 replaces invalid bytes. Pango's line indexes are byte offsets into
    // this string, so the lines must be cut from it and not from `text`.
    const std::string valid = utf16ToUtf8(utf8ToUtf16(std::string(text)));
    if (valid.empty()) {
        return;
    }
    const float fontSize = clampedSize(format.fontSize);
    // Zero, negative, NaN and infinite heights fall back to the font size times 1.2, so size 20
    // gives 24. Given heights are capped at 4096 x 4 = 16384.
    const float lineHeight = format.lineHeight > 0 && std::isfinite(format.lineHeight)
                                 ? std::min(format.lineHeight, kMaxFontSize * 4)
                                 : fontSize * kLineHeight;
    _layout = pango_layout_new(threadContext());
    PangoFontDescription* font = pango_font_description_from_string(kFontFamily);
    pango_font_description_set_absolute_size(font, fontSize * PANGO_SCALE);
    pango_layout_set_font_description(_layout, font);
    pango_font_description_free(font);
    PangoAttrList* attributes = pango_attr_list_new();
    // The list takes ownership of the attribute and the layout holds its own reference to the
    // list, hence the single unref below. The absolute height keeps lines equal even where a
    // fallback font is taller.
    pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(toPango(lineHeight)));
    pango_layout_set_attributes(_layout, attributes);
    pango_attr_list_unref(attributes);
    const bool wraps = format.wrapWidth > 0 && format.wrapWidth < kMaxWrapWidth;
    if (wraps) {
        // A tiny positive width could round to 0, so at least one Pango unit is kept.
        pango_layout_set_width(_layout, std::max(toPango(format.wrapWidth), 1));
        pango_layout_set_wrap(_layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_alignment(_layout, pangoAlignment(format.alignment));
    pango_layout_set_text(_layout, valid.data(), static_cast<int>(valid.size()));

    const int count = pango_layout_get_line_count(_layout);
    for (int i = 0; i < count; ++i) {
        const PangoLayoutLine* line = pango_layout_get_line_readonly(_layout, i);
        const size_t start = static_cast<size_t>(line->start_index);
        const size_t end = start + static_cast<size_t>(line->length);
        std::string piece = valid.substr(start, end - start);
        // A break Pango chose (no "\n" after the line) drops the spaces it falls on.
        if (i + 1 < count && (end >= valid.size() || valid[end] != '\n')) {
            // For a piece of spaces alone, find_last_not_of gives npos, and npos + 1 wraps to 0,
            // which erases it all.
            piece.erase(piece.find_last_not_of(' ') + 1);
        }
        _lines.push_back(std::move(piece));
    }
    PangoRectangle ink, logical;
    pango_layout_get_extents(_layout, &ink, &logical);
    const float width = wraps ? format.wrapWidth : fromPango(logical.x + logical.width);
    // The height comes from the line count, not from Pango's extents: three lines of 24 measure
    // 72. A wrapped text reports the full wrap width even if its lines are shorter.
    _size = Size(std::max(width, 0.0f), lineHeight * static_cast<float>(count));
    // Text made only of spaces has no ink, and the box then stays empty.
    if (ink.width > 0 && ink.height > 0) {
        _ink =
            Rect(fromPango(ink.x), fromPango(ink.y), fromPango(ink.width), fromPango(ink.height));
    }
}

TextLayout::~TextLayout() {
    if (_layout) {
        g_object_unref(_layout);
    }
}

void TextLayout::draw(cairo_t* cr) const {
    if (!_layout) {
        return;
    }
    // Clears any path the caller left; Pango then draws from the current point, which is why it is
    // moved to the origin. addPath skips the clearing because it adds to the caller's path.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, _layout);
}

void TextLayout::addPath(cairo_t* cr) const {
    if (_layout) {
        cairo_move_to(cr, 0, 0);
        pango_cairo_layout_path(cr, _layout);
    }
}

std::vector<uint32_t> TextLayout::visualGlyphs() const {
    std::vector<uint32_t> glyphs;
    if (!_layout) {
        return glyphs;
    }
    for (GSList* l = pango_layout_get_lines_readonly(_layout); l; l = l->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(l->data);
        for (GSList* r = line->runs; r; r = r->next) {
            const auto* run = static_cast<const PangoGlyphItem*>(r->data);
            for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
                // Glyph numbers belong to the run's font, so equal numbers from a fallback font
                // can be different shapes.
                glyphs.push_back(run->glyphs->glyphs[i].glyph);
            }
        }
    }
    return glyphs;
}

TextPlacement placeText(const Size& box, const Size& text, TextHAlignment hAlignment,
                        TextVAlignment vAlignment) {
    TextPlacement placement;
    // Text 200 wide in a box of 100 gets a squeeze of 0.5. Its width is then 100, so x is 0 for
    // each alignment.
    if (text.width > box.width && text.width > 0) {
        placement.squeeze = box.width / text.width;
    }
    const float width = text.width * placement.squeeze;
    if (hAlignment == TextHAlignment::CENTER) {
        placement.x = (box.width - width) / 2;
    } else if (hAlignment == TextHAlignment::RIGHT) {
        placement.x = box.width - width;
    }
    if (vAlignment == TextVAlignment::CENTER) {
        // Height is not squeezed, so text taller than the box starts above it: 30 in a box of 20
        // gives a top of -5.
        placement.top = (box.height - text.height) / 2;
    } else if (vAlignment == TextVAlignment::BOTTOM) {
        placement.top = box.height - text.height;
    }
    return placement;
}

}  // namespace engine

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, Pango and GLib keep their font caches and type registries for the life of the
// process: not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer matches each pattern against the names in a leak's stack, so a leak allocated
    // through these libraries is hidden too.
    return "leak:libfontconfig.so\nleak:libpango\nleak:libglib\nleak:libgobject\n"
           "leak:libharfbuzz\nleak:libcairo\n";
}
// The suppressions above are expected on every run that lays out text: no report of them at
// exit.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
