#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 and UTF-16 conversions. Text from outside (server, files, the host) may be broken, so
// the converters never fail: each maximal ill-formed UTF-8 subsequence, and each unpaired
// UTF-16 surrogate, becomes one U+FFFD. Callers that must tell broken text apart use the
// isValid checks first.

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// Code points of the text, counting each ill-formed subsequence as one.
size_t utf8CodePointCount(std::string_view text);
// The first `count` code points of the text (each ill-formed subsequence counts as one and is
// kept as it stands); never cuts inside a sequence.
std::string utf8Prefix(std::string_view text, size_t count);
// UTF-16 code units the text converts to.
size_t utf16Length(std::string_view text);
// The longest start of the text that converts to at most `units` UTF-16 code units. It never
// cuts inside a sequence: a character of two units that does not fit whole is left out.
std::string utf16Prefix(std::string_view text, size_t units);

// Well-formed: no overlong forms, no encoded surrogates, nothing above U+10FFFF, no cut sequence.
bool isValidUtf8(std::string_view text);
// Every surrogate is paired.
bool isValidUtf16(std::u16string_view text);

}  // namespace engine
