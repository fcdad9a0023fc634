// The built-in terrains, bikes and upgrades; the tracks are in ContentDefsTracks.cpp.
#include "data/catalogue/ContentDefs.h"

#include <map>
#include <string>
#include <utility>

namespace zk {
namespace {

// The terrain table fills this with four bare numbers, so the member order is part of the table's
// format: {1.5, 0.8, 520.0, 1.2} for mud means amount 1.5, size 0.8, weight 520 and lift 1.2.
// Reordering the members would still compile and would change every terrain.
struct Spray {
    double amount = 1.0;
    double size = 1.0;
    double weight = 0.0;
    double lift = 1.0;
};

// Five doubles and then three colours stand side by side, so two swapped arguments compile without
// a word. Ice, for example, reads grip 0.07, rolling resistance 0.02, drive efficiency 1.0,
// roughness 0 and bounce 0.
TerrainData terrain(std::string id, std::string display_name, double grip, double rolling_resistance,
                    double drive_efficiency, double roughness, double bounce, Color top, Color fill, Color dust,
                    Spray spray) {
    // A field that is not assigned below keeps the default TerrainData gives it.
    TerrainData t;
    t.id = std::move(id);
    t.display_name = std::move(display_name);
    t.grip = grip;
    t.rolling_resistance = rolling_resistance;
    t.drive_efficiency = drive_efficiency;
    t.roughness = roughness;
    t.bounce = bounce;
    t.color_top = top;
    t.color_fill = fill;
    t.dust_color = dust;
    // The record has no spray member of its own: the group is spread over four separate fields.
    t.spray_amount = spray.amount;
    t.spray_size = spray.size;
    t.spray_weight = spray.weight;
    t.spray_lift = spray.lift;
    return t;
}

// The bike's other values are set one by one on the returned record.
VehicleData vehicle(std::string id, std::string display_name, std::string description, int price,
                    bool unlocked_by_default) {
    // Starts from the defaults in VehicleData.h, so a bike below lists just what sets it apart.
    // Changing a default there changes each bike that does not set that field.
    VehicleData v;
    v.id = std::move(id);
    v.display_name = std::move(display_name);
    v.description = std::move(description);
    v.price = price;
    v.unlocked_by_default = unlocked_by_default;
    return v;
}

// The two maps work differently: a mods entry is a fraction per level that scales a stat, an adds
// entry is an amount per level added to it. Putting a stat in the wrong map changes its effect,
// not just its size.
UpgradeData upgrade(std::string id, std::string display_name, std::string description, int order,
                    std::vector<int> costs, std::map<std::string, double> mods, std::map<std::string, double> adds) {
    UpgradeData u;
    u.id = std::move(id);
    u.display_name = std::move(display_name);
    u.description = std::move(description);
    u.order = order;
    // The top level follows from the price list, so five costs give max_level 5 and cost_for has a
    // price for each level from 0 to 4. It must be read before the next line moves the list away.
    u.max_level = static_cast<int>(costs.size());
    u.costs = std::move(costs);
    u.mods = std::move(mods);
    u.adds = std::move(adds);
    return u;
}

}  // namespace

// The id is also the record's file name when the catalogue is written, so it must stay within
// lowercase letters, digits and underscores; the display name is free text, as with "moondust" and
// "Moon dust". Dust colours carry a fourth component, the other two colours do not. Spray weight
// may be negative, as for sand at -10 and moon dust at -90.
std::vector<TerrainData> ContentDefs::terrains() {
    // id, name, grip, rolling resistance, drive efficiency, roughness, bounce, top, fill, dust,
    // spray {amount, size, weight, lift}
    return {
        terrain("dirt", "Dirt", 0.92, 0.1, 1.0, 0.0, 0.0, {0.8, 0.37, 0.22}, {0.56, 0.23, 0.15}, {0.86, 0.56, 0.4, 0.6},
                {1.0, 1.0, 0.0, 1.0}),
        terrain("mud", "Mud", 0.55, 0.55, 0.75, 0.0, 0.0, {0.4, 0.27, 0.17}, {0.29, 0.19, 0.13}, {0.4, 0.28, 0.18, 0.7},
                {1.5, 0.8, 520.0, 1.2}),
        terrain("rock", "Rock", 0.85, 0.15, 1.0, 4.0, 0.05, {0.62, 0.58, 0.58}, {0.42, 0.38, 0.4},
                {0.7, 0.68, 0.68, 0.5}, {0.7, 0.55, 380.0, 1.4}),
        terrain("sand", "Sand", 0.5, 0.7, 0.8, 2.0, 0.0, {0.93, 0.78, 0.46}, {0.82, 0.62, 0.34},
                {0.95, 0.84, 0.55, 0.7}, {1.9, 1.6, -10.0, 1.3}),
        terrain("ice", "Ice", 0.07, 0.02, 1.0, 0.0, 0.0, {0.8, 0.93, 0.98}, {0.55, 0.75, 0.88}, {0.9, 0.97, 1.0, 0.5},
                {1.3, 0.7, 140.0, 1.1}),
        terrain("moondust", "Moon dust", 0.62, 0.22, 0.92, 3.0, 0.32, {0.62, 0.63, 0.7}, {0.36, 0.37, 0.46},
                {0.78, 0.8, 0.88, 0.55}, {1.4, 1.2, -90.0, 1.5}),
        terrain("snow", "Snow", 0.55, 0.52, 0.78, 1.0, 0.0, {0.94, 0.97, 1.0}, {0.62, 0.74, 0.88},
                {0.95, 0.98, 1.0, 0.7}, {1.6, 1.1, 120.0, 1.2}),
        terrain("ash", "Volcanic ash", 0.66, 0.3, 0.9, 3.0, 0.02, {0.3, 0.27, 0.29}, {0.13, 0.11, 0.12},
                {0.55, 0.5, 0.5, 0.6}, {1.6, 1.2, 60.0, 1.2}),
        terrain("autumn", "Fallen leaves", 0.68, 0.4, 0.88, 2.0, 0.0, {0.78, 0.4, 0.12}, {0.4, 0.21, 0.1},
                {0.85, 0.52, 0.25, 0.6}, {1.7, 1.2, 20.0, 1.2}),
        terrain("blossom", "Blossom soil", 0.62, 0.34, 0.9, 1.5, 0.0, {0.96, 0.72, 0.8}, {0.56, 0.37, 0.43},
                {0.98, 0.78, 0.84, 0.6}, {1.5, 1.1, 0.0, 1.3}),
        terrain("savanna", "Dry savanna", 0.62, 0.45, 0.88, 2.5, 0.0, {0.88, 0.72, 0.3}, {0.58, 0.38, 0.17},
                {0.92, 0.78, 0.4, 0.6}, {1.8, 1.4, 0.0, 1.1}),
    };
}

// The bikes form one chain: each but the first names the bike before it in requires_vehicle, and
// price, displacement, torque and podiums_needed rise along it. To insert a bike, point its
// requires_vehicle at the one before and the next bike's at the new id, and pick values between
// the two neighbours. No bike sets color_secondary, so they share the default.
std::vector<VehicleData> ContentDefs::vehicles() {
    // The starting bike: free, unlocked from the beginning and with no bike required before it.
    // Its handling is wholly the VehicleData defaults, such as max_speed 1000 and torque 110000,
    // which makes it the baseline for the others.
    VehicleData rookie =
        vehicle("rookie", "Rookie", "Red Valley bike. Balanced and easy: perfect for learning.", 0, true);
    rookie.displacement_cc = 125;
    rookie.podiums_needed = 0;
    rookie.color_primary = Color{0.9, 0.25, 0.15};
    rookie.color_rider = Color{0.2, 0.45, 0.85};

    // Its stability of 0.3 is the lowest in the list, next to an acceleration of 0.85 and a light
    // 8.5 weight, which fits the wheelie warning in its text.
    VehicleData falcon = vehicle("falcon", "Dune Falcon",
                                 "Desert bike. Launches fast and sips fuel. Watch out for wheelies.", 1600, false);
    falcon.requires_vehicle = "rookie";
    falcon.displacement_cc = 150;
    falcon.podiums_needed = 2;
    // Smaller means less fuel used: the two bikes described as sipping fuel are the ones below 1,
    // this one and the wave.
    falcon.fuel_economy = 0.6;
    falcon.max_speed = 1060;
    falcon.torque = 135000;
    falcon.acceleration = 0.85;
    falcon.weight = 8.5;
    falcon.stability = 0.3;
    falcon.air_control = 15;
    falcon.color_primary = Color{0.95, 0.75, 0.2};
    falcon.color_rider = Color{0.15, 0.15, 0.2};

    // Has the highest grip, 1.3, and the highest wind_resist, 0.6. The suspension is softer than
    // the default, 280 against 300, and gets 60 px of travel instead of 48 to make room for it.
    VehicleData ranger = vehicle("ranger", "Frost Ranger",
                                 "Snow bike. Big grip and long suspension, and it cuts through the wind.", 2700, false);
    ranger.requires_vehicle = "falcon";
    ranger.displacement_cc = 200;
    ranger.podiums_needed = 5;
    ranger.wind_resist = 0.6;
    ranger.max_speed = 1080;
    ranger.torque = 138000;
    ranger.acceleration = 0.6;
    ranger.weight = 11;
    ranger.grip = 1.3;
    ranger.susp_stiffness = 280;
    ranger.susp_compression = 45;
    ranger.susp_rebound = 70;
    ranger.susp_travel = 60;
    ranger.stability = 0.65;
    ranger.air_control = 12;
    ranger.color_primary = Color{0.35, 0.65, 0.95};
    ranger.color_rider = Color{0.92, 0.95, 1.0};

    // The heaviest bike at 15, twice the orbit's 7.5, with the highest stability and the lowest
    // air_control.
    VehicleData titan =
        vehicle("titan", "Yule Titan",
                "Christmas bike. Heavy and stable, it lands like a rock and shrugs off the wind.", 4000, false);
    titan.requires_vehicle = "ranger";
    titan.displacement_cc = 250;
    titan.podiums_needed = 9;
    titan.wind_resist = 0.4;
    titan.max_speed = 1100;
    titan.torque = 142000;
    titan.acceleration = 0.6;
    titan.weight = 15;
    titan.grip = 1.05;
    titan.susp_stiffness = 430;
    titan.susp_compression = 55;
    titan.susp_rebound = 80;
    titan.susp_travel = 52;
    titan.stability = 0.9;
    titan.air_control = 9.5;
    // The only bike with its own geometry; the rest keep a 30 px wheel and a 130 px wheelbase.
    titan.wheel_radius = 33;
    titan.wheelbase = 140;
    titan.color_primary = Color{0.8, 0.15, 0.18};
    titan.color_rider = Color{0.95, 0.95, 0.95};

    // Only the stiffness of the suspension is raised here; compression, rebound and travel stay at
    // 55, 60 and 48.
    VehicleData storm = vehicle("storm", "Night Storm",
                                "Night bike. Very high top speed and a long headlight beam, but twitchy.", 5400, false);
    storm.requires_vehicle = "titan";
    storm.displacement_cc = 300;
    storm.podiums_needed = 14;
    // The strongest light in the list; bikes that leave this out have 1.0.
    storm.light_power = 1.9;
    storm.max_speed = 1250;
    storm.torque = 146000;
    storm.acceleration = 0.92;
    storm.weight = 9.5;
    storm.grip = 0.95;
    storm.susp_stiffness = 340;
    storm.stability = 0.35;
    storm.color_primary = Color{0.5, 0.2, 0.85};
    storm.color_rider = Color{0.1, 0.1, 0.14};

    // Top speed does not follow the price: this bike reaches 1180 where the cheaper storm reaches
    // 1250, and offers more air control, 16 against 13, in return.
    VehicleData ghoul = vehicle(
        "ghoul", "Ghoul", "Halloween bike. Wild in the air, with a bright lantern for spooky nights.", 6800, false);
    ghoul.requires_vehicle = "storm";
    ghoul.displacement_cc = 350;
    ghoul.podiums_needed = 20;
    ghoul.light_power = 1.3;
    ghoul.max_speed = 1180;
    ghoul.torque = 150000;
    ghoul.acceleration = 0.75;
    ghoul.weight = 9;
    ghoul.grip = 1.05;
    ghoul.stability = 0.4;
    ghoul.air_control = 16;
    ghoul.color_primary = Color{0.95, 0.5, 0.1};
    ghoul.color_rider = Color{0.15, 0.12, 0.2};

    // The lightest bike, with the highest air_control.
    VehicleData orbit =
        vehicle("orbit", "Orbit", "Moon bike. Very light, with huge air control for low gravity.", 9000, false);
    orbit.requires_vehicle = "ghoul";
    orbit.displacement_cc = 400;
    orbit.podiums_needed = 27;
    orbit.light_power = 1.4;
    orbit.max_speed = 1200;
    orbit.torque = 153000;
    orbit.acceleration = 0.8;
    orbit.weight = 7.5;
    orbit.grip = 1.05;
    orbit.stability = 0.45;
    orbit.air_control = 17.5;
    orbit.color_primary = Color{0.4, 0.9, 0.95};
    orbit.color_rider = Color{0.95, 0.95, 1.0};

    VehicleData neon = vehicle("neon", "Neon", "City bike. Quick, grippy and with very strong brakes.", 11200, false);
    neon.requires_vehicle = "orbit";
    neon.displacement_cc = 450;
    neon.podiums_needed = 35;
    neon.light_power = 1.5;
    neon.max_speed = 1250;
    neon.torque = 156000;
    neon.acceleration = 0.85;
    neon.weight = 9.5;
    neon.grip = 1.15;
    // The strongest brakes in the list, against a default of 90000; the arena's 110000 is the only
    // other value set.
    neon.brake_power = 125000;
    neon.stability = 0.5;
    neon.color_primary = Color{0.95, 0.25, 0.75};
    neon.color_rider = Color{0.12, 0.1, 0.18};

    // The softest spring, 270, goes with the longest travel, 62 px.
    VehicleData wave = vehicle(
        "wave", "Wave", "Beach bike. Soft long suspension, sips fuel and stays calm in the sea wind.", 13300, false);
    wave.requires_vehicle = "neon";
    wave.displacement_cc = 500;
    wave.podiums_needed = 44;
    wave.fuel_economy = 0.8;
    wave.wind_resist = 0.3;
    wave.max_speed = 1280;
    wave.torque = 158000;
    wave.acceleration = 0.88;
    wave.weight = 10;
    wave.grip = 1.2;
    wave.susp_stiffness = 270;
    wave.susp_travel = 62;
    wave.stability = 0.6;
    wave.air_control = 15;
    wave.color_primary = Color{0.1, 0.8, 0.75};
    wave.color_rider = Color{1.0, 0.55, 0.15};

    // The end of the chain, with the highest speed, torque and acceleration, and also the highest
    // price and podium count.
    VehicleData arena =
        vehicle("arena", "Champion", "Stadium bike. The fastest and most powerful: built to win.", 16200, false);
    arena.requires_vehicle = "wave";
    arena.displacement_cc = 600;
    arena.podiums_needed = 55;
    arena.max_speed = 1400;
    arena.torque = 160000;
    arena.acceleration = 0.95;
    arena.weight = 9;
    arena.grip = 1.25;
    arena.brake_power = 110000;
    arena.stability = 0.5;
    arena.air_control = 17;
    arena.color_primary = Color{0.2, 0.85, 0.35};
    arena.color_rider = Color{0.95, 0.95, 0.95};

    // A bike defined above reaches the catalogue only through this list, and its place here must
    // agree with the requires_vehicle chain.
    return {rookie, falcon, ranger, titan, storm, ghoul, orbit, neon, wave, arena};
}

// The fourth argument is the record's order and runs from 0 to 6 in step with the list, so
// inserting an upgrade means renumbering those after it. Effects are per level: chassis_mass at
// -0.03 comes to -0.15 over five levels, or 0.85 of the bike's mass. Each total has to stay inside
// the limits UpgradeData::check applies.
std::vector<UpgradeData> ContentDefs::upgrades() {
    // Raising a level from n to n + 1 costs entry n.
    const std::vector<int> standard{200, 400, 700, 1100, 1600};
    // All five levels come to 4800, against 4000 on the standard list.
    const std::vector<int> dearer{250, 500, 850, 1300, 1900};
    // All five levels come to 5600; only the chassis uses it. A list with another number of
    // entries would also change the upgrade's max_level.
    const std::vector<int> dearest{300, 600, 1000, 1500, 2200};
    return {
        upgrade("engine", "Engine", "More torque and top speed.", 0, dearer,
                {{"engine_torque", 0.07}, {"max_speed", 0.035}}, {}),
        upgrade("suspension", "Suspension", "More travel and damping for better landings.", 1, standard,
                {{"susp_travel", 0.04}, {"susp_stiffness", 0.05}, {"susp_compression", 0.06}, {"susp_rebound", 0.05}},
                {}),
        upgrade("tires", "Tires", "More grip on any surface.", 2, standard, {{"tire_grip", 0.04}}, {}),
        upgrade("chassis", "Chassis", "Lighter, with better brakes.", 3, dearest,
                {{"chassis_mass", -0.03}, {"brake_torque", 0.05}}, {}),
        upgrade("traction", "Traction", "Less power loss in mud and sand.", 4, dearer, {}, {{"loose_traction", 0.08}}),
        upgrade("stability", "Stability", "Fewer rollovers: lower center of gravity.", 5, standard, {},
                {{"stability", 0.06}}),
        upgrade("control", "Control", "Faster leaning in the air and on the ground.", 6, standard,
                {{"air_lean_accel", 0.06}, {"ground_lean_accel", 0.05}}, {}),
    };
}

}  // namespace zk
