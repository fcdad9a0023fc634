// Names the hazards of the track under the race HUD: the fuel that runs out (with the bike's
// fuel bar, blinking when low), a headwind and low gravity. Built once; it changes nothing in
// the race.
#pragma once

#include "data/TrackData.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Color.h"
#include "engine/scene/CanvasLayer.h"

#include <memory>
#include <string>

namespace zk {

class Label;
class Motorcycle;
class ProgressBar;

class HazardHUD : public CanvasLayer {
public:
    static constexpr int LAYER = 31;
    static constexpr double LEFT = 18.0;  // px from the screen's edges to the column
    static constexpr double TOP = 548.0;
    static constexpr double LINE_GAP = 6.0;
    static constexpr double LOW_FUEL = 0.25;     // below it the bar blinks
    static constexpr double BLINK_PERIOD = 0.5;  // s: red for the first half, orange for the other
    static constexpr double LOW_GRAVITY = 0.95;  // gravity scales below it are a hazard
    static constexpr Color BLINK_RED{1.0, 0.35, 0.25};
    static constexpr Color BLINK_ORANGE{1.0, 0.7, 0.2};
    static constexpr Color WIND_COLOR{0.6, 0.85, 1.0};
    static constexpr Color GRAVITY_COLOR{0.75, 0.8, 1.0};

    HazardHUD();

    // Set by the creator before the overlay enters the tree.
    NodeRef<Motorcycle> moto;
    std::shared_ptr<const TrackData> track;

    // Whether a track has anything for this overlay to name.
    static bool has_hazards(const TrackData& track);
    // The texts and the bar's tint for fuel f at the overlay's clock t.
    static std::string fuel_caption(double fuel);
    static Color fuel_tint(double fuel, double t);
    static std::string wind_text(double t);

    // The lines; null where the track has no such hazard.
    const Label* fuel_label() const { return _fuel_caption; }
    const ProgressBar* fuel_bar() const { return _fuel_bar; }
    const Label* wind_label() const { return _wind; }
    const Label* gravity_label() const { return _gravity; }

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    void _build();

    Label* _fuel_caption = nullptr;
    ProgressBar* _fuel_bar = nullptr;
    Label* _wind = nullptr;
    Label* _gravity = nullptr;
    double _t = 0.0;
    bool _built = false;
};

}  // namespace zk
