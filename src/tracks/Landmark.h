// One large set piece beside the track, drawn behind the roadside scenery: a shipwreck, a stepped
// pyramid, a ruined arch, a jungle temple, gear works, giant crystals, a volcano, a shrine gate,
// a pagoda, a baobab or a log cabin. Six kinds animate (sails, torches, gears and steam, a pulse,
// lava glow and smoke, chimney smoke) and redraw each frame while on screen; the rest draw once.
// Body colours pass through the track's tint; lights and smoke keep their own.
#pragma once

#include "data/TrackData.h"
#include "engine/math/Color.h"
#include "engine/math/Rect2.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"

#include <span>
#include <string>

namespace zk {

class Landmark : public Node2D {
public:
    // SHIP to CABIN; the kinds below them are world props.
    using Kind = TrackData::PropKind;
    static constexpr int FIRST_KIND = TrackData::FIRST_LANDMARK;
    static constexpr int DRAW_LAYER = -3;  // behind the scenery, in front of the world props

    explicit Landmark(std::string name = "Landmark") : Node2D(std::move(name)) {}

    static bool is_animated(Kind kind);
    // Where the kind draws, local px at scale 1; empty for a kind outside the list.
    static Rect2 extent(Kind kind);

    // pos is the anchor (the ground line lifted by the entry's up); a kind outside the list
    // draws nothing.
    void build(Kind kind, Vec2 pos, double scale, const Color& tint);

    Kind kind = Kind::SHIP;
    Color tint = Color::WHITE;
    double time() const { return _t; }
    double seed() const { return _seed; }

protected:
    void process(double delta) override;
    void draw() override;

private:
    // Body colours through the tint, alpha kept.
    Color _c(const Color& c) const;
    void _poly(std::span<const Vec2> points, const Color& fill, const Color& outline, double width = 3.0);
    void _line(std::span<const Vec2> points, const Color& color, double width, bool closed = false);

    void _draw_ship();
    void _draw_ship_mast(double x, double height, double sway);
    void _draw_pyramid();
    void _draw_arch();
    void _draw_temple();
    void _draw_gears();
    void _draw_crystals();
    void _draw_volcano();
    void _draw_torii();
    void _draw_pagoda();
    void _draw_baobab();
    void _draw_cabin();

    double _t = 0.0;
    double _seed = 0.0;
};

}  // namespace zk
