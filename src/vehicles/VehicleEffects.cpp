/*
 * Creates the bike's particle emitters and stain layer once, then drives them in two ways. process
 * switches the continuous emitters on and off each frame and retunes them from speed, throttle,
 * wheel contact and terrain. The signal handlers fire the one-shot emitters for landings,
 * splashes, crashes and hits, and the rider's hits can also stain the ground and the bike.
 * Landing, water, crash and rider dust share a single burst emitter, so a new event restarts it
 * with its own color and speed. setup has to run before any of this has an effect.
 */
#include "vehicles/VehicleEffects.h"

#include "core/AudioManager.h"
#include "core/PhysLayers.h"
#include "engine/core/SceneTree.h"
#include "engine/math/MathUtil.h"
#include "engine/math/SimplexNoise.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Gradient.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Particles2D.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/RiderRagdoll.h"
#include "vehicles/SpriteArt.h"
#include "vehicles/StainLayer.h"
#include "vehicles/WaterSurface.h"
#include "vehicles/Wheel.h"

#include <cmath>

namespace zk {

namespace {

constexpr Vec2 UP{0.0, -1.0};
constexpr Vec2 PUFF_RISE{0.0, -30.0};  // px/s², the default gravity: dust drifts up
constexpr Color DEFAULT_DUST{0.8, 0.6, 0.45, 0.6};
constexpr Color SMOKE_COLOR{0.72, 0.76, 0.85, 0.5};
constexpr Color SPRAY_COLOR{0.85, 0.95, 1.0, 0.85};
constexpr Color SPLASH_COLOR{0.88, 0.96, 1.0, 0.92};
constexpr Color CRASH_DUST{0.75, 0.7, 0.65, 0.8};
constexpr Color RIDER_DUST{0.75, 0.65, 0.55, 0.8};
constexpr Vec2 PROCEDURAL_EXHAUST{-92.0, -4.0};  // chassis frame
constexpr Vec2 SMOKE_DIRECTION{-1.0, -0.25};
constexpr Vec2 SPRITE_SMOKE_DIRECTION{-1.0, -0.3};  // turned with the chassis

Image make_puff() {
    constexpr double HALF = 0.5 * VehicleEffects::PUFF_SIZE;
    const Gradient fade{{0.0, Color{1.0, 1.0, 1.0, 1.0}}, {1.0, Color{1.0, 1.0, 1.0, 0.0}}};
    return Image::radial_gradient(VehicleEffects::PUFF_SIZE, VehicleEffects::PUFF_SIZE, fade, {HALF, HALF}, HALF);
}

// Builds a soft round cloud in the alpha channel: a falloff from the centre multiplied by noise.
// The fixed seed gives the same image on each run.
Image make_smoke() {
    constexpr int N = VehicleEffects::SMOKE_SIZE;
    constexpr double HALF = 0.5 * N;
    const SimplexNoise noise({.frequency = 0.045, .octaves = 4, .lacunarity = 2.0, .gain = 0.5, .seed = 7});
    Image image(N, N);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            // Sampled at pixel centres: 0 in the middle and 1 at the inscribed circle. The corners
            // lie beyond 1 and are clamped to transparent below.
            const double d = Vec2{x + 0.5, y + 0.5}.distance_to({HALF, HALF}) / HALF;
            const double f = std::pow(clampd(1.0 - d, 0.0, 1.0), 1.4);
            const double v = 0.5 + 0.5 * clampd(noise.fractal(x, y), -1.0, 1.0);
            // Squaring v deepens the gaps: a v of 0.5 leaves 0.525 of the falloff, while a v of 1
            // gives 1.35, which the clamp may cut.
            image.set_pixel(x, y, Color{1.0, 1.0, 1.0, clampd(f * (0.25 + 1.1 * v * v), 0.0, 1.0)});
        }
    }
    return image;
}

// Every particle fades from 0.9 to nothing over its life.
const std::shared_ptr<const Gradient>& fade_ramp() {
    // Built on first use and then shared by the emitters, which hold it as const.
    static const auto ramp = std::make_shared<const Gradient>(
        std::initializer_list<GradientStop>{{0.0, Color::WHITE.with_alpha(0.9)}, {1.0, Color::WHITE.with_alpha(0.0)}});
    return ramp;
}

