// The classic bike: a motocross bike drawn each frame from outlined shapes in the record's
// colours, with per-model body traits and the wear shown as lost parts, scratches and mud.
// Frame, engine and bodywork stand fixed in bike space; chain, swingarm, shock, fork and front
// fender follow the wheel centres the caller passes. BikeArt::draw calls the layers in order.
#pragma once

#include "data/VehicleData.h"
#include "engine/math/Transform2D.h"
#include "engine/math/Vec2.h"
#include "vehicles/BikeCondition.h"

#include <array>
#include <string_view>

namespace zk {

class CanvasItem;

class ClassicBikeArt {
public:
    ClassicBikeArt() = delete;

    // Body traits of one model: size factors (1 = the common bike) and extras.
    struct Style {
        double tank = 1.0;
        double shroud = 1.0;
        double rear_fender = 1.0;
        double front_fender = 1.0;  // height
        double exhaust = 1.0;       // silencer tail raised 6 px per unit above 1
        double engine = 1.0;
        double seat = 1.0;   // height
        double fork = 1.0;   // tube thickness
        double skid = 1.0;   // skid plate width
        double shock = 1.0;  // spring coil amplitude
        bool flame = false;
        bool guards = false;
        bool headlight = false;
        bool screen = false;

        static Style of(std::string_view model_id);
    };

    static constexpr std::array<std::array<Vec2, 2>, 12> SCRATCHES = {{
        {{{6, -26}, {20, -22}}},    {{{-40, -14}, {-24, -10}}}, {{{24, -4}, {36, 2}}},
        {{{-8, -20}, {4, -12}}},    {{{30, -20}, {38, -12}}},   {{{-60, -20}, {-46, -16}}},
        {{{10, 4}, {26, 8}}},       {{{-22, -22}, {-12, -18}}}, {{{36, -30}, {46, -26}}},
        {{{-30, 8}, {-14, 12}}},    {{{16, -30}, {26, -33}}},   {{{-74, -24}, {-62, -22}}},
    }};
    static constexpr std::array<Vec2, 24> MUD_SPOTS = {{
        {-4, 22},  {10, 26},  {-20, 20}, {22, 14},  {-34, 24}, {-48, 18}, {36, 8},   {40, 18},
        {32, 26},  {-60, 20}, {-72, 8},  {-78, -2}, {-66, -10}, {-52, -14}, {-40, -18}, {-26, -10},
        {0, 8},    {18, 6},   {-14, 14}, {28, -6},  {-80, -14}, {44, 2},   {-8, 30},  {-56, 28},
    }};
    static constexpr double WEAR_MIN = 0.04;   // damage below it shows no scratch
    static constexpr double CRACK_MIN = 0.5;   // damage above it cracks the tank
    static constexpr double MUD_MIN = 0.02;    // dirt below it shows no mud
    static constexpr int WHEEL_MUD = 16;       // splats per wheel at full dirt

    static void chain_swingarm_shock(CanvasItem& ci, const Transform2D& cx, Vec2 rear, double rear_rot,
                                     const VehicleData& data, const Style& style);
    // In target space, with its own scale max(r / 30, 0.1).
    static void wheel(CanvasItem& ci, Vec2 c, double spin, double r, const VehicleData& data, bool front);
    static void exhaust(CanvasItem& ci, const Transform2D& cx, const Style& style);
    static void frame(CanvasItem& ci, const Transform2D& cx, const VehicleData& data);
    static void engine(CanvasItem& ci, const Transform2D& cx, const Style& style);
    static void bodywork(CanvasItem& ci, const Transform2D& cx, const VehicleData& data, const Style& style,
                         const BikeCondition::LostParts& lost);
    static void fork(CanvasItem& ci, const Transform2D& cx, Vec2 front, const Style& style);
    static void front_fender(CanvasItem& ci, const Transform2D& cx, Vec2 front, const VehicleData& data,
                             const Style& style);
    static void front_plate_and_bars(CanvasItem& ci, const Transform2D& cx, const VehicleData& data,
                                     const Style& style, bool plate);
    static void wear(CanvasItem& ci, const Transform2D& cx, double damage);
    static void mud(CanvasItem& ci, const Transform2D& cx, Vec2 rear, double rear_rot, Vec2 front,
                    double front_rot, double radius, double dirt);
};

}  // namespace zk
