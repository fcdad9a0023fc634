// Checks the values of one content record against the ranges that keep the game defined, once,
// when the record is loaded. The first value out of its range is told with its field's path.
#pragma once

#include "engine/math/Color.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace zk {

class RecordCheck {
public:
    struct Range {
        double lo;
        double hi;
    };

    // Ranges several records share.
    static constexpr Range COINS{0.0, 1'000'000'000.0};  // prices and rewards
    static constexpr Range ORDER{-1'000'000.0, 1'000'000.0};  // sort keys
    static constexpr Range CC{0.0, 100'000.0};  // engine sizes
    static constexpr Range SHARE{0.0, 1.0};

    // `why` stays empty while every value is in range.
    explicit RecordCheck(std::string& why) : _why(why) { _why.clear(); }

    // lo <= value <= hi.
    RecordCheck& within(const char* field, double value, Range range);
    // lo < value <= hi: masses, radii and the like, where 0 would divide by nothing.
    RecordCheck& above(const char* field, double value, Range range);
    RecordCheck& colour(const char* field, const Color& c);  // every channel 0..1
    RecordCheck& size_at_most(const char* field, std::size_t size, std::size_t max);
    // Whole entries of `fields.size()` values, field i of each within fields[i].
    RecordCheck& packed(const char* field, const std::vector<float>& values, std::initializer_list<Range> fields);
    // A cross-field rule, told as `rule` when it fails.
    RecordCheck& holds(const char* field, bool ok, const char* rule);

    bool ok() const { return _why.empty(); }

private:
    RecordCheck& fail(const std::string& field, const std::string& text);

    std::string& _why;
};

}  // namespace zk
