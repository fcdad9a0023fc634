// What the rider wants this tick. The controller writes it; the physics, the rig and everything
// that shows the bike read the same object.
#pragma once

namespace zk {

struct VehicleIntent {
    double throttle = 0.0;  // 0..1
    double brake = 0.0;     // 0..1
    double lean = 0.0;      // -1..1, +1 leans forward (nose down)

    void clear() { *this = VehicleIntent{}; }
};

}  // namespace zk
