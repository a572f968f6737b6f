/*
 * Brings outside numbers into float and 64-bit range without undefined behaviour: the conversions
 * either refuse a bad value with nullopt or clamp it, and the arithmetic saturates.
 */
#include "game/core/data/outside_number.h"

namespace Galdora {

std::optional<float> OutsideNumber::toFloat(double value) {
    // Checked before the cast, since converting a double beyond the float range is undefined; 1e39
    // gives nullopt.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

float OutsideNumber::clampFloat(double value) {
    if (std::isnan(value)) {
        return 0.0f;
    }
    const double limit = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -limit, limit));
}

std::optional<double> OutsideNumber::finite(const rapidjson::Value& value) {
    if (!value.IsNumber() || !std::isfinite(value.GetDouble())) {
        return std::nullopt;
    }
    return value.GetDouble();
}

std::optional<float> OutsideNumber::finiteFloat(const rapidjson::Value& value) {
    return value.IsNumber() ? toFloat(value.GetDouble()) : std::nullopt;
}

int64_t OutsideNumber::add(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // A sum overflows only when both operands share a sign, so b alone picks the bound: max +
        // 1 gives max.
        return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return sum;
}

int64_t OutsideNumber::subtract(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        // Overflow needs operands of opposite sign, so a positive b means the result fell below
        // min.
        return b > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    }
    return difference;
}

int64_t OutsideNumber::multiply(int64_t a, int64_t b) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                                  : std::numeric_limits<int64_t>::max();
    }
    return product;
}

}  // namespace Galdora
