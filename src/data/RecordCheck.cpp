/*
 * Range tests that chain on one object and share the caller's reason string. The first failing
 * test writes its reason there; later tests find ok() false and pass through, so call order
 * decides which fault is told.
 */
#include "data/RecordCheck.h"

#include "core/Log.h"

namespace zk {

// Overwrites any earlier reason, so each test looks at ok() before calling this.
RecordCheck& RecordCheck::fail(const std::string& field, const std::string& text) {
    _why = field + ": " + text;
    return *this;
}

RecordCheck& RecordCheck::within(const char* field, double value, Range range) {
    // NaN fails both comparisons and is therefore refused.
    if (!ok() || (value >= range.lo && value <= range.hi)) return *this;
    return fail(field, Log::fmt("%g is outside %g to %g", value, range.lo, range.hi));
}

RecordCheck& RecordCheck::above(const char* field, double value, Range range) {
    if (!ok() || (value > range.lo && value <= range.hi)) return *this;
    return fail(field, Log::fmt("%g is not above %g and at most %g", value, range.lo, range.hi));
}

RecordCheck& RecordCheck::colour(const char* field, const Color& c) {
    const double channels[] = {c.r, c.g, c.b, c.a};
    for (const double v : channels) {
        if (!ok()) break;
        if (!(v >= 0.0 && v <= 1.0)) fail(field, Log::fmt("channel %g is outside 0 to 1", v));
    }
    return *this;
}

RecordCheck& RecordCheck::size_at_most(const char* field, std::size_t size, std::size_t max) {
    if (!ok() || size <= max) return *this;
    return fail(field, Log::fmt("%zu entries, more than %zu", size, max));
}

RecordCheck& RecordCheck::packed(const char* field, const std::vector<float>& values, std::initializer_list<Range> fields) {
    const std::size_t stride = fields.size();
    // Entries lie flat. With stride 3 and 7 values, two entries are checked and the seventh value
    // is passed over. `fields` must not be empty, or i would never advance.
    for (std::size_t i = 0; ok() && i + stride <= values.size(); i += stride) {
        std::size_t f = 0;
        for (const Range& r : fields) {
            const double v = values[i + f];
            if (!(v >= r.lo && v <= r.hi)) {
                // The index told is the flat one: field 1 of the second four-value entry is [5].
                return fail(std::string(field) + "[" + std::to_string(i + f) + "]",
                            Log::fmt("%g is outside %g to %g", v, r.lo, r.hi));
            }
            ++f;
        }
    }
    return *this;
}

RecordCheck& RecordCheck::holds(const char* field, bool holds_rule, const char* rule) {
    if (!ok() || holds_rule) return *this;
    return fail(field, rule);
}

}  // namespace zk
