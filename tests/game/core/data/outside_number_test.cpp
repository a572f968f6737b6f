/*
 * Pins down how wide or fractional numbers are brought into narrower types: the call either gives
 * an empty optional when the value does not fit, or moves it to the nearest bound. In the first
 * two tests one input row carries the expected result of several conversions, so refusing and
 * clamping can be compared on the same number. The JSON rows pass through
 * ParserHelper::parseDocument first, while the other tests hand doubles and integers directly to
 * OutsideNumber. The last test covers integer sums, differences and products that stop at the
 * int64 bounds instead of wrapping.
 */
#include "game/core/data/outside_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/core/data/parser_helper.h"

namespace {

using Galdora::OutsideNumber;
using Galdora::ParserHelper;

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// One JSON text per row, read every way a reader may take it.
struct JsonCase {
    const char* json;
    // An empty optional here and in the fields below is an expected refusal, not a skipped check:
    // a row is compared with all five reads.
    std::optional<int64_t> integer;
    std::optional<int> refusedInt;  // narrow to int
    std::optional<int> saturated;   // clamped to int
    std::optional<int> percent;     // clamped to [0, 100]
    std::optional<double> finite;
};

TEST(OutsideNumberTest, JsonNumbersAreReadWithinTheirRangeOrRefused) {
    const double big = 9.2233720368547758e18;  // 2^63, just beyond int64
    // The rows sit on both sides of a bound. 2147483647 is still an int and 2147483648 is not, so
    // the narrow read refuses it while the clamped one gives kIntMax. 2^63-1 is read exactly as an
    // integer, but a double cannot hold it and rounds to 2^63, hence big in its last column. 2e308
    // is beyond the largest double: the text must still parse and clamp by its sign, and only the
    // finite read refuses it.
    const std::vector<JsonCase> cases = {
        {"7", 7, 7, 7, 7, 7.0},
        {"-7.9", -7, -7, -7, 0, -7.9},
        {"2147483647", kIntMax, kIntMax, kIntMax, 100, 2147483647.0},
        {"2147483648", 2147483648LL, std::nullopt, kIntMax, 100, 2147483648.0},
        {"-2147483649", -2147483649LL, std::nullopt, kIntMin, 0, -2147483649.0},
        {"9223372036854775807", kInt64Max, std::nullopt, kIntMax, 100, big},
        {"-9223372036854775808", kInt64Min, std::nullopt, kIntMin, 0, -big},
        {"18446744073709551615", std::nullopt, std::nullopt, kIntMax, 100, 1.8446744073709552e19},
        {"9223372036854775808.0", std::nullopt, std::nullopt, kIntMax, 100, big},
        {"1e300", std::nullopt, std::nullopt, kIntMax, 100, 1e300},
        {"-1e300", std::nullopt, std::nullopt, kIntMin, 0, -1e300},
        {"2e308", std::nullopt, std::nullopt, kIntMax, 100, std::nullopt},
        {"-2e308", std::nullopt, std::nullopt, kIntMin, 0, std::nullopt},
        {"\"5\"", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"[1]", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        rapidjson::Document document;
        // The assertion ends the test at the first text that fails to parse, because the document
        // would hold nothing to compare.
        ASSERT_TRUE(ParserHelper::parseDocument(c.json, document)) << c.json;
        EXPECT_EQ(OutsideNumber::integer(document), c.integer) << c.json;
        EXPECT_EQ(OutsideNumber::integer<int>(document), c.refusedInt) << c.json;
        EXPECT_EQ(OutsideNumber::clamped<int>(document), c.saturated) << c.json;
        EXPECT_EQ(OutsideNumber::clamped<int>(document, 0, 100), c.percent) << c.json;
        EXPECT_EQ(OutsideNumber::finite(document), c.finite) << c.json;
    }
}

// The fraction is cut toward zero before the range is judged. So 2147483647.9 still becomes
// kIntMax, -2147483648.5 becomes kIntMin, 255.5 fits a byte as 255, and -0.5 becomes 0 even for an
// unsigned type.
TEST(OutsideNumberTest, DoublesBecomeIntegersAndFloatsOnlyWhenTheyFit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        std::optional<int> asInt;
        // Clamping has no way to refuse, so NaN needs a fixed result: the lower bound for int, but
        // 0 for float.
        int clampedInt;
        std::optional<int64_t> asInt64;
        std::optional<uint8_t> asByte;
        // Lost precision is no reason to refuse, only a magnitude beyond the float range is:
        // 2147483647.9 rounds to 2147483648.0f and is accepted, 1e300 is not.
        std::optional<float> asFloat;
        float clampedFloat;
    } cases[] = {
        {2.9, 2, 2, 2, 2, 2.9f, 2.9f},
        {-2.9, -2, -2, -2, std::nullopt, -2.9f, -2.9f},
        {-0.5, 0, 0, 0, 0, -0.5f, -0.5f},
        {255.5, 255, 255, 255, 255, 255.5f, 255.5f},
        {256.0, 256, 256, 256, std::nullopt, 256.0f, 256.0f},
        {2147483647.9, kIntMax, kIntMax, kIntMax, std::nullopt, 2147483648.0f, 2147483648.0f},
        {2147483648.0, std::nullopt, kIntMax, 2147483648LL, std::nullopt, 2147483648.0f,
         2147483648.0f},
        {-2147483648.5, kIntMin, kIntMin, kIntMin, std::nullopt, -2147483648.0f, -2147483648.0f},
        {9.2233720368547758e18, std::nullopt, kIntMax, std::nullopt, std::nullopt, 9.223372e18f,
         9.223372e18f},
        {1e300, std::nullopt, kIntMax, std::nullopt, std::nullopt, std::nullopt,
         std::numeric_limits<float>::max()},
        {-1e300, std::nullopt, kIntMin, std::nullopt, std::nullopt, std::nullopt,
         -std::numeric_limits<float>::max()},
        {inf, std::nullopt, kIntMax, std::nullopt, std::nullopt, std::nullopt,
         std::numeric_limits<float>::max()},
        {nan, std::nullopt, kIntMin, std::nullopt, std::nullopt, std::nullopt, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutsideNumber::fromDouble<int>(c.value), c.asInt) << c.value;
        EXPECT_EQ(OutsideNumber::clampDouble<int>(c.value), c.clampedInt) << c.value;
        EXPECT_EQ(OutsideNumber::fromDouble<int64_t>(c.value), c.asInt64) << c.value;
        EXPECT_EQ(OutsideNumber::fromDouble<uint8_t>(c.value), c.asByte) << c.value;
        EXPECT_EQ(OutsideNumber::toFloat(c.value), c.asFloat) << c.value;
        EXPECT_EQ(OutsideNumber::clampFloat(c.value), c.clampedFloat) << c.value;
    }
    // Bounds given by the caller replace those of the type, so 1e300 stops at 90 rather than at
    // kIntMax.
    EXPECT_EQ(OutsideNumber::clampDouble<int>(1e300, 0, 90), 90);
    EXPECT_EQ(OutsideNumber::clampDouble<int>(-50.0, 0, 90), 0);
}

TEST(OutsideNumberTest, NarrowingRefusesOrSaturatesAtTheBounds) {
    EXPECT_EQ(OutsideNumber::narrow<int>(kIntMax), kIntMax);
    // Widening to int64_t comes before the addition, since kIntMax + 1 computed in int would
    // overflow, which is undefined.
    EXPECT_EQ(OutsideNumber::narrow<int>(int64_t{kIntMax} + 1), std::nullopt);
    EXPECT_EQ(OutsideNumber::narrow<int>(int64_t{kIntMin} - 1), std::nullopt);
    // A plain cast would turn -1 into the largest unsigned value. It has to be refused here, and
    // clamped to 0 in the last check of this test.
    EXPECT_EQ(OutsideNumber::narrow<unsigned>(-1), std::nullopt);
    EXPECT_EQ(OutsideNumber::clamp<int>(kInt64Max), kIntMax);
    EXPECT_EQ(OutsideNumber::clamp<int>(kInt64Min), kIntMin);
    EXPECT_EQ(OutsideNumber::clamp<int>(-50, 0, 90), 0);
    EXPECT_EQ(OutsideNumber::clamp<int>(2000000000, 0, 90), 90);
    EXPECT_EQ(OutsideNumber::clamp<unsigned>(-1), 0u);
}

TEST(OutsideNumberTest, SumsAndProductsSaturateAtTheBounds) {
    const struct {
        int64_t a, b, sum, difference, product;
    } cases[] = {
        {2000000000, 2000000000, 4000000000, 0, 4000000000000000000},
        {kInt64Max, 1, kInt64Max, kInt64Max - 1, kInt64Max},
        {kInt64Min, -1, kInt64Min, kInt64Min + 1, kInt64Max},
        {kInt64Min, 1, kInt64Min + 1, kInt64Min, kInt64Min},
        {kInt64Max, -2, kInt64Max - 2, kInt64Max, kInt64Min},
        {-3, kInt64Max, kInt64Max - 3, kInt64Min, kInt64Min},
        {0, kInt64Min, kInt64Min, kInt64Max, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OutsideNumber::add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(OutsideNumber::subtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(OutsideNumber::multiply(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

}  // namespace
