#include "race/backdrop/NightDarkness.h"

#include "engine/core/SceneTree.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/render/ShaderMaterial.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Camera2D.h"
#include "engine/scene/CanvasItem.h"
#include "vehicles/Chassis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

namespace zk {

namespace {

// The beam's edge widens by this share of its width per unit of lamp power above none.
constexpr double BEAM_WIDTH_BASE = 0.8;
constexpr double BEAM_WIDTH_PER_POWER = 0.2;

// The blue-black of the dark, where no light falls.
constexpr Color SHADE{0.01, 0.015, 0.05};

// The lit spans are found for bands of this many rows, and reach this far past the light (px).
constexpr double BAND = 32.0;
constexpr double SPAN_MARGIN = 1.0;

// Per pixel: a glow round the lamp, a cone along the beam that fades with distance and is cut
// off sideways, nothing behind the lamp; the rest covered in blue-black.
std::string make_shader() {
    const std::string shade = std::to_string(SHADE.r) + ", " + std::to_string(SHADE.g) + ", " + std::to_string(SHADE.b);
    return R"(
uniform vec2 moto_px;
uniform vec2 beam_dir;
uniform float darkness;
uniform float px_scale;
uniform float glow_radius;
uniform float beam_length;
uniform float beam_width;
void main() {
    vec2 v = (frag_px - moto_px) / px_scale;
    float d = length(v);
    float glow = 0.8 * (1.0 - smoothstep(0.2 * glow_radius, glow_radius, d));
    float along = dot(v, beam_dir);
    float beam = 0.0;
    // Behind the lamp and past the beam's reach there is no beam: the angle is not needed.
    if (along >= 0.0 && along < beam_length) {
        float across = dot(v, vec2(-beam_dir.y, beam_dir.x));
        float angle = abs(atan(across, max(along, 0.001)));
        beam = (1.0 - smoothstep(0.0, beam_length, along)) * (1.0 - smoothstep(0.4 * beam_width, beam_width, angle));
    }
    float light = clamp(glow + 0.92 * beam, 0.0, 1.0);
    out_color = vec4()" + shade + R"(, darkness * (1.0 - light));
}
)";
}

template <class T>
T param_or(const ShaderMaterial& material, std::string_view name, T fallback) {
    const ShaderParam* value = material.param(name);
    const T* typed = value != nullptr ? std::get_if<T>(value) : nullptr;
    return typed != nullptr ? *typed : fallback;
}

// The columns a convex polygon covers between rows y0 and y1, widened to whole pixels and the
// margin; false when it does not reach that band.
bool x_range_in_band(std::span<const Vec2> polygon, double y0, double y1, double& lo, double& hi) {
    bool any = false;
    auto take = [&](double x) {
        lo = any ? std::min(lo, x) : x;
        hi = any ? std::max(hi, x) : x;
        any = true;
    };
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (a.y >= y0 && a.y <= y1) take(a.x);
        // Where the edge crosses either row of the band.
        for (const double y : {y0, y1}) {
            if ((a.y - y) * (b.y - y) < 0.0) take(a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y));
        }
    }
    if (!any) return false;
    lo = std::floor(lo) - SPAN_MARGIN;
    hi = std::ceil(hi) + SPAN_MARGIN;
    return true;
}

void add_quad(CanvasItem& item, double x0, double y0, double x1, double y1, const Color& color) {
    if (x1 <= x0 || y1 <= y0) return;
    const std::array<Vec2, 4> quad = {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}};
    item.draw_polygon(quad, color);
}

}  // namespace

NightDarkness::NightDarkness() : CanvasLayer("NightDarkness") { set_layer(LAYER); }

const std::string& NightDarkness::shader_source() {
    static const std::string source = make_shader();
    return source;
}

NightDarkness::Light NightDarkness::light_for(Vec2 lamp_view, double rotation, double light_power, Vec2 px_ratio) {
    Light light;
    light.beam_length = BEAM_LENGTH * light_power;
    light.beam_width = BEAM_WIDTH * (BEAM_WIDTH_BASE + BEAM_WIDTH_PER_POWER * light_power);
    light.glow_radius = GLOW_RADIUS * light_power;
    light.px_scale = px_ratio.x;
    light.moto_px = {lamp_view.x * px_ratio.x, lamp_view.y * px_ratio.y};
    light.beam_dir = Vec2::from_angle(rotation);
    return light;
}

