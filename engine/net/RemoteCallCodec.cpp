/*
 * Turns a remote call into one MessagePack frame, the two-element array [name, [arguments]], and
 * back. Each direction has a general path through a Json value and a short one that handles a
 * single byte array by hand. Frames of encode_bytes are ordinary ones, so decode reads them as
 * well as decode_bytes. Writer and reader keep the same limits, so a change to one side's checks
 * needs the same change on the other.
 */
#include "engine/net/RemoteCallCodec.h"

#include "engine/os/Utf8.h"

#include <array>
#include <limits>
#include <utility>

namespace zk {
namespace {

constexpr std::uint8_t FIXARRAY = 0x90;
constexpr std::uint8_t FIXSTR = 0xa0;
constexpr std::uint8_t STR8 = 0xd9;
constexpr std::uint8_t BIN8 = 0xc4;
constexpr std::uint8_t BIN16 = 0xc5;
constexpr std::size_t FIXSTR_MAX = 31;
constexpr std::size_t U8_MAX = 0xff;

bool text_ok(const std::string& s, std::size_t max_bytes) { return s.size() <= max_bytes && is_valid_utf8(s); }

// The same limits the reader applies, so a frame we write is one the other end reads.
bool within_limits(const Json& v, int depth) {
    switch (v.type()) {
        case Json::value_t::boolean:
        case Json::value_t::number_integer:
        case Json::value_t::number_float: return true;
        // The reader hands integers on as signed 64-bit, so a larger unsigned value has no form
        // the other end accepts.
        case Json::value_t::number_unsigned: return v.get_ref<const Json::number_unsigned_t&>() <= std::numeric_limits<std::int64_t>::max();
        case Json::value_t::string: return text_ok(v.get_ref<const std::string&>(), RemoteCallCodec::MAX_STRING_BYTES);
        case Json::value_t::binary:
            return !v.get_binary().has_subtype() && v.get_binary().size() <= RemoteCallCodec::MAX_BINARY_BYTES;
        case Json::value_t::array:
        case Json::value_t::object:
            // Only containers count towards the depth. encode starts the argument array at 2, so a
            // container at 8 passes and one inside it is refused, while a number inside it is
            // fine.
            if (depth > RemoteCallCodec::MAX_DEPTH || v.size() > RemoteCallCodec::MAX_ITEMS) return false;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (v.is_object() && !text_ok(it.key(), RemoteCallCodec::MAX_STRING_BYTES)) return false;
                if (!within_limits(*it, depth + 1)) return false;
            }
            return true;
        case Json::value_t::null:
        case Json::value_t::discarded: return false;
    }
    return false;
}

// The name must have passed name_ok, whose limit of 64 keeps the length within one byte. A name of
// 5 bytes gets the header 0xa5, one of 40 gets 0xd9 0x28. The caller must append the argument
// array.
void put_header(std::vector<std::uint8_t>& out, std::string_view name) {
    out.push_back(FIXARRAY | 2);
    if (name.size() <= FIXSTR_MAX) {
        out.push_back(static_cast<std::uint8_t>(FIXSTR | name.size()));
    } else {
        out.push_back(STR8);
        out.push_back(static_cast<std::uint8_t>(name.size()));
    }
    out.insert(out.end(), name.begin(), name.end());
}

bool name_ok(std::string_view name) {
    return !name.empty() && name.size() <= RemoteCallCodec::MAX_NAME_BYTES && is_valid_utf8(name);
}

// Builds the value as nlohmann's own reader would, refusing anything past the limits at once,
// so a hostile packet stops the reader at the first level too deep or the first bad string.
class BoundedBuilder {
public:
    // The parser calls the methods below in the order of the bytes, and a false from one ends the
    // parse. Root may then hold a partly built value.
    explicit BoundedBuilder(Json& root) : _root(root) {}

