// The backdrop's animated decorations, chosen by the biome: the sky life (flocks of birds, bats,
// aircraft, a shooting star), drawn over the clouds in both looks, and the front life (drifting
// fog bands and a field of particles, or the underwater scene), drawn over the image layers of
// the textured look. Every position, size and colour is a fixed function of the clock and of
// the element's index: nothing is random and nothing is kept between frames.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <string_view>

namespace zk {

class CanvasItem;
class HiddenRows;
class VerticalVeil;

class BackdropLife {
public:
    BackdropLife() = delete;

    static void sky_life(CanvasItem& surface, Vec2 size, Vec2 camera, std::string_view biome);
    // under: bands not drawn yet that lie beneath the front life (the mist); its fog joins them
    // in one pass where nothing comes between. The bands leave out what hidden marks.
    static void front_life(CanvasItem& surface, Vec2 size, Vec2 camera, std::string_view biome,
                           VerticalVeil* under = nullptr, const HiddenRows* hidden = nullptr);
    // Four bands of fog of colour c and strength s that sway slowly and ignore the camera. They
    // reach past both edges whatever their sway, so on screen they vary only down it.
    static void add_fog(VerticalVeil& veil, Vec2 size, const Color& c, double strength);

    // The shapes, facing +x: a bird of size s with its wings at phase; one wing rooted at q with
    // flap F (sin of the phase); a bat centred at p.
    static void bird(CanvasItem& surface, Vec2 p, double s, double wing_phase, const Color& color);
    static void wing(CanvasItem& surface, Vec2 q, double s, double flap, const Color& color);
    static void bat(CanvasItem& surface, Vec2 p, double s, double wing_phase);

    // How visible bird flock f is at time t (0..1), and how far through its pass it is; a flock
    // out of its pass has fade 0.
    struct FlockPass {
        bool shown = false;
        double progress = 0.0;
        double fade = 0.0;
    };
    static FlockPass flock_pass(int flock, double t);
    // The pulse of firefly i at time t: 0.3 to 1.
    static double firefly_pulse(int i, double t);

private:
    static void _birds(CanvasItem& surface, Vec2 size, Vec2 camera, double t);
    static void _bats(CanvasItem& surface, Vec2 size, Vec2 camera, double t);
    static void _aircraft(CanvasItem& surface, Vec2 size, Vec2 camera, double t);
    static void _shooting_star(CanvasItem& surface, Vec2 size, double t);
};

}  // namespace zk