double sign(double v) { return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0); }

}  // namespace

VehicleEffects::VehicleEffects(std::string name) : Node2D(std::move(name)) {
    // Fallback for wheels whose terrain is not in the table. Factors of 1 leave size, amount and
    // lift unscaled, and a weight of 0 adds nothing to the dust's gravity.
    _default_terrain.dust_color = DEFAULT_DUST;
    _default_terrain.spray_amount = 1.0;
    _default_terrain.spray_size = 1.0;
    _default_terrain.spray_weight = 0.0;
    _default_terrain.spray_lift = 1.0;
}

VehicleEffects::~VehicleEffects() = default;

// One texture for the whole program, created at the first call; the smoke texture below works the
// same way.
const std::shared_ptr<const Texture>& VehicleEffects::puff_texture() {
    static const std::shared_ptr<const Texture> puff = Texture::create(make_puff());
    return puff;
}

const std::shared_ptr<const Texture>& VehicleEffects::smoke_texture() {
    static const std::shared_ptr<const Texture> smoke = Texture::create(make_smoke());
    return smoke;
}

// ---- Setting up ----

void VehicleEffects::setup(Motorcycle& moto, TerrainTable terrains, bool low_quality, BloodSwitch blood) {
    // The stain layer doubles as the mark that setup has run; a second call would otherwise add a
    // second set of emitters and connect the signals twice.
    if (_stains != nullptr) return;
    _moto = &moto;
    _terrains = std::move(terrains);
    _low_quality = low_quality;
    _blood_switch = std::move(blood);
    set_z_index(DRAW_ORDER);
    // Needs _low_quality already stored, because _emitter picks the particle counts from it.
    _make_emitters();
    _stains = make_child<StainLayer>("Stains");
    _find_pools();

    moto.impact_hit.connect(this, [this](double strength, Vec2 pos) { _on_impact(strength, pos); });
    moto.touched_down.connect(this, [this](double impact) { _on_landing(impact); });
    moto.crashed.connect(this, [this](std::string_view reason) { _on_crash(reason); });
    // The ragdoll is handed over only when the rider comes off, so its impact signal is connected
    // at that moment.
    moto.rider_dismounted.connect(this, [this](RiderRagdoll& rider) {
        rider.impact.connect(this, [this](Vec2 pos, double strength) { _on_rider_hit(pos, strength); });
    });
    if (VehiclePhysics* physics = moto.physics()) {
        physics->entered_water.connect(this, [this](double speed) { _on_water(speed); });
    }
}

// Gives each emitter the settings of light rising dust and leaves it switched off; _make_emitters
// then overrides what differs.
Particles2D* VehicleEffects::_emitter(const char* name, int count, int low_count, double life) {
    auto* e = make_child<Particles2D>(name);
    ParticleSettings& s = e->settings();
    s.amount = _low_quality ? low_count : count;
    s.lifetime = life;
    s.direction = UP;
    s.spread = 45.0;
    s.gravity = PUFF_RISE;
    s.speed_min = 25.0;
    s.speed_max = 90.0;
    s.texture = puff_texture();
    s.scale_min = 1.2;
    s.scale_max = 2.6;
    s.color = Color::WHITE;
    s.color_ramp = fade_ramp();
    e->set_emitting(false);
    return e;
}

