#pragma once

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

namespace Galdora {

// The one way numbers from outside (replies, the online peer, stored files, the server
// configuration) reach arithmetic. Integers are read as 64-bit and narrowed with a range,
// either refused (nullopt, for fields whose record must then stay whole) or saturated (for
// fields where the nearest bound is the sensible value); doubles become integers or floats only
// when finite and in range; sums and products of outside values saturate at the 64-bit bounds.
class OutsideNumber {
  public:
    // value truncated toward zero, when it is finite and the result fits Integer.
    template <std::integral Integer>
    static std::optional<Integer> fromDouble(double value);
    // value truncated toward zero and clamped to [low, high]; NaN reads as low.
    template <std::integral Integer>
    static Integer clampDouble(double value, Integer low = std::numeric_limits<Integer>::min(),
                               Integer high = std::numeric_limits<Integer>::max());
    // value when it fits Integer.
    template <std::integral Integer>
    static std::optional<Integer> narrow(int64_t value);
    // value clamped to [low, high].
    template <std::integral Integer>
    static Integer clamp(int64_t value, Integer low = std::numeric_limits<Integer>::min(),
                         Integer high = std::numeric_limits<Integer>::max());
    // value as a float when it is finite and within the float range.
    static std::optional<float> toFloat(double value);
    // value clamped to the finite float range; NaN reads as 0.
    static float clampFloat(double value);

    // A JSON number's integer value (a fraction truncated toward zero) when it fits Integer;
    // nullopt for another type, a non-finite number or one beyond Integer's range.
    template <std::integral Integer = int64_t>
    static std::optional<Integer> integer(const rapidjson::Value& value);
    // A JSON number truncated toward zero and clamped to [low, high]; nullopt for another type.
    template <std::integral Integer>
    static std::optional<Integer> clamped(const rapidjson::Value& value,
                                          Integer low = std::numeric_limits<Integer>::min(),
                                          Integer high = std::numeric_limits<Integer>::max());
    // A JSON number as a double when it is finite; nullopt for another type or an infinity.
    static std::optional<double> finite(const rapidjson::Value& value);
    // A JSON number as a float when it is within the float range; nullopt for another type or
    // a number beyond it.
    static std::optional<float> finiteFloat(const rapidjson::Value& value);

    // Saturating 64-bit arithmetic for values that came from outside.
    static int64_t add(int64_t a, int64_t b);
    static int64_t subtract(int64_t a, int64_t b);
    static int64_t multiply(int64_t a, int64_t b);
};

template <std::integral Integer>
std::optional<Integer> OutsideNumber::fromDouble(double value) {
    const double truncated = std::trunc(value);
    // min() is zero or minus a power of two, and max() + 1 a power of two: both are exact.
    const double low = static_cast<double>(std::numeric_limits<Integer>::min());
    const double end = static_cast<double>(std::numeric_limits<Integer>::max() / 2 + 1) * 2.0;
    if (!(truncated >= low && truncated < end)) {
        return std::nullopt;
    }
    return static_cast<Integer>(truncated);
}

template <std::integral Integer>
Integer OutsideNumber::clampDouble(double value, Integer low, Integer high) {
    if (std::isnan(value)) {
        return low;
    }
    if (const auto exact = fromDouble<Integer>(value)) {
        return std::clamp(*exact, low, high);
    }
    return value < 0 ? low : high;
}

template <std::integral Integer>
std::optional<Integer> OutsideNumber::narrow(int64_t value) {
    if (!std::in_range<Integer>(value)) {
        return std::nullopt;
    }
    return static_cast<Integer>(value);
}

template <std::integral Integer>
Integer OutsideNumber::clamp(int64_t value, Integer low, Integer high) {
    if (std::cmp_less(value, low)) {
        return low;
    }
    if (std::cmp_greater(value, high)) {
        return high;
    }
    return static_cast<Integer>(value);
}

template <std::integral Integer>
std::optional<Integer> OutsideNumber::integer(const rapidjson::Value& value) {
    if (!value.IsNumber() || (value.IsUint64() && !value.IsInt64())) {
        return std::nullopt;
    }
    if (value.IsInt64()) {
        return narrow<Integer>(value.GetInt64());
    }
    return fromDouble<Integer>(value.GetDouble());
}

template <std::integral Integer>
std::optional<Integer> OutsideNumber::clamped(const rapidjson::Value& value, Integer low,
                                              Integer high) {
    if (!value.IsNumber()) {
        return std::nullopt;
    }
    if (value.IsInt64()) {
        return clamp<Integer>(value.GetInt64(), low, high);
    }
    if (value.IsUint64()) {  // above the 64-bit signed range
        return high;
    }
    return clampDouble<Integer>(value.GetDouble(), low, high);
}

}  // namespace Galdora
