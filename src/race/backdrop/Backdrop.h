// The picture behind the race world: a two-band sky, the sun or a night sky, drifting clouds and
// the biome's sky life, then either the textured hills with their front life (TexturedBackdrop,
// BackdropLife) or four procedural ridges (the classic look). Drawn in screen space every frame
// from the camera point and the clock; the main menu calls paint for its own background.
#pragma once

#include "data/TrackData.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Camera2D.h"
#include "race/backdrop/HiddenRows.h"
#include "race/backdrop/PaintedLayer.h"

#include <functional>
#include <memory>
#include <vector>

namespace zk {

class CanvasItem;
class Texture;

class Backdrop : public PaintedLayer {
public:
    static constexpr int LAYER = -10;
    static constexpr int CLOUD_W = 220;  // px of the cloud texture
    static constexpr int CLOUD_H = 110;

    // One procedural ridge; base is a share of the screen height, step the crest spacing in
    // ridge px, haze the alpha of the band under the crest.
    struct Ridge {
        double parallax_x;
        double parallax_y;
        double base;
        double amplitude;  // px
        double frequency;  // rad per ridge px
        double phase;
        int shape;  // 0 peaks, 1 plateaus, 2 canopy, 3 tree line
        double step;
        double haze;
    };
    static constexpr Ridge RIDGES[] = {
        {0.025, 0.02, 0.6, 300.0, 0.0013, 0.6, 0, 36.0, 0.4},    // mountains
        {0.05, 0.035, 0.665, 210.0, 0.0021, 2.0, 1, 30.0, 0.22},  // mesas
        {0.1, 0.06, 0.69, 150.0, 0.0034, 4.1, 2, 12.0, 0.12},     // forest
        {0.2, 0.09, 0.715, 100.0, 0.0052, 1.3, 3, 10.0, 0.04},    // trees
    };

    Backdrop();

    // Set by the creator before the layer enters the tree; without both it draws nothing.
    NodeRef<Camera2D> camera;
    std::shared_ptr<const TrackData> track;
    // Marks, for a surface of that size, what the world drawn over the backdrop hides this
    // frame, which is then left out (the race's ground); unset, everything is drawn.
    std::function<void(Vec2 size, HiddenRows& rows)> hidden_by_world;

    // The whole backdrop onto surface, size px, for the world point camera at the centre of the
    // view. with_sun false leaves out the sun and the night sky (the menus). The sky, the image
    // layers and the mist leave out what hidden marks.
    static void paint(CanvasItem& surface, Vec2 size, Vec2 camera, const TrackData& track, bool with_sun = true,
                      const HiddenRows* hidden = nullptr);

    // Seconds since the program started: the clock of every animation behind and in front of
    // the world. A test may replace it; null restores the platform's.
    static double now();
    static void set_clock(double (*clock)());

    // Made at its first use, then shared for the run.
    static std::shared_ptr<const Texture> cloud_texture();
    // A ridge's height (0..1) at ridge coordinate u.
    static double ridge_height(double u, double frequency, double phase, int shape);
    // The ridge's colour for this track, before the lightening of its crest.
    static Color ridge_color(int index, const TrackData& track);
    // The crest points of a ridge on a surface of that size for that camera point (reused buffer).
    static void ridge_crest(const Ridge& ridge, Vec2 size, Vec2 camera, std::vector<Vec2>& out);

protected:
    void paint_surface(CanvasItem& surface) override;

private:
    static void _sky(CanvasItem& surface, Vec2 size, const TrackData& track, const HiddenRows* hidden);
    static void _sun(CanvasItem& surface, Vec2 size);
    static void _night_sky(CanvasItem& surface, Vec2 size, Vec2 camera, std::string_view biome, double t);
    static void _moon(CanvasItem& surface, Vec2 size, bool halloween);
    static void _earth(CanvasItem& surface, Vec2 size);
    static void _clouds(CanvasItem& surface, Vec2 size, Vec2 camera, double t);
    static void _ridge(CanvasItem& surface, Vec2 size, Vec2 camera, const Ridge& ridge, const Color& color,
                       const Color& haze);

    HiddenRows _hidden;  // kept, so that marking it every frame allocates nothing
};

}  // namespace zk
