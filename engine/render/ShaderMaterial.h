// A fragment shader with named parameters set from code. Items drawn with it run it for every
// pixel they cover; the full-screen effect rectangle is the usual one.
//
// The source is GLSL ES 3.00 without the #version line. It writes `out_color` and may read:
//   vec2 frag_px     the pixel's centre in window pixels, origin top left, y down
//   vec4 frag_color  the vertex colour with the item's modulate
//   vec2 frag_uv     texture coordinates; sampler2D tex the item's texture (white if none)
//   vec2 viewport_px the window's size in pixels
// and declares its parameters as uniforms of type float, vec2 or vec4 (colours).
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zk {

using ShaderParam = std::variant<double, Vec2, Color>;

// Shared by the items drawn with it; backends watch it through weak_from_this() to know when
// the program they made for it can go.
class ShaderMaterial : public std::enable_shared_from_this<ShaderMaterial> {
public:
    explicit ShaderMaterial(std::string fragment_source);

    const std::string& source() const { return _source; }
    void set_param(std::string_view name, ShaderParam value);
    // Null when never set.
    const ShaderParam* param(std::string_view name) const;
    const std::vector<std::pair<std::string, ShaderParam>>& params() const { return _params; }

    // Unique for the run, so backends can key their compiled programs by it.
    std::uint64_t id() const { return _id; }
    // Changes with every set_param.
    std::uint64_t version() const { return _version; }

private:
    std::string _source;
    std::vector<std::pair<std::string, ShaderParam>> _params;
    std::uint64_t _id;
    std::uint64_t _version = 1;
};

}  // namespace zk