// In this order, so that later ones draw on top.
void VehicleEffects::_make_emitters() {
    // For emitters fired by events: the high explosiveness releases nearly all particles at once,
    // and _fire restarts them for the next event.
    const auto one_shot = [](Particles2D* e) {
        e->settings().one_shot = true;
        e->settings().explosiveness = 0.95;
        return e;
    };
    _dust[0] = _emitter("DustRear", 12, 6, 0.55);
    _dust[1] = _emitter("DustFront", 12, 6, 0.55);

    _burst = one_shot(_emitter("Burst", 22, 10, 0.7));
    _burst->settings().speed_min = 90.0;
    _burst->settings().speed_max = BURST_SPEED;
    _burst->settings().spread = 70.0;

    _smoke = _emitter("Smoke", 18, 8, 1.3);
    ParticleSettings& smoke = _smoke->settings();
    smoke.texture = smoke_texture();
    smoke.direction = SMOKE_DIRECTION;
    smoke.spread = 14.0;
    smoke.speed_min = 25.0;
    smoke.speed_max = 75.0;
    smoke.gravity = {0.0, -38.0};
    smoke.damping_min = 20.0;
    smoke.damping_max = 45.0;
    smoke.angle_min = 0.0;
    smoke.angle_max = 360.0;
    smoke.angular_velocity_min = -35.0;
    smoke.angular_velocity_max = 35.0;
    smoke.scale_min = 0.35;
    smoke.scale_max = 0.7;
    // Each puff starts at a quarter of its scale and swells to full size by the end of its life.
    smoke.scale_curve.points = {{0.0, 0.25}, {1.0, 1.0}};
    smoke.color = SMOKE_COLOR;

    // Positive gravity pulls particles down; the bubbles and the plume pass negative values and
    // rise instead.
    const auto falling = [this](const char* name, int count, int low, double life, Vec2 direction, double spread,
                                double speed_min, double speed_max, double gravity, double scale_min,
                                double scale_max) {
        Particles2D* e = _emitter(name, count, low, life);
        ParticleSettings& s = e->settings();
        s.direction = direction;
        s.spread = spread;
        s.speed_min = speed_min;
        s.speed_max = speed_max;
        s.gravity = {0.0, gravity};
        s.scale_min = scale_min;
        s.scale_max = scale_max;
        return e;
    };
    _clods = falling("Clods", 9, 4, 0.7, {-1.0, -1.0}, 35.0, 140.0, 320.0, 900.0, 0.25, 0.55);
    // The count is 14 in both qualities, as a short burst would look bare with fewer; the blood
    // keeps its count too.
    _sparks = one_shot(falling("Sparks", 14, 14, 0.4, UP, 80.0, 140.0, 420.0, 900.0, 0.1, 0.28));
    _sparks->settings().color = {1.0, 0.82, 0.35};
    _scrape = falling("Scrape", 12, 6, 0.3, UP, 60.0, 90.0, 300.0, 900.0, 0.08, 0.22);
    _scrape->settings().color = {1.0, 0.78, 0.3};
    _blood = one_shot(falling("Blood", 18, 18, 0.75, UP, 150.0, 140.0, 380.0, 1100.0, 0.2, 0.5));
    _blood->settings().color = {0.66, 0.03, 0.06, 0.95};
    _bubbles = falling("Bubbles", 16, 8, 0.9, UP, 25.0, 30.0, 90.0, -140.0, 0.12, 0.3);
    _bubbles->settings().color = {1.0, 1.0, 1.0, 0.55};
    _plume = falling("Plume", 18, 8, 1.3, {-1.0, -0.5}, 70.0, 20.0, 90.0, -12.0, 1.0, 2.4);
    _plume->settings().color = {0.5, 0.36, 0.24, 0.5};
}

// The pools are built with the track, before the bike's effects.
void VehicleEffects::_find_pools() {
    // Emptied first, so a repeated search does not list a pool twice. Outside the tree the list
    // stays empty and the water effects simply find no pool.
    _pools.clear();
    if (!is_inside_tree()) return;
    for (Node* node : tree()->nodes_in_group(WaterSurface::GROUP)) {
        if (auto* surface = dynamic_cast<WaterSurface*>(node)) _pools.push_back({node, surface});
    }
}

WaterSurface* VehicleEffects::_pool_at(double x) const {
    for (const Pool& p : _pools) {
        // The node reference is tested before the raw surface pointer is used, so a pool that has
        // gone is skipped. Where pools overlap, the first one found wins.
        if (p.node.get() != nullptr && p.surface->contains_x(x)) return p.surface;
    }
    return nullptr;
}

const TerrainData& VehicleEffects::_terrain_of(const Wheel& wheel) const {
    const auto it = _terrains.find(wheel.terrain_id);
    // An unknown id and an entry without data both lead to the default terrain, so callers always
    // get something to read.
    return it != _terrains.end() && it->second ? *it->second : _default_terrain;
}

double VehicleEffects::_skid(const Wheel& wheel) const {
    const Motorcycle* moto = _moto.get();
    const double forward = moto != nullptr && moto->physics() != nullptr ? moto->physics()->forward_speed : 0.0;
    // The gap between rim speed and bike speed: 40 rad/s on a 20 px wheel is 800 px/s, and at 500
    // px/s forward the skid is 300. A locked wheel counts as much as a spinning one.
    return std::abs(wheel.angular_velocity * wheel.radius - forward);
}

