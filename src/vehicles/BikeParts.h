// The parts of one bike that its simulation steps act on, gathered once by the bike that owns
// them and held by the physics step and the drive it runs.
#pragma once

namespace zk {

class Chassis;
class VerletRig;
class Wheel;
struct Suspension;
struct VehicleIntent;
struct VehicleStats;

struct BikeParts {
    const VehicleStats* stats = nullptr;
    Chassis* chassis = nullptr;
    Wheel* rear = nullptr;
    Wheel* front = nullptr;
    Suspension* rear_susp = nullptr;
    Suspension* front_susp = nullptr;
    const VehicleIntent* intent = nullptr;
    VerletRig* rig = nullptr;  // absent: the tick moves nothing
};

}  // namespace zk
