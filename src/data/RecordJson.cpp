/*
 * Turns JSON values into typed record fields and back. Each read_value here tests the JSON type,
 * then the range, and assigns `out` only when both hold, so a refused value leaves the field as it
 * was. Reasons travel upward as text, with join_path putting one more piece of the field's path in
 * front at each level. The writers produce the shapes that the readers accept.
 */
#include "data/RecordJson.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>

namespace zk {
namespace {

// Any finite number; integers of the file are read as their double value.
bool read_finite(const Json& j, double& out, std::string& why) {
    if (!j.is_number()) {
        why = "expected a number";
        return false;
    }
    const double v = j.get<double>();
    // Infinity and NaN stop here, so the range tests and casts in the callers only meet ordinary
    // numbers.
    if (!std::isfinite(v)) {
        why = "not a finite number";
        return false;
    }
    out = v;
    return true;
}

}  // namespace

// Checks only the outer shape. The class name is handed back without being compared to a record
// type, and the fields are not looked into.
bool RecordJson::parse_file(std::string_view text, std::string& class_name, Json& fields, std::string& error) {
    Json doc;
    if (!JsonText::parse(text, doc, error)) return false;
    if (!doc.is_object()) {
        error = "expected an object";
        return false;
    }
    const auto cls = doc.find("class");
    if (cls == doc.end() || !cls->is_string()) {
        error = "class: expected the record's class name";
        return false;
    }
    const auto f = doc.find("fields");
    if (f == doc.end() || !f->is_object()) {
        error = "fields: expected an object";
        return false;
    }
    // Both results are set only after both parts were found, so a refused file changes neither.
    // `fields` is a copy because `doc` ends with this call.
    class_name = cls->get<std::string>();
    fields = *f;
    return true;
}

// Builds paths from the inside out: "start_x: reason" becomes ".start_x: reason" in a nested
// record, then "[2].start_x: reason" in its list, then "zones[2].start_x: reason". A plain reason
// gets a colon instead, as in "laps: out of range".
std::string RecordJson::join_path(std::string_view name, const std::string& why) {
    const bool continues_path = !why.empty() && (why.front() == '[' || why.front() == '.');
    return std::string(name) + (continues_path ? "" : ": ") + why;
}

bool RecordJson::read_value(const Json& j, std::string& out, std::string& why) {
    if (!j.is_string()) {
        why = "expected text";
        return false;
    }
    out = j.get<std::string>();
    return true;
}

bool RecordJson::read_value(const Json& j, bool& out, std::string& why) {
    if (!j.is_boolean()) {
        why = "expected true or false";
        return false;
    }
    out = j.get<bool>();
    return true;
}

bool RecordJson::read_value(const Json& j, int& out, std::string& why) {
    // Each branch checks the range in the number's own type before converting.
    if (j.is_number_unsigned()) {
        // Unsigned has to be tested first, since is_number_integer() is true for it too. Read as
        // signed, 18446744073709551615 would turn into -1 and pass the range test.
        const std::uint64_t v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX)) {
            why = "out of range";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        if (v < INT_MIN || v > INT_MAX) {
            why = "out of range";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    double v = 0.0;
    if (!read_finite(j, v, why)) return false;
    // A number written as 3.0 is accepted as 3, while 3.5 is refused rather than rounded.
    if (v != std::trunc(v)) {
        why = "expected a whole number";
        return false;
    }
    // Casting a double outside the int range is undefined, so this test must come before the cast.
    if (v < static_cast<double>(INT_MIN) || v > static_cast<double>(INT_MAX)) {
        why = "out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool RecordJson::read_value(const Json& j, double& out, std::string& why) { return read_finite(j, out, why); }

bool RecordJson::read_value(const Json& j, float& out, std::string& why) {
    double v = 0.0;
    if (!read_finite(j, v, why)) return false;
    // A finite double can still be too large for a float: 1e39 is refused here. Smaller values are
    // rounded to the nearest float.
    if (std::fabs(v) > static_cast<double>(FLT_MAX)) {
        why = "out of range";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool RecordJson::read_value(const Json& j, Color& out, std::string& why) {
    // Alpha is required: a list of three is refused. Whether channels lie in 0 to 1 is left to the
    // record's own check.
    if (!j.is_array() || j.size() != 4) {
        why = "expected [r, g, b, a]";
        return false;
    }
    double channels[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        if (!read_finite(j[i], channels[i], why)) {
            why = "expected [r, g, b, a] of finite numbers";
            return false;
        }
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

bool RecordJson::read_value(const Json& j, TrackSegment::Kind& out, std::string& why) {
    int v = 0;
    if (!read_value(j, v, why)) return false;
    // COASTER is the highest number accepted, so a kind numbered above it is refused until this
    // bound moves.
    if (v < 0 || v > static_cast<int>(TrackSegment::Kind::COASTER)) {
        why = "no segment kind " + std::to_string(v);
        return false;
    }
    out = static_cast<TrackSegment::Kind>(v);
    return true;
}

bool RecordJson::read_value(const Json& j, std::map<std::string, double>& out, std::string& why) {
    if (!j.is_object()) {
        why = "expected an object";
        return false;
    }
    // Filled aside and moved over at the end, so one bad entry leaves `out` whole. Success
    // replaces the old map instead of merging: an empty object gives an empty map.
    std::map<std::string, double> values;
    for (const auto& [key, value] : j.items()) {
        std::string inner;
        if (!read_finite(value, values[key], inner)) {
            why = join_path("[" + key + "]", inner);
            return false;
        }
    }
    out = std::move(values);
    return true;
}

RecordJson::OrderedJson RecordJson::write_value(const Color& c) { return OrderedJson::array({c.r, c.g, c.b, c.a}); }

RecordJson::OrderedJson RecordJson::write_value(const std::map<std::string, double>& m) {
    // Starting from an object makes an empty map come out as {}, which the reader accepts, and not
    // as null. Keys are written in the map's sorted order.
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, value] : m) out[key] = value;
    return out;
}

}  // namespace zk
