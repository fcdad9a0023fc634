#include "engine/os/JsonText.h"

namespace zk {

bool JsonText::parse(std::string_view text, Json& out, std::string& error) {
    out = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        error = "not valid JSON";
        out = Json();
        return false;
    }
    error.clear();
    return true;
}

std::string JsonText::dump(const Json& value, int indent) {
    // Replace invalid UTF-8 rather than throw: a bad name in a profile must not stop a save.
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace zk