// With no switch supplied, blood is on. The switch is asked at each event, so a change takes
// effect at once.
bool VehicleEffects::_blood_on() const { return !_blood_switch || _blood_switch(); }

void VehicleEffects::clear_stains() {
    if (_stains != nullptr) _stains->clear();
}

// ---- Every frame ----

void VehicleEffects::process(double delta) {
    Motorcycle* moto = _moto.get();
    // A null _stains means setup has not run and there are no emitters to update yet.
    if (moto == nullptr || moto->chassis() == nullptr || _stains == nullptr) return;
    const double speed = moto->speed();
    const double throttle = moto->intent().throttle;
    const bool active = moto->state() == Motorcycle::State::ACTIVE;
    _update_body(*moto, speed, throttle, active);
    _update_water(*moto, speed, delta);
    _update_dust(0, *moto->rear_wheel(), speed, throttle, active);
    _update_dust(1, *moto->front_wheel(), speed, throttle, active);
}

void VehicleEffects::_update_body(const Motorcycle& moto, double speed, double throttle, bool active) {
    const Chassis& chassis = *moto.chassis();
    // Set before the state check, so a crashed bike sliding on its body still scrapes.
    _scrape->set_emitting(chassis.body_contact && speed > SCRAPE_SPEED);
    _scrape->set_position(chassis.global_position() - chassis.contact_normal * 18.0);
    // Must switch these off explicitly: the code that normally decides them is skipped, and they
    // would keep their last state.
    if (!active) {
        _smoke->set_emitting(false);
        _clods->set_emitting(false);
        return;
    }

    const Transform2D xf = chassis.global_transform();
    const Wheel& rear = *moto.rear_wheel();
    if (SpriteArt::enabled()) {
        const Vec2 front = moto.front_wheel()->global_position();
        _smoke->set_position(SpriteArt::exhaust_world(xf, rear.global_position(), front, moto.stats().wheelbase));
        // The direction is given in the chassis frame, so it is turned to keep the smoke leaving
        // along the exhaust when the bike pitches.
        _smoke->settings().direction = SPRITE_SMOKE_DIRECTION.rotated(xf.rotation());
    } else {
        _smoke->set_position(xf.xform(PROCEDURAL_EXHAUST));
    }
    // The alpha runs from 0.22 at idle to 0.62 at full throttle.
    _smoke->settings().color = SMOKE_COLOR.with_alpha(0.22 + 0.4 * throttle);
    _smoke->set_emitting(true);

    const double skid = _skid(rear);
    // Clods fly from a sliding wheel, or from hard throttle at low speed even before the wheel
    // slips much.
    _clods->set_emitting(rear.grounded && !rear.in_water &&
                         (skid > CLOD_SKID || (throttle > CLOD_THROTTLE && speed < CLOD_TOP_SPEED)));
    const TerrainData& t = _terrain_of(rear);
    ParticleSettings& s = _clods->settings();
    // The normal points out of the ground, so subtracting it leads from the hub down to the
    // contact, 2 px inside the rim.
    _clods->set_position(rear.global_position() - rear.ground_normal * (rear.radius - 2.0));
    s.color = t.dust_color.darkened(0.25);
    // The terrain's amount changes the size of the clods, not their number, and is bounded so that
    // none become invisible or huge.
    const double size = t.spray_size * clampd(t.spray_amount, 0.6, 1.6);
    s.scale_min = 0.25 * size;
    s.scale_max = 0.55 * size;
    s.speed_max = 320.0 * (0.8 + 0.4 * throttle) * t.spray_lift;
}

