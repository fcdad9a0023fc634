// A bike with its effects riding a built track in a TrackView's tree, wired to the track the way
// the race wires it (ride surface, water, the drawn ground), stepped as the game steps it: two
// physics ticks at 120 Hz and one frame, the camera on the bike. Header-only for the benches.
#pragma once

#include "TrackView.h"

#include "data/catalogue/ContentDefs.h"
#include "engine/core/SceneTree.h"
#include "tracks/TrackGeometry.h"
#include "tracks/TrackManager.h"
#include "tracks/TrackProfile.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/MotorcycleVisual.h"
#include "vehicles/VehicleEffects.h"

#include <memory>

namespace zk::test {

class TrackRide {
public:
    static constexpr double TICK = 1.0 / 120.0;

    // The view's track must be built; the bike starts at rest on the ground at x.
    TrackRide(TrackView& view, const TrackProfile::Terrains& terrains, double x) : _view(view) {
        TrackManager* track = view.track;
        const auto data = std::make_shared<const VehicleData>(ContentDefs::vehicles().front());
        moto = view.tree.root()->make_child<Motorcycle>("Motorcycle");
        moto->build(data, VehicleStats::from_data(*data), terrains, Transform2D{}, false);
        moto->rig().surface_query = [track](double at, double from_y) { return track->surface_at(at, from_y); };
        moto->physics()->water_query = [track](Vec2 position, double radius) {
            return track->geometry()->water_submerge(position, radius);
        };
        moto->visual()->ground_query = [track](double at) {
            return Vec2{track->ground_y_at(at), TrackProfile::slope_angle_at(track->points(), at, 30.0)};
        };
        effects = view.tree.root()->make_child<VehicleEffects>();
        effects->setup(*moto, terrains);
        place(x);
    }

    void place(double x) { moto->recover(_view.track->ground_transform_at(x, moto->ride_height())); }

    // One game frame; the camera follows the chassis by `lead` px ahead and `lift` above.
    void frame(Vec2 lead = {}, double zoom = 1.0) {
        _view.tree.physics_step(TICK);
        _view.tree.physics_step(TICK);
        _view.look_at(moto->chassis()->global_position() + lead, zoom);
        _view.frame(2.0 * TICK);
    }
    void ride(double seconds, Vec2 lead = {}, double zoom = 1.0) {
        for (double t = 0.0; t < seconds; t += 2.0 * TICK) frame(lead, zoom);
    }

    Motorcycle* moto = nullptr;
    VehicleEffects* effects = nullptr;

private:
    TrackView& _view;
};

}  // namespace zk::test
