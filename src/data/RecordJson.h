// Content record files: {"class": "<record class>", "fields": {<field>: <value>, ...}}.
// Every record lists its fields once in visit_fields(); reading and writing both walk that list.
// Nested records are objects, packed arrays are lists of numbers, colours are [r, g, b, a] and the
// segment kind is its number.
#pragma once

#include "data/TrackSegment.h"
#include "engine/math/Color.h"
#include "engine/os/JsonText.h"

#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zk {

namespace record_json_detail {
struct AnyVisitor {
    template <class T>
    void field(const char*, T&) {}
};
}  // namespace record_json_detail

// A record type: lists its fields by name for any visitor.
template <class T>
concept FieldRecord = requires(T& record, record_json_detail::AnyVisitor& v) { record.visit_fields(v); };

// A record that refuses some values of its fields once they are all read, with the reason.
template <class T>
concept CheckedRecord = requires(const T& record, std::string& why) {
    { record.check(why) } -> std::same_as<bool>;
};

class RecordJson {
public:
    using OrderedJson = nlohmann::ordered_json;

    // The whole file, fields in declaration order.
    template <FieldRecord T>
    static OrderedJson to_json(const T& record);
    template <FieldRecord T>
    static std::string to_text(const T& record);

    // Splits a record file into its class name and its fields object; false with the reason.
    static bool parse_file(std::string_view text, std::string& class_name, Json& fields, std::string& error);

    // Fields the object leaves out keep their value. A value of the wrong type, a number that is
    // not finite or does not fit the field, or a record its own check refuses fails the whole read
    // with the field's path in `error`.
    template <FieldRecord T>
    static bool read_fields(const Json& fields, T& record, std::string& error);

private:
    class Reader {
    public:
        explicit Reader(const Json& fields) : _fields(fields) {}
        template <class T>
        void field(const char* name, T& value) {
            if (!_error.empty()) return;
            const auto it = _fields.find(name);
            if (it == _fields.end()) return;
            std::string why;
            if (!read_value(*it, value, why)) _error = join_path(name, why);
        }
        const std::string& error() const { return _error; }

    private:
        const Json& _fields;
        std::string _error;
    };

    class Writer {
    public:
        template <class T>
        void field(const char* name, T& value) {
            _fields[name] = write_value(value);
        }
        OrderedJson take() { return std::move(_fields); }

    private:
        OrderedJson _fields = OrderedJson::object();
    };

    // `why` is either a reason or, from a list or object, "[index]..." continuing the path.
    static std::string join_path(std::string_view name, const std::string& why);

    template <FieldRecord T>
    static bool check_record(const T& record, std::string& why) {
        if constexpr (CheckedRecord<T>) return record.check(why);
        return true;
    }

    static bool read_value(const Json& j, std::string& out, std::string& why);
    static bool read_value(const Json& j, bool& out, std::string& why);
    static bool read_value(const Json& j, int& out, std::string& why);
    static bool read_value(const Json& j, double& out, std::string& why);
    static bool read_value(const Json& j, float& out, std::string& why);
    static bool read_value(const Json& j, Color& out, std::string& why);
    static bool read_value(const Json& j, TrackSegment::Kind& out, std::string& why);
    static bool read_value(const Json& j, std::map<std::string, double>& out, std::string& why);
    // Lists of numbers and of nested records.
    template <class T>
    static bool read_value(const Json& j, std::vector<T>& out, std::string& why);
    template <FieldRecord T>
    static bool read_value(const Json& j, T& record, std::string& why);

    static OrderedJson write_value(const std::string& v) { return v; }
    static OrderedJson write_value(bool v) { return v; }
    static OrderedJson write_value(int v) { return v; }
    static OrderedJson write_value(double v) { return v; }
    static OrderedJson write_value(float v) { return static_cast<double>(v); }
    static OrderedJson write_value(const Color& c);
    static OrderedJson write_value(TrackSegment::Kind k) { return static_cast<int>(k); }
    static OrderedJson write_value(const std::map<std::string, double>& m);
    template <class T>
    static OrderedJson write_value(std::vector<T>& list);
    template <FieldRecord T>
    static OrderedJson write_value(T& record);
};

template <FieldRecord T>
RecordJson::OrderedJson RecordJson::to_json(const T& record) {
    OrderedJson out = OrderedJson::object();
    out["class"] = std::string(T::CLASS_NAME);
    T copy = record;  // visit_fields serves the reader too, so it walks a mutable record
    out["fields"] = write_value(copy);
    return out;
}

template <FieldRecord T>
std::string RecordJson::to_text(const T& record) {
    return to_json(record).dump(2, ' ', false, OrderedJson::error_handler_t::replace) + "\n";
}

template <FieldRecord T>
bool RecordJson::read_fields(const Json& fields, T& record, std::string& error) {
    if (!fields.is_object()) {
        error = "fields: expected an object";
        return false;
    }
    Reader reader(fields);
    record.visit_fields(reader);
    error = reader.error();
    return error.empty() && check_record(record, error);
}

template <class T>
bool RecordJson::read_value(const Json& j, std::vector<T>& out, std::string& why) {
    if (!j.is_array()) {
        why = "expected a list";
        return false;
    }
    std::vector<T> items(j.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string inner;
        if (!read_value(j[i], items[i], inner)) {
            why = join_path("[" + std::to_string(i) + "]", inner);
            return false;
        }
    }
    out = std::move(items);
    return true;
}

template <FieldRecord T>
bool RecordJson::read_value(const Json& j, T& record, std::string& why) {
    if (!j.is_object()) {
        why = "expected an object";
        return false;
    }
    Reader reader(j);
    record.visit_fields(reader);
    std::string error = reader.error();
    if (error.empty() && check_record(record, error)) return true;
    why = "." + error;
    return false;
}

template <class T>
RecordJson::OrderedJson RecordJson::write_value(std::vector<T>& list) {
    OrderedJson out = OrderedJson::array();
    for (T& item : list) out.push_back(write_value(item));
    return out;
}

template <FieldRecord T>
RecordJson::OrderedJson RecordJson::write_value(T& record) {
    Writer writer;
    record.visit_fields(writer);
    return writer.take();
}

}  // namespace zk
