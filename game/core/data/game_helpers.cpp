/*
 * Formats texts, times and lengths for display and wraps a few file operations of the engine.
 * formatArguments checks each printf directive against its argument before printOne hands it to
 * snprintf. The day and time functions pick a localized text by key and fill in the number. The
 * string functions differ in their unit: some work on bytes, some on code points and some on
 * UTF-16 units.
 */
#include "game/core/data/game_helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "engine/base/utf.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/storage/file_utils.h"
#include "game/core/data/core_hooks.h"
#include "game/core/data/game_options.h"

namespace Galdora {

namespace {

// string_trimmer removes these characters everywhere, while trimBeginEnd removes them only at the
// two ends.
const char* const kWhiteSpace = " \t\n\v\f\r";

// snprintf with a format this file built itself from checked parts.
template <class Value>
std::string printOne(const std::string& directive, Value value) {
    // The first call only measures. The buffer then gets one more byte for the terminator that
    // snprintf writes, and the final resize drops it again.
    const int size = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (size < 0) {
        return {};
    }
    std::string out(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), directive.c_str(), value);
    out.resize(static_cast<size_t>(size));
    return out;
}

// Up to three decimal digits from format[pos].
void takeDigits(const std::string& format, size_t& pos, std::string& directive) {
    // Three digits limit width and precision to 999, which bounds the output size. In "%1234d" the
    // 4 is then taken for the conversion, and formatArguments gives the format back unchanged.
    for (int count = 0;
         count < 3 && pos < format.size() && std::isdigit(static_cast<unsigned char>(format[pos]));
         ++count) {
        directive += format[pos++];
    }
}

// strchr also finds the terminator of the set, so a zero character must be ruled out first.
bool isOneOf(char c, const char* set) {
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// In UTF-8 each byte after the first of a character has the form 10xxxxxx.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

std::string localizedDays(const char* key, double days) {
    const double whole = std::trunc(days);
    // Written as a negation so that NaN also gives "TODAY", like negative values and less than one
    // full day: 0.9 is today, 2.7 counts as 2 days. The upper limit below keeps the cast within
    // long long.
    if (!(whole >= 1)) {
        return GameHelpers::getLocalString("TODAY");
    }
    return GameHelpers::formatLocalized(GameHelpers::getLocalString(key),
                                        static_cast<long long>(std::min(whole, 1e15)));
}

}  // namespace

// Rebuilds the text directive by directive, taking the arguments from left to right. On an
// unsupported directive, a wrong argument type or a missing argument, the whole format is returned
// unchanged instead of a half-filled text. Surplus arguments are ignored. A width given as "*" is
// not supported, since it would make snprintf read an argument that is not passed.
std::string GameHelpers::formatArguments(const std::string& format,
                                         const std::vector<FormatArgument>& args) {
    std::string out;
    size_t next = 0;
    for (size_t pos = 0; pos < format.size(); ++pos) {
        if (format[pos] != '%') {
            out += format[pos];
            continue;
        }
        ++pos;
        std::string directive = "%";
        while (pos < format.size() && isOneOf(format[pos], "-+ #0")) {
            directive += format[pos++];
        }
        takeDigits(format, pos, directive);
        if (pos < format.size() && format[pos] == '.') {
            directive += format[pos++];
            takeDigits(format, pos, directive);
        }
        // The length letters are only counted, not copied. Integers are held as long long, so "%d"
        // and "%ld" are both printed as "%lld".
        int longs = 0;
        while (pos < format.size() && format[pos] == 'l' && longs < 2) {
            ++longs;
            ++pos;
        }
        // The text ended inside a directive, as in "50%".
        if (pos >= format.size()) {
            return format;
        }
        const char conversion = format[pos];
        if (conversion == '%' && directive == "%" && longs == 0) {
            out += '%';
            continue;
        }
        if (next >= args.size()) {
            return format;
        }
        const FormatArgument& arg = args[next++];
        // printf leaves '#' defined only for o x X and the floating conversions, '0' not for s.
        const std::string flags = directive.substr(1, directive.find_first_not_of("-+ #0", 1) - 1);
        if ((flags.find('#') != std::string::npos && !isOneOf(conversion, "oxXfFeEgGaA")) ||
            (flags.find('0') != std::string::npos && conversion == 's')) {
            return format;
        }
        if (isOneOf(conversion, "di") && std::holds_alternative<long long>(arg)) {
            out += printOne(directive + "ll" + conversion, std::get<long long>(arg));
        } else if (isOneOf(conversion, "uoxX") && std::holds_alternative<long long>(arg)) {
            out += printOne(directive + "ll" + conversion,
                            static_cast<unsigned long long>(std::get<long long>(arg)));
        } else if (isOneOf(conversion, "fFeEgGaA") && longs < 2 &&
                   std::holds_alternative<double>(arg)) {
            out += printOne(directive + conversion, std::get<double>(arg));
        } else if (conversion == 's' && longs == 0 && std::holds_alternative<std::string>(arg)) {
            out += printOne(directive + 's', std::get<std::string>(arg).c_str());
        } else {
            return format;
        }
    }
    return out;
}

// Loads the common sheet first and then the one of the current language: "menu" in language "en"
// tries menu.plist and menu_en.plist. Either file may be missing.
void GameHelpers::addLocalizedSpriteFrames(const char* sheet) {
    const std::string name = sheet ? sheet : "";
    auto* files = engine::FileUtils::getInstance();
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& file :
         {name + ".plist",
          name + "_" + GameOptions::getInstance()->getCurrentLanguageCode() + ".plist"}) {
        if (files->isFileExist(file)) {
            cache->addSpriteFramesWithFile(file);
        }
    }
}

const char* GameHelpers::getLocalString(const char* key) {
    return GameOptions::getInstance()->getLocalizedString(key);
}

