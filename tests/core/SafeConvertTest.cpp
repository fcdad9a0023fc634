/*
 * Checks the conversions that turn JSON values, command-line text and running counts into numbers.
 * Most tests walk a table of inputs and expected results, so a new edge case is a new row.
 * Integers out of range stop at the nearest limit, while input that is no number gives a fallback,
 * an empty optional or zero, depending on the function.
 */
#include "core/SafeConvert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace zk {
namespace {

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

TEST(SafeConvert, JsonNumbersSaturateIntoTheRange) {
    struct Case {
        Json value;
        std::int64_t lo, hi, expected;
    };
    // Fractions are cut toward zero, so -2.99 gives -2, not -3. 9.3e18 lies above MAX (about
    // 9.22e18) and has to be clamped before any cast. Infinity takes the fallback although 1e300
    // saturates. Each row expecting -1 has a range starting at 0, so clamping cannot produce that
    // result.
    const Case cases[] = {
        {Json(7), 0, 20, 7},
        {Json(99), 0, 20, 20},
        {Json(-3), 0, 20, 0},
        {Json(2.99), 0, 20, 2},
        {Json(-2.99), MIN, MAX, -2},
        {Json(1e300), 0, MAX, MAX},
        {Json(-1e300), MIN, MAX, MIN},
        {Json(9.3e18), MIN, MAX, MAX},
        {Json(std::numeric_limits<std::uint64_t>::max()), 0, MAX, MAX},
        {Json(std::nan("")), 0, 20, -1},
        {Json(std::numeric_limits<double>::infinity()), 0, 20, -1},
        {Json("12"), 0, 20, -1},
        {Json(true), 0, 20, -1},
        {Json(), 0, 20, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeConvert::to_int(c.value, c.lo, c.hi, -1), c.expected) << c.value.dump();
    }
    EXPECT_FALSE(SafeConvert::to_double(Json(std::nan(""))).has_value());
    EXPECT_FALSE(SafeConvert::to_double(Json("1.5")).has_value());
    EXPECT_EQ(SafeConvert::to_double(Json(3)), 3.0);
}

TEST(SafeConvert, NumbersWrittenAsTextReadAsNumbers) {
    struct Case {
        Json value;
        std::optional<double> expected;
    };
    // Spaces around the number are accepted here, unlike in int_from_text. The text "5" with its
    // quotes inside the string stays text, and 1e999 is too large for a double, so it reads as
    // nothing.
    const Case cases[] = {
        {Json("3"), 3.0},          {Json("61.5"), 61.5},  {Json("-2e3"), -2000.0}, {Json(" 5 "), 5.0},
        {Json(7), 7.0},            {Json("1e999"), {}},   {Json("abc"), {}},      {Json("3 laps"), {}},
        {Json("\"5\""), {}},       {Json(""), {}},        {Json(true), {}},       {Json("true"), {}},
        {Json(std::nan("")), {}},  {Json::array({1}), {}}, {Json(), {}},
    };
    for (const Case& c : cases) {
        const std::optional<Json> number = SafeConvert::as_number(c.value);
        // Has to be an ASSERT: the dereference of c.expected below is valid only when both sides
        // agree that a value exists.
        ASSERT_EQ(number.has_value(), c.expected.has_value()) << c.value.dump();
        if (number) {
            EXPECT_EQ(number->get<double>(), *c.expected) << c.value.dump();
        }
    }
}

TEST(SafeConvert, CommandLineTextSaturatesAndNonNumbersAreZero) {
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // The whole text must be an integer: "12abc" gives 0, not 12. 9223372036854775808 is MAX + 1
    // and saturates, while MIN itself still fits.
    const Case cases[] = {
        {"500", 500},
        {"+12", 12},
        {"-40", -40},
        {"9223372036854775807", MAX},
        {"9223372036854775808", MAX},
        {"99999999999999999999999", MAX},
        {"-9223372036854775808", MIN},
        {"-99999999999999999999999", MIN},
        {"", 0},
        {"-", 0},
        {"abc", 0},
        {"12abc", 0},
        {" 12", 0},
        {"1e3", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeConvert::int_from_text(c.text), c.expected) << c.text;
}

TEST(SafeConvert, CommandLineDecimalsReadWhollyOrAreZero) {
    struct Case {
        const char* text;
        double expected;
    };
    // Overflow gives zero here instead of saturating, and so do inf and nan.
    const Case cases[] = {
        {"2", 2.0},     {"-0.5", -0.5},  {"+1.25", 1.25}, {"1e3", 1000.0}, {".5", 0.5},
        {"", 0.0},      {"abc", 0.0},    {"2s", 0.0},     {" 2", 0.0},     {"inf", 0.0},
        {"nan", 0.0},   {"1e999", 0.0},  {"--3", 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeConvert::double_from_text(c.text), c.expected) << c.text;
    // An empty or unreadable entry becomes 0.0 and keeps its place, so later values do not shift.
    EXPECT_EQ(SafeConvert::doubles_from_list("1,,x,2.5"), (std::vector<double>{1.0, 0.0, 0.0, 2.5}));
    EXPECT_EQ(SafeConvert::doubles_from_list("0.5"), (std::vector<double>{0.5}));
    EXPECT_EQ(SafeConvert::doubles_from_list("3,"), (std::vector<double>{3.0, 0.0}));
    EXPECT_TRUE(SafeConvert::doubles_from_list("").empty());
}

TEST(SafeConvert, CountsSaturateAndStayAtOrAboveZero) {
    EXPECT_EQ(SafeConvert::add_count(5, 7), 12);
    EXPECT_EQ(SafeConvert::add_count(MAX - 1, 5), MAX);
    EXPECT_EQ(SafeConvert::add_count(5, -9), 0);
    EXPECT_EQ(SafeConvert::add_count(0, MIN), 0);
    // The plain sum is -1, which is raised to 0.
    EXPECT_EQ(SafeConvert::add_count(MAX, MIN), 0);
}

TEST(SafeConvert, MembersOnlyOfObjects) {
    const Json object = {{"n", 4}};
    EXPECT_EQ(SafeConvert::member_int(object, "n", 0, 10, -1), 4);
    EXPECT_EQ(SafeConvert::member_int(object, "m", 0, 10, -1), -1);
    EXPECT_EQ(SafeConvert::member(Json::array({1}), "n"), nullptr);
}

}  // namespace
}  // namespace zk
