/*
 * Simulates particles on the CPU in a fixed set of slots that are reused as particles die. Each
 * frame advance() first repairs the settings, then ages and moves the living particles, then lets
 * either the one-shot or the continuous path give birth through _emit(), and last asks for a
 * redraw. Because births follow the step, a new particle is first drawn at age 0, where it was
 * born. _alive mirrors the number of slots marked alive, so code that changes one must change the
 * other.
 */
#include "engine/scene/Particles2D.h"

#include "engine/math/MathUtil.h"
#include "engine/math/Transform2D.h"
#include "engine/render/Gradient.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

constexpr double DEG = PI / 180.0;

// Every emitter draws its own sequence; the counter keeps two emitters made together apart.
std::uint64_t next_seed() {
    // Multiplying by an odd constant modulo 2^64 gives different counts different seeds; counting
    // before use keeps the first seed from being 0.
    static std::uint64_t made = 0;
    return 0x9E3779B97F4A7C15ULL * ++made;
}

}  // namespace

// With points (0, 1), (0.5, 2), (1, 0), t = 0.25 lies halfway along the first line and gives 1.5.
// Two points with the same x make a jump: the first one's value holds at that x, the second one's
// just after it.
double ParticleCurve::sample(double t) const {
    if (points.empty()) {
        return 1.0;
    }
    if (t <= points.front().x) {
        return points.front().y;
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Vec2 a = points[i - 1];
        const Vec2 b = points[i];
        if (t <= b.x) {
            return b.x > a.x ? lerp(a.y, b.y, (t - a.x) / (b.x - a.x)) : b.y;
        }
    }
    return points.back().y;
}

Particles2D::Particles2D(std::string name) : Node2D(std::move(name)), _rng(next_seed()) {}

// Switching on an emitter that is already on changes nothing, so a running batch is not cut.
// Switching off leaves the living particles to age out in _step_particles().
void Particles2D::set_emitting(bool on) {
    if (on && !_emitting && _settings.one_shot) {
        restart();
        return;
    }
    if (on && !_emitting) {
        _emit_clock = 0.0;  // the first particle comes with the next frame
    }
    _emitting = on;
}

void Particles2D::restart() {
    for (Particle& p : _particles) {
        p.alive = false;
    }
    _alive = 0;
    _emit_clock = 0.0;
    _batch_clock = 0.0;
    _batch_born = 0;
    _emitting = true;
    queue_redraw();
}

void Particles2D::process(double delta) {
    advance(delta);
}

void Particles2D::advance(double delta) {
    _sanitise();
    _step_particles(delta);
    const Vec2 at = global_position();
    if (_settings.one_shot) {
        _emit_batch(delta, at);
    } else if (_emitting) {
        _emit_continuous(delta, at);
    }
    if (_alive > 0 || _drawn_any) {
        queue_redraw();
    }
}

// settings() hands out a mutable reference, so bad values can arrive at any time; they are
// repaired here before each step, and the code after it may divide by amount and lifetime.
void Particles2D::_sanitise() {
    _settings.amount = std::clamp(_settings.amount, 1, MAX_AMOUNT);
    if (!(_settings.lifetime >= MIN_LIFETIME)) {  // NaN too
        _settings.lifetime = MIN_LIFETIME;
    }
    _settings.explosiveness = is_finite(_settings.explosiveness) ? clampd(_settings.explosiveness, 0.0, 1.0) : 0.0;
    const auto amount = static_cast<std::size_t>(_settings.amount);
    if (_particles.size() != amount) {
        _particles.resize(amount);
        // The old slot index may lie beyond a shrunken vector, and dropped slots may have held
        // living particles, hence the fresh count.
        _next_slot = 0;
        _alive = static_cast<int>(std::count_if(_particles.begin(), _particles.end(),
                                                [](const Particle& p) { return p.alive; }));
    }
}

void Particles2D::_step_particles(double delta) {
    const Vec2 gravity = _settings.gravity;
    for (Particle& p : _particles) {
        if (!p.alive) {
            continue;
        }
        p.age += delta;
        // Death is tested before moving, so a living particle has age < life and draw() gets a
        // life fraction below 1.
        if (p.age >= p.life) {
            p.alive = false;
            --_alive;
            continue;
        }
        p.velocity += gravity * delta;
        const double speed = p.velocity.length();
        if (p.damping > 0.0 && speed > 0.0) {
            // Speed 100 with damping 50 over 0.1 s loses 5, so the velocity is scaled by 0.95. The
            // max stops a strong damping from reversing the motion.
            p.velocity *= std::max(0.0, speed - p.damping * delta) / speed;
        }
        p.position += p.velocity * delta;
        p.angle += p.spin * delta;
    }
}

