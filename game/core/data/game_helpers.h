#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Galdora {

// String, time, file and sprite-sheet helpers used all over the game. No state.
class GameHelpers {
  public:
    // One argument of formatLocalized.
    using FormatArgument = std::variant<long long, double, std::string>;

    // Fills a printf-style format that comes from outside (a localized string) with typed
    // arguments. Every conversion is checked against its argument: d i u o x X take an
    // integer, f F e E g G a A a floating number, s a text; "%%" is a percent sign; flags,
    // a width and a precision of up to three digits and the l / ll length modifiers are
    // allowed. Any other conversion, '*', a positional argument, or more conversions than
    // arguments is a mismatch, and the format text itself is returned without substitution.
    // Arguments left over are ignored, as printf ignores them.
    template <class... Args>
    static std::string formatLocalized(const std::string& format, const Args&... args) {
        return formatArguments(format, {toFormatArgument(args)...});
    }
    static std::string formatArguments(const std::string& format,
                                       const std::vector<FormatArgument>& args);

    // Loads "<sheet>.plist" into the sprite-frame cache when it exists, then
    // "<sheet>_<language code>.plist" when it exists; frames of the second replace those of the
    // first.
    static void addLocalizedSpriteFrames(const char* sheet);
    // GameOptions::getLocalizedString.
    static const char* getLocalString(const char* key);

    // Pieces of text cut at every delimiter, as a line reader cuts: "a,,b," gives "a", "", "b";
    // an empty text gives nothing. The first form appends to pieces and returns it.
    static std::vector<std::string>& split(const std::string& text, char delimiter,
                                           std::vector<std::string>& pieces);
    static std::vector<std::string> split(const std::string& text, char delimiter);

    // Days, hours and (when detailed) minutes and seconds from the localized "TIME_DAYS",
    // "TIME_HOURS", "TIME_MINUTES", "TIME_SECONDS", each followed by a space.
    static std::string GetTimeFormatted(int seconds, bool detailed);
    // "hh:mm:ss" of the low 32 bits; hours are not reduced to days.
    static std::string GetTimeFormattedShort(int64_t seconds);
    // Whole days since time on the server clock: "TODAY" below one, else "PASSED_DAYS".
    static std::string getPassedDaysString(int64_t time);
    // Whole days in seconds: "TODAY" below one, else "FUTURE_DAYS".
    static std::string getFutureDaysString(int64_t seconds);

    // Percent-encodes every byte but ASCII letters, digits and - . _ ~ (lower-case hex).
    static std::string url_encode(const std::string& text);
    // Removes every space, tab, line feed, vertical tab, form feed and carriage return.
    static void string_trimmer(std::string& text);
    static std::string trimBeginEnd(const std::string& text);
    static std::string reverse(const std::string& text);
    // Replaces every occurrence, searching on after each inserted text; nothing for empty from.
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);
    static void removeCharsFromString(std::string& text, const char* chars);

    // Code points of UTF-8 text up to its first zero byte (bytes that are not continuations).
    static int utf8StringSize(const std::string& text);
    // UTF-16 code units; each malformed sequence counts as one unit.
    static int getStringLength(const std::string& text);

    // Trims spaces at both ends; with check, shows one of "EMPTY_STRING",
    // "LENGTH_MIN_STRING", "LENGTH_MAX_STRING" as an error; with truncate, keeps the first max
    // UTF-16 units. Malformed text is returned as it was passed.
    static std::string getStringByNumber(const std::string& text, int min, int max, bool truncate,
                                         bool check);
    // "%.2f".
    static std::string getMoneyString(double value);

    static bool fileExist(const std::string& path);
    // Replaces the file's contents atomically; false when the write failed.
    static bool writeToFileInPath(const std::string& path, std::string_view text);
    // 0 when the file was deleted, -1 otherwise.
    static int removeFile(const std::string& path);

  private:
    template <class T>
    static FormatArgument toFormatArgument(const T& value) {
        if constexpr (std::is_integral_v<T>) {
            return static_cast<long long>(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(value);
        } else {
            return std::string(value);
        }
    }
};

}  // namespace Galdora