void NightDarkness::lit_spans(const Light& light, Vec2 size, std::vector<Rect2>& out) {
    out.clear();
    const Vec2 lamp = light.moto_px;
    const double glow = light.glow_radius * light.px_scale, reach = light.beam_length * light.px_scale;
    const std::array<Vec2, 4> glow_box = {lamp + Vec2{-glow, -glow}, lamp + Vec2{glow, -glow}, lamp + Vec2{glow, glow},
                                          lamp + Vec2{-glow, glow}};
    // The beam lights ahead of the lamp, short of its reach and within its edge: a triangle,
    // while the edge stays short of a right angle; past that, light may fall anywhere.
    const bool bounded = light.beam_width < PI / 2.0 - 1e-6;
    const Vec2 ahead = light.beam_dir * reach;
    const Vec2 side = Vec2{-light.beam_dir.y, light.beam_dir.x} * (reach * std::tan(std::min(light.beam_width, 1.5)));
    const std::array<Vec2, 3> cone = {lamp, lamp + ahead + side, lamp + ahead - side};
    for (double y0 = 0.0; y0 < size.y; y0 += BAND) {
        const double y1 = std::min(y0 + BAND, size.y);
        double lo = 0.0, hi = size.x;
        if (bounded) {
            double glow_lo = 0.0, glow_hi = 0.0, cone_lo = 0.0, cone_hi = 0.0;
            const bool in_glow = x_range_in_band(glow_box, y0, y1, glow_lo, glow_hi);
            const bool in_cone = reach > 0.0 && x_range_in_band(cone, y0, y1, cone_lo, cone_hi);
            if (!in_glow && !in_cone) continue;
            lo = in_glow ? (in_cone ? std::min(glow_lo, cone_lo) : glow_lo) : cone_lo;
            hi = in_glow ? (in_cone ? std::max(glow_hi, cone_hi) : glow_hi) : cone_hi;
        }
        lo = std::max(lo, 0.0);
        hi = std::min(hi, size.x);
        if (hi > lo) out.emplace_back(lo, y0, hi - lo, y1 - y0);
    }
}

void NightDarkness::enter_tree() {
    CanvasLayer::enter_tree();
    if (_lit != nullptr) return;
    _material = std::make_shared<ShaderMaterial>(shader_source());
    _material->set_param("darkness", DARKNESS);
    _material->set_param("glow_radius", GLOW_RADIUS);
    _material->set_param("beam_length", BEAM_LENGTH);
    _material->set_param("beam_width", BEAM_WIDTH);
    _material->set_param("px_scale", 1.0);
    // The shader runs only where light may fall; the rest of the screen is the same blue-black
    // as plain colour, which a rasterizer on the CPU fills at a fraction of the shader's cost.
    // Canvas items take no input: mouse and touch pass through.
    _dark = make_child<CanvasItem>("Shade");
    _dark->draw_signal.connect(this, [this] { _draw_dark(*_dark); });
    _lit = make_child<CanvasItem>("Darkness");
    _lit->set_material(_material);
    _lit->draw_signal.connect(this, [this] { _draw_lit(*_lit); });
}

void NightDarkness::process(double /*delta*/) { _follow(); }

NightDarkness::Light NightDarkness::_light_from_material() const {
    Light light;
    light.moto_px = param_or(*_material, "moto_px", Vec2{});
    light.beam_dir = param_or(*_material, "beam_dir", Vec2{1.0, 0.0});
    light.px_scale = param_or(*_material, "px_scale", 1.0);
    light.glow_radius = param_or(*_material, "glow_radius", GLOW_RADIUS);
    light.beam_length = param_or(*_material, "beam_length", BEAM_LENGTH);
    light.beam_width = param_or(*_material, "beam_width", BEAM_WIDTH);
    return light;
}

void NightDarkness::_draw_lit(CanvasItem& item) {
    lit_spans(_light_from_material(), Viewport::size(), _spans);
    for (const Rect2& span : _spans) add_quad(item, span.position.x, span.position.y, span.end().x, span.end().y, Color{});
}

void NightDarkness::_draw_dark(CanvasItem& item) {
    const Vec2 size = Viewport::size();
    lit_spans(_light_from_material(), size, _spans);
    const Color dark = SHADE.with_alpha(param_or(*_material, "darkness", DARKNESS));
    std::size_t next = 0;
    double dark_from = 0.0;  // top of the rows dark from side to side, not yet drawn
    for (double y0 = 0.0; y0 < size.y; y0 += BAND) {
        const double y1 = std::min(y0 + BAND, size.y);
        if (next >= _spans.size() || _spans[next].position.y != y0) continue;
        const Rect2& span = _spans[next++];
        add_quad(item, 0.0, dark_from, size.x, y0, dark);
        add_quad(item, 0.0, y0, span.position.x, y1, dark);
        add_quad(item, span.end().x, y0, size.x, y1, dark);
        dark_from = y1;
    }
    add_quad(item, 0.0, dark_from, size.x, size.y, dark);
}

void NightDarkness::_follow() {
    const Motorcycle* bike = moto.get();
    if (bike == nullptr || bike->chassis() == nullptr || !is_inside_tree()) return;
    // The chassis as the last tick placed it; the lamp turns and tilts with it.
    const Transform2D chassis = bike->chassis()->global_transform();
    const Vec2 lamp = chassis.xform(LAMP_OFFSET);
    const Camera2D* view = Camera2D::current(*tree());
    const Vec2 lamp_view = view != nullptr ? view->world_to_screen(lamp) : lamp;
    const double power = bike->data() ? bike->data()->light_power : 1.0;
    // The shader's frag_px is in view px already (the backend scales the drawable's pixels to
    // the view), so a window pixel is a view pixel here.
    const Light light = light_for(lamp_view, chassis.rotation(), power, {1.0, 1.0});
    _material->set_param("moto_px", light.moto_px);
    _material->set_param("beam_dir", light.beam_dir);
    _material->set_param("px_scale", light.px_scale);
    _material->set_param("glow_radius", light.glow_radius);
    _material->set_param("beam_length", light.beam_length);
    _material->set_param("beam_width", light.beam_width);
    _dark->queue_redraw();
    _lit->queue_redraw();
}

}  // namespace zk