// Whatever the bike's state: a crashed bike still churns the water it lies in.
void VehicleEffects::_update_water(const Motorcycle& moto, double speed, double delta) {
    const Wheel* wheels[] = {moto.rear_wheel(), moto.front_wheel()};
    const Wheel* deepest = nullptr;
    const double dir = sign(moto.chassis()->linear_velocity.x);
    // A 120 Hz frame counts as 0.5, so the total push over a second does not depend on the frame
    // rate.
    const double frames = delta * 60.0;  // the pushes are tuned per 60 Hz frame
    for (const Wheel* w : wheels) {
        if (!w->in_water || speed < WADE_SPEED) continue;
        // One bubble and one plume emitter serve both wheels and follow the deeper one; at equal
        // depth the rear wheel keeps them.
        if (deepest == nullptr || w->submerge > deepest->submerge) deepest = w;
        const Vec2 at = w->global_position();
        if (WaterSurface* pool = _pool_at(at.x)) {
            // Opposite pushes under the wheel and just ahead of it shape a bow wave. At 600 px/s
            // and half submerged they are -1.26 and 0.78 per 60 Hz frame.
            pool->disturb(at.x, -clampd(speed * 0.0042 * w->submerge, 0.0, 3.6) * frames);
            pool->disturb(at.x + dir * (w->radius + 8.0), clampd(speed * 0.0026 * w->submerge, 0.0, 2.2) * frames);
        }
    }
    _bubbles->set_emitting(deepest != nullptr);
    _plume->set_emitting(deepest != nullptr && speed > PLUME_SPEED);
    if (deepest == nullptr) return;
    const Vec2 at = deepest->global_position();
    _bubbles->set_position(at + Vec2{0.0, 0.2 * deepest->radius});
    _plume->set_position(at + Vec2{0.0, 0.55 * deepest->radius});
}

void VehicleEffects::_update_dust(int i, Wheel& wheel, double speed, double throttle, bool active) {
    Particles2D& e = *_dust[i];
    ParticleSettings& s = e.settings();
    const Vec2 at = wheel.global_position();
    // In water the same emitter throws spray instead. The color, gravity, speed, spread and
    // position changed here are assigned again on the dry path, so dust returns once the wheel is
    // out.
    if (wheel.in_water && speed > SPRAY_SPEED) {
        e.set_emitting(true);
        s.color = SPRAY_COLOR;
        s.gravity = {0.0, 420.0};
        s.speed_max = clampd(120.0 + 0.35 * speed, 120.0, 520.0);
        s.spread = 60.0;
        e.set_position(at + Vec2{0.0, 0.2 * wheel.radius});
        return;
    }
    // Only the rear wheel is driven, so only it gets throttle dust, which fades out toward
    // PUSH_FADE_SPEED.
    const double push = i == 0 ? throttle * (1.0 - clampd(speed / PUSH_FADE_SPEED, 0.0, 1.0)) : 0.0;
    const double skid = _skid(wheel);
    // Only a wheel on the ground of a riding bike throws dust: a crashed bike's wheel spinning
    // in the air throws none, however fast it turns.
    const bool rolling = wheel.grounded && active;
    // The settings below are updated even while the emitter is off, so it starts with current
    // values.
    e.set_emitting(rolling && (speed > DUST_SPEED || skid > DUST_SKID || (i == 0 && push > DUST_PUSH)));

    const TerrainData& t = _terrain_of(wheel);
    const double grow = t.spray_size * (1.0 + 0.5 * push);
    s.gravity = PUFF_RISE + Vec2{0.0, t.spray_weight};
    s.spread = 45.0 + 25.0 * push;
    e.set_position(at - wheel.ground_normal * (wheel.radius - 4.0));
    s.color = t.dust_color;
    s.scale_min = 1.2 * grow;
    s.scale_max = 2.6 * grow;
    // At 500 px/s with a skid of 300, a lift of 1 and no push, this is 60 + 40 + 30 = 130.
    s.speed_max = clampd((60.0 + 0.08 * speed + 0.1 * skid) * t.spray_lift * (1.0 + 0.6 * push), 60.0, 320.0);
}

// ---- Events ----

void VehicleEffects::_fire(Particles2D& emitter, Vec2 at, double max_speed) {
    // Position and speed are set before the restart, so the new particles leave from the right
    // place at the right speed.
    emitter.set_position(at);
    emitter.settings().speed_max = max_speed;
    emitter.restart();
}

void VehicleEffects::_fire_burst(Vec2 at, const Color& color, double strength) {
    _burst->settings().color = color;
    _fire(*_burst, at, BURST_SPEED * strength);
}