// Appends to pieces without clearing it. "a,,b" gives three pieces with an empty one in the
// middle, but "a,b," gives two, because getline reports no piece after a final delimiter. An empty
// text adds none.
std::vector<std::string>& GameHelpers::split(const std::string& text, char delimiter,
                                             std::vector<std::string>& pieces) {
    std::istringstream stream(text);
    std::string piece;
    while (std::getline(stream, piece, delimiter)) {
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<std::string> GameHelpers::split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    split(text, delimiter, pieces);
    return pieces;
}

// Parts that are zero are left out, and each part written ends with a space, the last one too.
// 90061 seconds in detail give 1 day, 1 hour, 1 minute and 1 second; without detail, anything
// under an hour gives an empty text.
std::string GameHelpers::GetTimeFormatted(int seconds, bool detailed) {
    const int days = seconds / 86400;
    const int rest = seconds % 86400;
    std::string text;
    const auto append = [&text](const char* key, int value) {
        text += formatLocalized(getLocalString(key), value) + " ";
    };
    if (seconds >= 86400) {
        append("TIME_DAYS", days);
    }
    if (rest >= 3600) {
        append("TIME_HOURS", rest / 3600);
    }
    if (detailed) {
        if (rest % 3600 >= 60) {
            append("TIME_MINUTES", (rest % 3600) / 60);
        }
        if (rest % 60 > 0) {
            append("TIME_SECONDS", rest % 60);
        }
    }
    return text;
}

// Hours are not carried into days and may take more than two digits: 3725 gives "01:02:05" and
// 360000 gives "100:00:00".
std::string GameHelpers::GetTimeFormattedShort(int64_t seconds) {
    const auto low = static_cast<int32_t>(seconds);
    char text[40];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", low / 3600, (low % 3600) / 60, low % 60);
    return text;
}

// Takes a point in time and compares it with the game's clock, whereas getFutureDaysString takes a
// duration. A time still to come gives "TODAY".
std::string GameHelpers::getPassedDaysString(int64_t time) {
    const double now = static_cast<double>(CoreHooks::get().nowTime());
    return localizedDays("PASSED_DAYS", (now - static_cast<double>(time)) / 86400.0);
}

std::string GameHelpers::getFutureDaysString(int64_t seconds) {
    return localizedDays("FUTURE_DAYS", static_cast<double>(seconds) / 86400.0);
}

// Works byte by byte, so a UTF-8 character of two bytes becomes two escapes. A space becomes
// "%20", not "+".
std::string GameHelpers::url_encode(const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && byte < 0x80) {
            out += c;
        } else if (c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

void GameHelpers::string_trimmer(std::string& text) {
    removeCharsFromString(text, kWhiteSpace);
}

std::string GameHelpers::trimBeginEnd(const std::string& text) {
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

std::string GameHelpers::reverse(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

void GameHelpers::replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so the loop below would not end.
    if (from.empty()) {
        return;
    }
    // The search resumes behind the inserted text, so replacing "a" with "aa" ends as well.
    for (size_t pos = text.find(from); pos != std::string::npos;
         pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

void GameHelpers::removeCharsFromString(std::string& text, const char* chars) {
    const std::string removed(chars);
    std::erase_if(text, [&removed](char c) { return removed.find(c) != std::string::npos; });
}

// Counts code points up to the first zero byte. A character outside the basic plane counts as 1
// here but as 2 in getStringLength, which counts UTF-16 units.
int GameHelpers::utf8StringSize(const std::string& text) {
    int count = 0;
    for (const char c : text) {
        if (c == '\0') {
            break;
        }
        count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return count;
}

int GameHelpers::getStringLength(const std::string& text) {
    return static_cast<int>(engine::utf16Length(text));
}

// Trims plain spaces at both ends and measures in UTF-16 units. The check only shows a message and
// the text is still returned, so the caller must judge the length itself. Invalid UTF-8 comes back
// as it is, without a message.
std::string GameHelpers::getStringByNumber(const std::string& text, int min, int max, bool truncate,
                                           bool check) {
    if (!engine::isValidUtf8(text)) {
        return text;
    }
    std::u16string units = engine::utf8ToUtf16(text);
    const size_t first = units.find_first_not_of(u' ');
    units = first == std::u16string::npos
                ? std::u16string()
                : units.substr(first, units.find_last_not_of(u' ') - first + 1);
    const auto length = static_cast<long long>(units.size());
    if (check) {
        // Emptiness is tested first, so an empty text gets its own message even when min is 0. The
        // length is the one before any cut.
        const char* message = length == 0    ? "EMPTY_STRING"
                              : length < min ? "LENGTH_MIN_STRING"
                              : length > max ? "LENGTH_MAX_STRING"
                                             : nullptr;
        if (message) {
            CoreHooks::get().showError(getLocalString(message));
        }
    }
    if (truncate && length > max) {
        units.resize(static_cast<size_t>(std::max(max, 0)));
    }
    // A cut inside a surrogate pair cannot be converted back.
    return engine::isValidUtf16(units) ? engine::utf16ToUtf8(units) : text;
}

std::string GameHelpers::getMoneyString(double value) {
    return printOne("%.2f", value);
}

bool GameHelpers::fileExist(const std::string& path) {
    return engine::FileUtils::getInstance()->isFileExist(path);
}

bool GameHelpers::writeToFileInPath(const std::string& path, std::string_view text) {
    return engine::FileUtils::getInstance()->writeStringToFile(text, path);
}

// Returns 0 for success and -1 for failure, as the C function remove does on common platforms.
int GameHelpers::removeFile(const std::string& path) {
    return engine::FileUtils::getInstance()->removeFile(path) ? 0 : -1;
}

}  // namespace Galdora
