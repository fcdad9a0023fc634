/*
 * Narrows numbers that arrive as JSON, text or doubles to values the game can hold. The JSON path
 * runs from member through member_int to the JSON to_int, which hands fractions on to the double
 * one; whole_number and double_from_text read plain text, and int_from_text and doubles_from_list
 * build on them. No state is shared, so the calls can come in any order. An integer beyond its
 * range ends at the limit, while a value of the wrong kind ends in a fallback, an empty optional
 * or 0.
 */
#include "core/SafeConvert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace zk {
namespace {

constexpr std::int64_t INT_MAX64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t INT_MIN64 = std::numeric_limits<std::int64_t>::min();

}  // namespace

const Json* SafeConvert::member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    // The pointer leads into `object` itself, so it holds only while that object lives and is
    // unchanged.
    return it == object.end() ? nullptr : &*it;
}

std::int64_t SafeConvert::member_int(const Json& object, const char* key, std::int64_t lo, std::int64_t hi,
                                     std::int64_t fallback) {
    const Json* v = member(object, key);
    return v ? to_int(*v, lo, hi, fallback) : fallback;
}

std::int64_t SafeConvert::to_int(double v, std::int64_t lo, std::int64_t hi, std::int64_t fallback) {
    if (!std::isfinite(v)) return fallback;
    // Compared as doubles first: casting a double beyond the target range is undefined.
    if (v <= static_cast<double>(lo)) return lo;
    // The largest 64-bit integer rounds up to 2^63 as a double, so equality must count as out of
    // range too.
    if (v >= static_cast<double>(hi)) return hi;
    return static_cast<std::int64_t>(v);
}

std::int64_t SafeConvert::to_int(const Json& j, std::int64_t lo, std::int64_t hi, std::int64_t fallback) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // Cut before the cast: 2^64 - 1 would otherwise turn into -1 and come out as lo.
        const std::int64_t v = u > static_cast<std::uint64_t>(INT_MAX64) ? INT_MAX64 : static_cast<std::int64_t>(u);
        return v < lo ? lo : (v > hi ? hi : v);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        return v < lo ? lo : (v > hi ? hi : v);
    }
    if (j.is_number_float()) return to_int(j.get<double>(), lo, hi, fallback);
    return fallback;
}

std::optional<double> SafeConvert::to_double(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<Json> SafeConvert::as_number(const Json& j) {
    if (!j.is_string()) return to_double(j) ? std::optional<Json>(j) : std::nullopt;
    Json number;
    std::string error;
    // Text can be valid JSON without being a number, such as true, so the parsed value is checked
    // again.
    if (!JsonText::parse(j.get_ref<const std::string&>(), number, error) || !to_double(number)) return std::nullopt;
    return number;
}

std::int64_t SafeConvert::int_from_text(std::string_view text) { return whole_number(text).value_or(0); }

std::optional<std::int64_t> SafeConvert::whole_number(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Built toward the sign's side so that the most negative value fits too.
        if (negative) {
            // With value at -922337203685477580, a digit 8 still fits exactly and a 9 saturates.
            // Further digits keep the limit, and a later non-digit still rejects the text.
            value = value < (INT_MIN64 + digit) / 10 ? INT_MIN64 : value * 10 - digit;
        } else {
            value = value > (INT_MAX64 - digit) / 10 ? INT_MAX64 : value * 10 + digit;
        }
    }
    return value;
}

double SafeConvert::double_from_text(std::string_view text) {
    // from_chars takes a leading minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // The stop check rejects trailing text as in "3px"; the finite check rejects "inf" and "nan",
    // which from_chars reads.
    return error == std::errc() && stop == end && std::isfinite(value) ? value : 0.0;
}

std::vector<double> SafeConvert::doubles_from_list(std::string_view text) {
    std::vector<double> values;
    if (text.empty()) return values;
    for (;;) {
        const std::size_t comma = text.find(',');
        // Without a comma the substr takes the whole rest. A trailing comma leaves an empty last
        // entry: "1," gives 1, 0.
        values.push_back(double_from_text(text.substr(0, comma)));
        if (comma == std::string_view::npos) return values;
        text.remove_prefix(comma + 1);
    }
}

std::int64_t SafeConvert::add_count(std::int64_t count, std::int64_t amount) {
    // Tested by subtraction before adding, because signed overflow is undefined. In range, 5 plus
    // -8 is raised from -3 to 0.
    if (amount > 0 && count > INT_MAX64 - amount) return INT_MAX64;
    if (amount < 0 && count < INT_MIN64 - amount) return 0;
    return std::max<std::int64_t>(0, count + amount);
}

}  // namespace zk
