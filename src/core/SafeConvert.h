// Turns numbers from outside the program (save files, server entries, the command line) into
// checked integers: out-of-range values saturate, and what is not a finite number gives a fallback.
#pragma once

#include "engine/os/JsonText.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace zk {

class SafeConvert {
public:
    // The value under `key` of a JSON object; null when `object` is not one or lacks the key.
    static const Json* member(const Json& object, const char* key);
    // The member as by to_int; `fallback` when it is absent too.
    static std::int64_t member_int(const Json& object, const char* key, std::int64_t lo, std::int64_t hi,
                                   std::int64_t fallback);
    // A JSON number as an integer in lo..hi, fractions cut toward zero; any other value, or a number
    // that is not finite, gives `fallback`.
    static std::int64_t to_int(const Json& j, std::int64_t lo, std::int64_t hi, std::int64_t fallback);
    // The same for a double.
    static std::int64_t to_int(double v, std::int64_t lo, std::int64_t hi, std::int64_t fallback);
    // A finite JSON number, or nothing.
    static std::optional<double> to_double(const Json& j);
    // A finite JSON number, or text that reads wholly as one ("3", "61.5"), as a JSON number;
    // nothing for any other value. Hand-edited files write numbers as text.
    static std::optional<Json> as_number(const Json& j);
    // Decimal digits with an optional sign, saturating; any other text is 0 (the debug
    // "--give-coins=" option counts text that is not a number as 0).
    static std::int64_t int_from_text(std::string_view text);
    // The same reading, with nothing for text that is not a whole number.
    static std::optional<std::int64_t> whole_number(std::string_view text);
    // A decimal number with an optional sign and fraction ("2", "-0.5", "1e3"); any other text,
    // or one that is not finite, is 0 (the debug options count text that is not a number as 0).
    static double double_from_text(std::string_view text);
    // Comma-separated numbers, each read as by double_from_text: "1,,x,2" gives 1, 0, 0, 2.
    static std::vector<double> doubles_from_list(std::string_view text);
    // count + amount for a coin balance or a counter: saturates instead of overflowing and never
    // goes below 0.
    static std::int64_t add_count(std::int64_t count, std::int64_t amount);
};

}  // namespace zk
