// A CPU particle emitter. Particles live in world coordinates: moving the emitter moves where new
// ones are born, never the living ones. The emitter simulates and redraws in the frame step.
//
// A continuous emitter releases `amount` particles per lifetime, evenly, while it is emitting. A
// one-shot emitter releases one batch of `amount` per restart(), spread over the first
// (1 - explosiveness) of a lifetime, then stops and emits `finished` once the last one dies;
// restart() cuts a batch that is still running.
#pragma once

#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/os/Rng.h"
#include "engine/scene/Node2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zk {

class Gradient;
class Texture;

// A value over a particle's life (0 at birth, 1 at death): straight lines through the points,
// held flat before the first and after the last. No points means 1 throughout.
struct ParticleCurve {
    std::vector<Vec2> points;  // (life fraction, value), in rising life order

    double sample(double t) const;
};

struct ParticleSettings {
    int amount = 8;         // alive at most
    double lifetime = 1.0;  // s
    // World direction of the initial velocity; spread is its random turn either way (degrees).
    Vec2 direction{1.0, 0.0};
    double spread = 45.0;
    double speed_min = 0.0;  // px/s
    double speed_max = 0.0;
    Vec2 gravity;            // px/s², y down
    double damping_min = 0.0;  // px/s² taken off the speed, never past standstill
    double damping_max = 0.0;
    double angle_min = 0.0;    // degrees
    double angle_max = 0.0;
    double angular_velocity_min = 0.0;  // degrees/s
    double angular_velocity_max = 0.0;
    double scale_min = 1.0;
    double scale_max = 1.0;
    ParticleCurve scale_curve;
    // Drawn centred at its own size times the scale; without one each particle is a disc of
    // UNTEXTURED_RADIUS times the scale.
    std::shared_ptr<const Texture> texture;
    Color color;
    // Multiplies the colour over the life; none keeps it.
    std::shared_ptr<const Gradient> color_ramp;
    bool one_shot = false;
    double explosiveness = 0.0;  // 0..1
};

class Particles2D : public Node2D {
public:
    static constexpr int MAX_AMOUNT = 4096;
    static constexpr double MIN_LIFETIME = 0.001;    // s
    static constexpr double UNTEXTURED_RADIUS = 4.0;  // px

    explicit Particles2D(std::string name = "Particles2D");

    // Change freely between frames; lifetime takes effect for particles born next, and a smaller
    // amount drops the particles beyond it. Bad values are clamped: amount to 1..MAX_AMOUNT,
    // lifetime to at least MIN_LIFETIME, explosiveness to 0..1.
    ParticleSettings& settings() { return _settings; }
    const ParticleSettings& settings() const { return _settings; }

    // Continuous: whether particles are born. One-shot: true from restart() until the batch has
    // died out; switching it on is a restart, off stops further births.
    void set_emitting(bool on);
    bool is_emitting() const { return _emitting; }
    // Drops every living particle and starts again; a one-shot emitter releases a new batch.
    void restart();
    // Living particles.
    int alive_count() const { return _alive; }

    // Repeats the random draws of a run.
    void set_seed(std::uint64_t seed) { _rng.set_seed(seed); }

    // Advances the particles by delta seconds (the frame step calls it).
    void advance(double delta);

    // A one-shot batch has died out.
    Signal<> finished;

    struct Particle {
        Vec2 position;  // world px
        Vec2 velocity;  // px/s
        double angle = 0.0;  // rad
        double spin = 0.0;   // rad/s
        double scale = 1.0;
        double damping = 0.0;
        double age = 0.0;
        double life = 1.0;
        bool alive = false;
    };
    // The particle slots, alive or not, for tests and tools.
    const std::vector<Particle>& particles() const { return _particles; }

protected:
    void process(double delta) override;
    void draw() override;

private:
    void _sanitise();
    void _step_particles(double delta);
    void _emit_continuous(double delta, Vec2 at);
    void _emit_batch(double delta, Vec2 at);
    void _emit(Vec2 at);

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    Rng _rng;
    double _emit_clock = 0.0;   // continuous: s until the next birth
    double _batch_clock = 0.0;  // one-shot: s since restart
    int _batch_born = 0;        // one-shot: births so far
    int _alive = 0;
    std::size_t _next_slot = 0;
    bool _emitting = false;
    bool _drawn_any = false;    // the last redraw showed particles
};

}  // namespace zk
