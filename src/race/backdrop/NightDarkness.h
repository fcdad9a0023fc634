// The dark of a night track: one full-screen rectangle whose shader covers the world in
// blue-black except where the bike's headlight falls, a soft glow round the lamp and a cone
// ahead of the bike that turns with it. The layer only moves the light, once a frame; bikes
// with stronger lamps (light_power) see farther.
#pragma once

#include "engine/core/NodeRef.h"
#include "engine/math/Vec2.h"
#include "engine/scene/CanvasLayer.h"
#include "vehicles/Motorcycle.h"

#include <memory>

namespace zk {

class ShaderMaterial;
class ShaderRect;

class NightDarkness : public CanvasLayer {
public:
    static constexpr int LAYER = 20;
    static constexpr double DARKNESS = 0.88;  // opacity where no light falls
    static constexpr double GLOW_RADIUS = 46.0;   // px
    static constexpr double BEAM_LENGTH = 980.0;  // px
    static constexpr double BEAM_WIDTH = 0.46;    // rad
    // The lamp in the chassis frame: ahead of the chassis origin and above it.
    static constexpr Vec2 LAMP_OFFSET{78.0, -52.0};

    // The shader's parameters that follow the bike.
    struct Light {
        Vec2 moto_px;   // the lamp in window px
        Vec2 beam_dir;  // unit
        double px_scale = 1.0;     // window px per view px
        double glow_radius = 0.0;  // view px
        double beam_length = 0.0;  // view px
        double beam_width = 0.0;   // rad
    };

    NightDarkness();

    // Set by the creator before the layer enters the tree.
    NodeRef<Motorcycle> moto;

    // The light of a lamp at view point lamp_view, turned by rotation (rad), of that power, for
    // a window ratio px_ratio (window px per view px on each axis).
    static Light light_for(Vec2 lamp_view, double rotation, double light_power, Vec2 px_ratio);
    // The darkness shader's source.
    static const char* shader_source();

    const std::shared_ptr<ShaderMaterial>& material() const { return _material; }

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    void _follow();

    ShaderRect* _rect = nullptr;
    std::shared_ptr<ShaderMaterial> _material;
};

}  // namespace zk