void VehicleEffects::_on_landing(double impact) {
    Motorcycle* moto = _moto.get();
    if (moto == nullptr || impact < LANDING_MIN) return;
    // The rear wheel is tried first and the loop ends at the first grounded one, so a landing
    // gives one burst at most.
    for (const Wheel* w : {moto->rear_wheel(), moto->front_wheel()}) {
        if (!w->grounded) continue;
        _burst->settings().gravity = PUFF_RISE;
        const Vec2 contact = w->global_position() - w->ground_normal * w->radius;
        // An impact of 700 gives full strength; the limits hold below 280 and above 980.
        _fire_burst(contact, _terrain_of(*w).dust_color, clampd(impact / 700.0, 0.4, 1.4));
        return;
    }
}

void VehicleEffects::_on_water(double speed) {
    Motorcycle* moto = _moto.get();
    if (moto == nullptr) return;
    // The front wheel is assumed when the rear one is not in the water.
    const Wheel& w = moto->rear_wheel()->in_water ? *moto->rear_wheel() : *moto->front_wheel();
    const Vec2 at = w.global_position();
    if (WaterSurface* pool = _pool_at(at.x)) {
        // Entering at 400 px/s pushes the surface by -12 and adds a ripple of strength 0.8; unlike
        // wading, this happens once and is not scaled by frame time.
        pool->disturb(at.x, -clampd(0.03 * speed, 2.0, 22.0));
        pool->add_ripple(at.x, clampd(speed / 500.0, 0.5, 1.8));
    }
    _burst->settings().gravity = {0.0, 560.0};
    _fire_burst(at, SPLASH_COLOR, clampd(speed / 420.0, 0.7, 2.3));
}

void VehicleEffects::_on_crash(std::string_view reason) {
    Motorcycle* moto = _moto.get();
    if (moto == nullptr) return;
    const Vec2 at = moto->chassis()->global_position();
    _burst->settings().gravity = PUFF_RISE;
    _fire_burst(at, CRASH_DUST, 1.6);
    // Other crashes end with the dust; spikes add sparks, a second crash sound and, if allowed,
    // blood.
    if (reason != Motorcycle::SPIKES) return;
    _fire(*_sparks, at + Vec2{0.0, 30.0}, FAST_SPARKS);
    if (AudioManager* audio = AudioManager::instance()) audio->play_sfx("crash", CRASH_DB, CRASH_PITCH);
    if (!_blood_on()) return;
    _fire(*_blood, at, FAST_SPARKS);
    moto->condition().add_blood(SPIKE_BLOOD);
}

void VehicleEffects::_on_impact(double strength, Vec2 pos) {
    if (strength < IMPACT_MIN) return;
    // A strength of 500 throws sparks at up to 300 px/s.
    _fire(*_sparks, pos, clampd(0.6 * strength, 200.0, 520.0));
}

void VehicleEffects::_on_rider_hit(Vec2 pos, double strength) {
    // Dust comes with each hit, before the checks, because it needs neither the bike nor the blood
    // setting.
    _fire_burst(pos, RIDER_DUST, clampd(strength / 900.0, 0.3, 1.2));
    Motorcycle* moto = _moto.get();
    if (moto == nullptr || strength < BLOOD_HIT || !_blood_on()) return;
    _fire(*_blood, pos, clampd(0.7 * strength, 180.0, 520.0));
    // Marks the bike as well: a strength of 440 adds 0.2, and one hit adds no more than 0.4.
    moto->condition().add_blood(clampd(strength / 2200.0, 0.05, 0.4));
    PhysicsWorld2D* world = is_inside_tree() ? PhysicsWorld2D::find(*tree()) : nullptr;
    if (world == nullptr) return;
    // The ray starts above the hit and ends below it, so the surface is found even if the body
    // part has sunk slightly into the ground or is just over it.
    const std::optional<RayHit2D> hit =
        world->ray_cast(pos + Vec2{0.0, -STAIN_REACH_UP}, pos + Vec2{0.0, STAIN_REACH_DOWN}, PhysLayers::TERRAIN);
    // With no terrain in reach no stain is left. A strength of 400 makes one of 48 px.
    if (hit) _stains->add_stain(hit->point, hit->normal, "blood", clampd(0.12 * strength, 26.0, 74.0));
}

}  // namespace zk
