// The particles around the local bike: dust and spray under the wheels in the terrain's colours,
// thrown clods, exhaust smoke, sparks, bursts on landings, crashes and water entry, bubbles and a
// mud plume while wading, blood on rider hits; it pushes the water pools the bike crosses, and
// its child "Stains" keeps the blood left on the ground. Re-aimed every frame, fired by the
// bike's signals. Also the two shared particle images (puff, smoke) of every emitter.
#pragma once

#include "data/GameData.h"
#include "data/TerrainData.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Motorcycle;
class Particles2D;
class RiderRagdoll;
class StainLayer;
class Texture;
class WaterSurface;
class Wheel;

class VehicleEffects : public Node2D {
public:
    using TerrainTable = GameData::Catalogue<TerrainData>;

    static constexpr int PUFF_SIZE = 32;
    static constexpr int SMOKE_SIZE = 96;
    static constexpr int DRAW_ORDER = 9;  // under the bike (10)

    // Dust: a wheel throws it above DUST_SPEED or skidding above DUST_SKID; the rear one also
    // while spinning up from standstill (push above DUST_PUSH).
    static constexpr double DUST_SPEED = 160.0;  // px/s
    static constexpr double DUST_SKID = 120.0;   // px/s
    static constexpr double DUST_PUSH = 0.5;
    static constexpr double PUSH_FADE_SPEED = 700.0;  // px/s at which the push is gone
    static constexpr double SPRAY_SPEED = 60.0;       // px/s in water: spray instead of dust
    static constexpr double CLOD_SKID = 160.0;        // px/s
    static constexpr double CLOD_THROTTLE = 0.6;
    static constexpr double CLOD_TOP_SPEED = 450.0;   // px/s: below it full throttle digs
    static constexpr double SCRAPE_SPEED = 260.0;     // px/s
    static constexpr double WADE_SPEED = 40.0;        // px/s: bubbles from here on
    static constexpr double PLUME_SPEED = 90.0;       // px/s
    static constexpr double LANDING_MIN = 150.0;      // px/s: softer landings raise nothing
    static constexpr double IMPACT_MIN = 420.0;       // px/s of a chassis hit before it sparks
    static constexpr double BLOOD_HIT = 380.0;        // px/s of a rider hit before it bleeds
    static constexpr double BURST_SPEED = 240.0;      // px/s at strength 1
    static constexpr double FAST_SPARKS = 520.0;      // px/s
    static constexpr double SPIKE_BLOOD = 0.5;
    static constexpr double STAIN_REACH_UP = 40.0;    // px above a rider hit where the ray starts
    static constexpr double STAIN_REACH_DOWN = 90.0;  // px below it where it ends
    static constexpr double CRASH_DB = -2.0;
    static constexpr double CRASH_PITCH = 0.75;

    // Read at every event, so switching blood off stops new blood at once; unset means on.
    using BloodSwitch = std::function<bool()>;

    explicit VehicleEffects(std::string name = "Effects");
    ~VehicleEffects() override;

    // Keeps the bike and the terrains, makes the emitters (fewer particles with low_quality) and
    // the stain layer, finds the track's water pools (built before) and listens to the bike.
    void setup(Motorcycle& moto, TerrainTable terrains, bool low_quality = false, BloodSwitch blood = {});
    void clear_stains();

    // A soft white disc fading linearly to transparent at its rim; made at first use, shared.
    static const std::shared_ptr<const Texture>& puff_texture();
    // A soft, noisy white smoke puff; made at first use, shared.
    static const std::shared_ptr<const Texture>& smoke_texture();

    // Null before setup.
    StainLayer* stains() const { return _stains; }
    Particles2D* dust(int wheel) const { return _dust[wheel]; }  // 0 rear, 1 front
    Particles2D* burst() const { return _burst; }
    Particles2D* smoke() const { return _smoke; }
    Particles2D* clods() const { return _clods; }
    Particles2D* sparks() const { return _sparks; }
    Particles2D* scrape() const { return _scrape; }
    Particles2D* blood() const { return _blood; }
    Particles2D* bubbles() const { return _bubbles; }
    Particles2D* plume() const { return _plume; }
    bool low_quality() const { return _low_quality; }

protected:
    void process(double delta) override;

private:
    struct Pool {
        NodeRef<Node> node;
        WaterSurface* surface = nullptr;
    };

    void _make_emitters();
    Particles2D* _emitter(const char* name, int count, int low_count, double life);
    void _find_pools();
    WaterSurface* _pool_at(double x) const;
    const TerrainData& _terrain_of(const Wheel& wheel) const;
    double _skid(const Wheel& wheel) const;
    bool _blood_on() const;

    void _update_body(const Motorcycle& moto, double speed, double throttle, bool active);
    void _update_water(const Motorcycle& moto, double speed, double delta);
    void _update_dust(int i, Wheel& wheel, double speed, double throttle, bool active);

    void _fire_burst(Vec2 at, const Color& color, double strength);
    static void _fire(Particles2D& emitter, Vec2 at, double max_speed);
    void _on_landing(double impact);
    void _on_water(double speed);
    void _on_crash(std::string_view reason);
    void _on_impact(double strength, Vec2 pos);
    void _on_rider_hit(Vec2 pos, double strength);

    NodeRef<Motorcycle> _moto;
    TerrainTable _terrains;
    TerrainData _default_terrain;
    BloodSwitch _blood_switch;
    bool _low_quality = false;
    std::vector<Pool> _pools;
    Particles2D* _dust[2] = {nullptr, nullptr};
    Particles2D* _burst = nullptr;
    Particles2D* _smoke = nullptr;
    Particles2D* _clods = nullptr;
    Particles2D* _sparks = nullptr;
    Particles2D* _scrape = nullptr;
    Particles2D* _blood = nullptr;
    Particles2D* _bubbles = nullptr;
    Particles2D* _plume = nullptr;
    StainLayer* _stains = nullptr;
};

}  // namespace zk
