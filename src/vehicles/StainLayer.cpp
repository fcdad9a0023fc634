/*
 * Keeps a capped list of ground stains and asks for a redraw whenever the list changes. draw
 * paints from oldest to newest, so a fresh stain covers the ones before it.
 */
#include "vehicles/StainLayer.h"

#include "engine/math/MathUtil.h"
#include "engine/os/Rng.h"
#include "vehicles/FXTextures.h"

namespace zk {

StainLayer::StainLayer(std::string name) : Node2D(std::move(name)) {
    set_z_index(DRAW_ORDER);
    // One slot above the cap, because add_stain pushes before it erases; the list then never needs
    // to reallocate.
    _stains.reserve(MAX_STAINS + 1);
}

void StainLayer::add_stain(Vec2 pos, Vec2 normal, std::string_view kind, double size) {
    const int variant = static_cast<int>(Rng::global().randi_range(0, FXTextures::SPLAT_VARIANTS - 1));
    // Flat ground's normal (0, -1) has the angle -π/2, which gives a stain angle of 0.
    _stains.push_back({pos, normal.angle() + 0.5 * PI, std::string(kind), size, variant});
    if (_stains.size() > MAX_STAINS) _stains.erase(_stains.begin());
    queue_redraw();
}

void StainLayer::clear() {
    _stains.clear();
    queue_redraw();
}

void StainLayer::draw() {
    for (const Stain& s : _stains) {
        draw_set_transform(s.pos, s.angle, {1.0, SQUASH});
        const double h = 0.5 * s.size;
        draw_texture_rect(FXTextures::splat(s.kind, s.variant), Rect2(-h, -h, s.size, s.size),
                          Color::WHITE.with_alpha(ALPHA));
    }
    draw_set_transform(Transform2D{});
}

}  // namespace zk
