/*
 * Converts between UTF-8 and UTF-16 and counts, cuts and checks such text. Reading UTF-8 goes
 * through decodeUtf8, which gives a code point, a byte length and a validity flag for one
 * position. forEachCodePoint loops over it for whole texts, while the two prefix functions step
 * through positions themselves because they need the byte offset to cut at. Each step consumes at
 * least one byte, so the loops end on any input.
 */
#include "engine/base/utf.h"

#include <cstdint>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
    char32_t codePoint;
    size_t length;  // bytes consumed, at least one
    bool valid;
};

// Decodes the sequence at `pos`. An ill-formed sequence consumes its lead byte and the
// continuation bytes that were still acceptable, so decoding resumes at the first bad byte.
Decoded decodeUtf8(std::string_view text, size_t pos) {
    // `pos` must lie inside the text, as the lead byte is read without a bounds check. The cast is
    // needed because char may be signed, which would make bytes from 0x80 up negative.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    size_t continuations = 0;
    uint8_t low = 0x80;  // range of the first continuation byte
    uint8_t high = 0xBF;
    char32_t codePoint = 0;
    // 0xC0 and 0xC1 are left out: they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0;  // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F;  // no surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) {
            // A smaller second byte would encode a value below U+10000, which fits in three bytes.
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        // Stray continuation bytes, 0xC0, 0xC1 and values from 0xF5 up cannot begin a sequence.
        return {kReplacement, 1, false};
    }
    for (size_t k = 1; k <= continuations; ++k) {
        // k equals the bytes accepted so far, lead included. E2 82 at the end of the text stops at
        // k = 2, so both bytes become one replacement.
        if (pos + k >= text.size()) {
            return {kReplacement, k, false};
        }
        const uint8_t next = byte(pos + k);
        if (next < low || next > high) {
            return {kReplacement, k, false};
        }
        // Each continuation adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
        // The narrowed range applies to the first continuation byte only.
        low = 0x80;
        high = 0xBF;
    }
    return {codePoint, continuations + 1, true};
}

// Picks the shortest form by value. Surrogates are not rejected here, so the caller has to replace
// unpaired ones first.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Calls visit(codePoint) for each code point of the UTF-8 text; returns whether it was valid.
template <class Visit>
bool forEachCodePoint(std::string_view text, Visit&& visit) {
    bool valid = true;
    for (size_t pos = 0; pos < text.size();) {
        Decoded d = decodeUtf8(text, pos);
        // A bad sequence clears the flag for good, but the visit goes on to the end of the text.
        valid = valid && d.valid;
        visit(d.codePoint);
        pos += d.length;
    }
    return valid;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // The byte count is always enough: up to three bytes give one unit, and four bytes give two.
    out.reserve(text.size());
    forEachCodePoint(text, [&](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // U+1F600 leaves 0xF600; its upper bits give 0xD83D and its low ten bits 0xDE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        }
    });
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        // The bounds test comes before the look at the next unit, so a high surrogate at the end
        // falls through to the replacement.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            char32_t cp = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

size_t utf8CodePointCount(std::string_view text) {
    size_t count = 0;
    forEachCodePoint(text, [&](char32_t) { ++count; });
    return count;
}

std::string utf8Prefix(std::string_view text, size_t count) {
    size_t pos = 0;
    for (size_t taken = 0; taken < count && pos < text.size(); ++taken) {
        pos += decodeUtf8(text, pos).length;
    }
    return std::string(text.substr(0, pos));
}

size_t utf16Length(std::string_view text) {
    size_t units = 0;
    forEachCodePoint(text, [&](char32_t cp) { units += cp < 0x10000 ? 1 : 2; });
    return units;
}

std::string utf16Prefix(std::string_view text, size_t units) {
    size_t pos = 0;
    size_t taken = 0;
    while (pos < text.size()) {
        const Decoded d = decodeUtf8(text, pos);
        const size_t width = d.valid && d.codePoint >= 0x10000 ? 2 : 1;
        // With `units` = 2, "a" followed by U+1F600 keeps only "a", since 1 + 2 exceeds 2.
        if (taken + width > units) {
            break;
        }
        taken += width;
        pos += d.length;
    }
    return std::string(text.substr(0, pos));
}

bool isValidUtf8(std::string_view text) {
    return forEachCodePoint(text, [](char32_t) {});
}

bool isValidUtf16(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
