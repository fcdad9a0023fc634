// A row of dark silhouettes along the bottom edge of the screen, in front of the race world:
// tufts of grass, kelp under the sea, or stalagmites underground. It scrolls 1.35 times as fast
// as the world, as things nearer the viewer than the track would, and sways with the clock.
#pragma once

#include "data/TrackData.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Camera2D.h"
#include "race/backdrop/PaintedLayer.h"

#include <memory>

namespace zk {

class CanvasItem;

class Foreground : public PaintedLayer {
public:
    static constexpr int LAYER = 3;
    static constexpr double STEP = 46.0;  // px between elements
    static constexpr double PARALLAX = 1.35;
    static constexpr double JITTER = 24.0;      // px: each element moves by up to half of it
    static constexpr double BASE_DROP = 6.0;    // px below the bottom edge the elements stand on
    static constexpr double BAND_HEIGHT = 16.0;  // px, of which BAND_SHOWN show
    static constexpr double BAND_SHOWN = 9.0;
    static constexpr int KELP_EVERY = 3;
    static constexpr int STALAGMITE_EVERY = 2;

    Foreground();

    // Set by the creator before the layer enters the tree; without a track it draws nothing.
    NodeRef<Camera2D> camera;
    std::shared_ptr<const TrackData> track;

    // The whole row onto surface, size px, for the camera's own x (no shake) at time t (s).
    static void paint(CanvasItem& surface, Vec2 size, double camera_x, const TrackData& track, double t);
    // A fixed value in [0, 1) per element index and salt.
    static double hash(int i, int salt);
    // The first element index drawn and the screen x of element i, for the camera's x.
    static int first_index(double camera_x);
    static double element_x(int i, double camera_x);
    // Near black with a trace of the track's sky and hills.
    static Color silhouette_color(const TrackData& track);

protected:
    void paint_surface(CanvasItem& surface) override;

private:
    static void _grass(CanvasItem& surface, double x, double base, int i, double t, const Color& c);
    static void _kelp(CanvasItem& surface, double x, double base, int i, double t, const Color& c);
    static void _stalagmite(CanvasItem& surface, double x, double base, int i, const Color& c);
};

}  // namespace zk
