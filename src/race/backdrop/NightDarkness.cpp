#include "race/backdrop/NightDarkness.h"

#include "engine/core/SceneTree.h"
#include "engine/render/ShaderMaterial.h"
#include "engine/scene/Camera2D.h"
#include "engine/scene/ShaderRect.h"
#include "vehicles/Chassis.h"

#include <cmath>

namespace zk {

namespace {

// The beam's edge widens by this share of its width per unit of lamp power above none.
constexpr double BEAM_WIDTH_BASE = 0.8;
constexpr double BEAM_WIDTH_PER_POWER = 0.2;

// Per pixel: a glow round the lamp, a cone along the beam that fades with distance and is cut
// off sideways, nothing behind the lamp; the rest covered in blue-black.
constexpr const char* SHADER = R"(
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
    out_color = vec4(0.01, 0.015, 0.05, darkness * (1.0 - light));
}
)";

}  // namespace

NightDarkness::NightDarkness() : CanvasLayer("NightDarkness") { set_layer(LAYER); }

const char* NightDarkness::shader_source() { return SHADER; }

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

void NightDarkness::enter_tree() {
    CanvasLayer::enter_tree();
    if (_rect != nullptr) return;
    _material = std::make_shared<ShaderMaterial>(SHADER);
    _material->set_param("darkness", DARKNESS);
    _material->set_param("glow_radius", GLOW_RADIUS);
    _material->set_param("beam_length", BEAM_LENGTH);
    _material->set_param("beam_width", BEAM_WIDTH);
    _material->set_param("px_scale", 1.0);
    // A canvas item takes no input: mouse and touch pass through.
    _rect = make_child<ShaderRect>("Darkness");
    _rect->set_material(_material);
}

void NightDarkness::process(double /*delta*/) { _follow(); }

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
}

}  // namespace zk