    bool null() { return false; }  // no argument is ever nil
    bool boolean(bool v) { return _put(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return _put(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) {
        if (v > static_cast<Json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) return false;
        return _put(Json(static_cast<std::int64_t>(v)));
    }
    bool number_float(Json::number_float_t v, const std::string& /*text*/) { return _put(Json(v)); }
    bool string(std::string& v) {
        if (!text_ok(v, RemoteCallCodec::MAX_STRING_BYTES)) return false;
        return _put(Json(std::move(v)));
    }
    bool binary(Json::binary_t& v) {
        if (v.has_subtype() || v.size() > RemoteCallCodec::MAX_BINARY_BYTES) return false;
        return _put(Json::binary(std::move(static_cast<std::vector<std::uint8_t>&>(v))));
    }
    bool start_object(std::size_t count) { return _open(Json::object(), count); }
    bool key(std::string& k) {
        if (!text_ok(k, RemoteCallCodec::MAX_STRING_BYTES)) return false;
        // Makes the entry, null for now, and remembers it for the value that follows. A repeated
        // key finds the same entry, so its last value stays.
        _slot = &(*_stack[_depth - 1])[k];
        return true;
    }
    bool end_object() { return _close(); }
    bool start_array(std::size_t count) { return _open(Json::array(), count); }
    bool end_array() { return _close(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const nlohmann::detail::exception& /*ex*/) {
        return false;
    }

private:
    bool _put(Json&& v) {
        if (_depth == 0) {
            _root = std::move(v);
            return true;
        }
        Json& parent = *_stack[_depth - 1];
        if (parent.is_array()) {
            parent.push_back(std::move(v));
        } else {
            *_slot = std::move(v);
        }
        return true;
    }
    bool _open(Json&& container, std::size_t count) {
        // The announced count is checked before the elements are read. With eight containers open,
        // a ninth is refused, as in within_limits.
        if (_depth >= RemoteCallCodec::MAX_DEPTH || count > RemoteCallCodec::MAX_ITEMS) return false;
        Json* placed = nullptr;
        if (_depth == 0) {
            _root = std::move(container);
            placed = &_root;
        } else {
            Json& parent = *_stack[_depth - 1];
            if (parent.is_array()) {
                parent.push_back(std::move(container));
                placed = &parent.back();
            } else {
                *_slot = std::move(container);
                placed = _slot;
            }
        }
        // The pointer stays good while the container is open: its parent gets no further elements
        // until _close takes it off the stack, so no growing array can move it.
        _stack[_depth++] = placed;
        return true;
    }
    bool _close() {
        --_depth;
        return true;
    }

    Json& _root;
    std::array<Json*, RemoteCallCodec::MAX_DEPTH> _stack{};
    int _depth = 0;
    Json* _slot = nullptr;
};

// A string header at p: fixstr or str8; the length and the header's size, or false.
bool read_str_header(std::span<const std::uint8_t> f, std::size_t p, std::size_t& len, std::size_t& header) {
    if (p >= f.size()) return false;
    // The top three bits mark a fixstr and the low five are its length: 0xa5 gives 5. The caller
    // must check that len bytes really follow the header.
    if ((f[p] & 0xe0) == FIXSTR) {
        len = f[p] & 0x1f;
        header = 1;
        return true;
    }
    if (f[p] != STR8 || p + 1 >= f.size()) return false;
    len = f[p + 1];
    header = 2;
    return true;
}

}  // namespace

bool RemoteCallCodec::encode(std::string_view name, const Json& args, std::vector<std::uint8_t>& out) {
    out.clear();
    if (!name_ok(name) || !args.is_array() || !within_limits(args, 2)) return false;
    put_header(out, name);
    Json::to_msgpack(args, out);
    // Limits on single values do not bound their sum: 64 strings of 1024 bytes pass within_limits
    // and still make over 65536 bytes.
    if (out.size() > MAX_FRAME_BYTES) {
        out.clear();
        return false;
    }
    return true;
}

bool RemoteCallCodec::encode_bytes(std::string_view name, std::span<const std::uint8_t> bytes,
                                   std::vector<std::uint8_t>& out) {
    out.clear();
    // These limits also bound the whole frame: at most 1 + 2 + 64 + 1 + 3 + 1024 = 1095 bytes,
    // well below MAX_FRAME_BYTES.
    if (!name_ok(name) || bytes.size() > MAX_BINARY_BYTES) return false;
    put_header(out, name);
    out.push_back(FIXARRAY | 1);
    if (bytes.size() <= U8_MAX) {
        out.push_back(BIN8);
        out.push_back(static_cast<std::uint8_t>(bytes.size()));
    } else {
        out.push_back(BIN16);
        // MessagePack lengths are big-endian: 300 is written as 0x01 0x2c.
        out.push_back(static_cast<std::uint8_t>(bytes.size() >> 8));
        out.push_back(static_cast<std::uint8_t>(bytes.size() & U8_MAX));
    }
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

// p is the read position. The frame 92 a1 78 91 c4 00 gives the name "x" and an empty byte array.
// The results are set only on success and are valid as long as the frame's buffer.
bool RemoteCallCodec::decode_bytes(std::span<const std::uint8_t> frame, std::string_view& name,
                                   std::span<const std::uint8_t>& bytes) {
    if (frame.size() < 4 || frame.size() > MAX_FRAME_BYTES || frame[0] != (FIXARRAY | 2)) return false;
    std::size_t len = 0;
    std::size_t header = 0;
    if (!read_str_header(frame, 1, len, header)) return false;
    std::size_t p = 1 + header;
    // The two extra bytes are the argument array's header and the byte array's marker, so the
    // reads of frame[p] below stay inside the frame.
    if (p + len + 2 > frame.size()) return false;
    const std::string_view text(reinterpret_cast<const char*>(frame.data() + p), len);
    if (!name_ok(text)) return false;
    p += len;
    if (frame[p++] != (FIXARRAY | 1)) return false;
    std::size_t size = 0;
    if (frame[p] == BIN8 && p + 1 < frame.size()) {
        size = frame[p + 1];
        p += 2;
    } else if (frame[p] == BIN16 && p + 2 < frame.size()) {
        size = (std::size_t{frame[p + 1]} << 8) | frame[p + 2];
        p += 3;
    } else {
        return false;
    }
    if (size > MAX_BINARY_BYTES || p + size != frame.size()) return false;
    name = text;
    bytes = frame.subspan(p, size);
    return true;
}

// Parses into a local value and moves the parts out at the end, so name and args are untouched on
// failure. The final true passed to sax_parse is strict mode, which refuses trailing bytes.
bool RemoteCallCodec::decode(std::span<const std::uint8_t> frame, std::string& name, Json& args) {
    if (frame.empty() || frame.size() > MAX_FRAME_BYTES) return false;
    Json root;
    BoundedBuilder builder(root);
    const std::uint8_t* begin = frame.data();
    if (!Json::sax_parse(begin, begin + frame.size(), &builder, Json::input_format_t::msgpack, true)) return false;
    if (!root.is_array() || root.size() != 2 || !root[0].is_string() || !root[1].is_array()) return false;
    std::string& text = root[0].get_ref<std::string&>();
    if (!name_ok(text)) return false;
    name = std::move(text);
    args = std::move(root[1]);
    return true;
}

}  // namespace zk