// The clock counts down to the next birth. With lifetime 1 and amount 8 the interval is 0.125 s; a
// 0.3 s frame from clock 0 makes three births (-0.3, -0.175, -0.05) and leaves 0.075 s to wait.
void Particles2D::_emit_continuous(double delta, Vec2 at) {
    const double interval = _settings.lifetime / _settings.amount;
    _emit_clock -= delta;
    // Bounded by the slots: a long frame cannot make more than fit.
    for (int born = 0; _emit_clock <= 0.0 && born < _settings.amount; ++born) {
        _emit(at);
        _emit_clock += interval;
    }
    // Births missed in a very long frame are forgotten except for one interval; otherwise the
    // following frames would burst to catch up.
    _emit_clock = std::max(_emit_clock, -interval);
}

void Particles2D::_emit_batch(double delta, Vec2 at) {
    if (!_emitting) {
        return;
    }
    const int amount = _settings.amount;
    if (_batch_born < amount) {
        // Birth k is due at k·window/amount after the restart.
        const double window = (1.0 - _settings.explosiveness) * _settings.lifetime;
        // With lifetime 1, explosiveness 0.5 and amount 8 the window is 0.5 s; at clock 0.1,
        // floor(1.6) + 1 = 2 births are due. The +1 stands for birth 0, due at once. A window of 0
        // releases everything together and avoids the division.
        const int due = window <= 0.0
                            ? amount
                            : std::min(amount, static_cast<int>(std::floor(_batch_clock * amount / window)) + 1);
        for (; _batch_born < due; ++_batch_born) {
            _emit(at);
        }
        _batch_clock += delta;
        return;
    }
    if (_alive == 0) {
        // Cleared before the signal, so that a handler of finished may call restart() and have it
        // last.
        _emitting = false;
        finished.emit();
    }
}

// Searches for a dead slot from just past the last one filled, wrapping round; when all are alive
// the birth is dropped.
void Particles2D::_emit(Vec2 at) {
    const std::size_t count = _particles.size();
    for (std::size_t n = 0; n < count; ++n) {
        Particle& p = _particles[(_next_slot + n) % count];
        if (p.alive) {
            continue;
        }
        const ParticleSettings& s = _settings;
        // The order of these random draws is part of what a seed reproduces: reordering them or
        // adding one changes the runs of set_seed().
        const double turn = _rng.randf_range(-s.spread, s.spread) * DEG;
        const Vec2 dir = s.direction.normalized().rotated(turn);
        p = Particle{};
        p.position = at;
        p.velocity = dir * _rng.randf_range(s.speed_min, s.speed_max);
        p.angle = _rng.randf_range(s.angle_min, s.angle_max) * DEG;
        p.spin = _rng.randf_range(s.angular_velocity_min, s.angular_velocity_max) * DEG;
        p.scale = _rng.randf_range(s.scale_min, s.scale_max);
        p.damping = _rng.randf_range(s.damping_min, s.damping_max);
        p.life = s.lifetime;
        p.alive = true;
        ++_alive;
        _next_slot = (_next_slot + n + 1) % count;
        return;
    }
}

void Particles2D::draw() {
    // advance() still queues a redraw while this is true, so after the last death one more redraw
    // takes place, draws nothing and clears the flag.
    _drawn_any = _alive > 0;
    if (!_drawn_any) {
        return;
    }
    // Particles are kept in world space; undo the emitter's own placement.
    draw_set_transform(global_transform().affine_inverse());
    const ParticleSettings& s = _settings;
    const Vec2 half = s.texture ? s.texture->size() * 0.5 : Vec2{};
    for (const Particle& p : _particles) {
        if (!p.alive) {
            continue;
        }
        const double t = p.age / p.life;
        const Color color = s.color_ramp ? s.color * s.color_ramp->sample(t) : s.color;
        const double scale = p.scale * s.scale_curve.sample(t);
        draw_push_transform(Transform2D::from(p.angle, p.position, {scale, scale}));
        if (s.texture) {
            draw_texture(s.texture, -half, color);
        } else {
            draw_circle({}, UNTEXTURED_RADIUS, color);
        }
        draw_pop_transform();
    }
}

}  // namespace zk
