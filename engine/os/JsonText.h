// JSON text through nlohmann-json, without exceptions at the call site.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace zk {

using Json = nlohmann::json;

class JsonText {
public:
    // False with a readable message for text that is not JSON.
    static bool parse(std::string_view text, Json& out, std::string& error);
    static std::string dump(const Json& value, int indent = -1);
};

}  // namespace zk
