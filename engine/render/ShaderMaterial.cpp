/*
 * Keeps a shader's parameters in a list searched by name, with a version that moves on every set,
 * even to an equal value.
 */
#include "engine/render/ShaderMaterial.h"

#include <atomic>

namespace zk {

namespace {

std::uint64_t next_material_id() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

ShaderMaterial::ShaderMaterial(std::string fragment_source)
    : _source(std::move(fragment_source)), _id(next_material_id()) {}

void ShaderMaterial::set_param(std::string_view name, ShaderParam value) {
    ++_version;
    for (auto& [key, current] : _params) {
        if (key == name) {
            current = value;
            return;
        }
    }
    // Growing the list can move its entries, so a pointer from param() may dangle after this.
    _params.emplace_back(std::string(name), value);
}

const ShaderParam* ShaderMaterial::param(std::string_view name) const {
    for (const auto& [key, value] : _params) {
        if (key == name) return &value;
    }
    return nullptr;
}

}  // namespace zk
