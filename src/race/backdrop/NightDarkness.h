// The dark of a night track: the world covered in blue-black except where the bike's headlight
// falls, a soft glow round the lamp and a cone ahead of the bike that turns with it, computed per
// pixel by a shader. Bikes with stronger lamps (light_power) see farther.
#pragma once

#include "engine/core/NodeRef.h"
#include "engine/math/Rect2.h"
#include "engine/math/Vec2.h"
#include "engine/scene/CanvasLayer.h"
#include "vehicles/Motorcycle.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

class CanvasItem;
class ShaderMaterial;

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
    static const std::string& shader_source();
    // Where the shader may find light on a screen of that size: for each band of rows that the
    // glow or the beam reaches, the columns from the first to the last lit pixel (a little
    // wider). Everywhere else the darkness is full and drawn as plain colour.
    static void lit_spans(const Light& light, Vec2 size, std::vector<Rect2>& out);

    const std::shared_ptr<ShaderMaterial>& material() const { return _material; }

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    void _follow();
    void _draw_lit(CanvasItem& item);
    void _draw_dark(CanvasItem& item);
    Light _light_from_material() const;

    CanvasItem* _lit = nullptr;
    CanvasItem* _dark = nullptr;
    std::shared_ptr<ShaderMaterial> _material;
    std::vector<Rect2> _spans;  // this frame's, kept so that drawing allocates nothing
};

}  // namespace zk
