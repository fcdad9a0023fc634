// The base of the race scenes: assembles a race world from a bike and a track (track, bike,
// camera, referee, overlays), checks the track's deadly places every tick, counts laps, raises
// warning banners, puts a crashed bike back after a delay and leaves for the main menu. The
// offline and online races build it with build_race_world and shape it through six hooks.
#pragma once

#include "data/TrackData.h"
#include "data/VehicleData.h"
#include "engine/core/Connection.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node2D.h"
#include "vehicles/VehicleStats.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

class Backdrop;
class DebugHUD;
class Foreground;
class Motorcycle;
class PauseMenu;
class RaceCamera;
class RaceHUD;
class RaceManager;
class ResultsScreen;
class TouchControls;
class TrackManager;
class VehicleEffects;

class RaceScene : public Node2D {
public:
    static constexpr const char* MAIN_MENU = "scenes/main/MainMenu";
    static constexpr double CRASH_RESPAWN_DELAY = 2.4;  // s
    static constexpr double CRASH_TRAUMA = 0.7;
    // Landings harder than this shake the camera, by impact / LANDING_TRAUMA_SPEED up to the cap.
    static constexpr double HARD_LANDING_SPEED = 500.0;     // px/s
    static constexpr double LANDING_TRAUMA_SPEED = 1600.0;  // px/s
    static constexpr double MAX_LANDING_TRAUMA = 0.6;
    static constexpr double SHADOW_SLOPE_SPAN = 30.0;  // px each side of x for the drawn slope
    static constexpr double COIN_VOLUME_DB = -4.0;
    static constexpr double NITRO_VOLUME_DB = -2.0;
    static constexpr double NITRO_PITCH = 1.4;
    static constexpr int TOUCH_LAYER = 40;

    // Warning banners: where they stand before their feature, how far past that point they
    // show, and how far behind it a bike must be sent to see one again.
    static constexpr double BIG_DROP = -300.0;  // px: a drop at least this steep is warned of
    static constexpr double JUMP_WARNING_LEAD = 1100.0;
    static constexpr double DROP_WARNING_LEAD = 700.0;
    static constexpr double TUNNEL_WARNING_LEAD = 900.0;
    static constexpr double WARNING_SPAN = 700.0;
    static constexpr double WARNING_REARM = 1500.0;
    static constexpr double WARNING_BANNER_TIME = 1.8;  // s
    static constexpr double LAP_BANNER_TIME = 2.0;      // s

    struct Warning {
        double x = 0.0;
        std::string text;
        bool shown = false;
    };

    explicit RaceScene(std::string name = "RaceScene");

    // Builds and wires the world once. A missing record or a second call logs an error and
    // builds nothing. hud_mode_text is the HUD's caption ("RACE", "TRAINING", "ONLINE").
    void build_race_world(std::shared_ptr<const VehicleData> vehicle, std::shared_ptr<const TrackData> track_record,
                          const VehicleStats& stats, const std::string& hud_mode_text);
    // Puts the crashed bike back before the checkpoint respawn_checkpoint() names.
    void respawn();
    void exit_to_menu();
    // exit_to_menu once a scene change under way (the one that brought this scene) has ended,
    // else on the next frame: a change asked for during another is dropped.
    void exit_to_menu_when_settled();

    // The on-screen touch interface is on (a phone, or --touch); set by build_race_world.
    bool touch_interface() const { return _touch_interface; }
    // Built once, on the first tick with a HUD and a bike, then kept through restarts.
    const std::vector<Warning>& warnings() const { return _warnings; }

    // Set by build_race_world; null (or empty) before it.
    std::shared_ptr<const VehicleData> vehicle_data;
    std::shared_ptr<const TrackData> track_data;  // for a multi-lap race, the unrolled copy
    TrackManager* track = nullptr;
    Backdrop* backdrop = nullptr;
    Foreground* foreground = nullptr;
    Motorcycle* moto = nullptr;
    RaceCamera* camera = nullptr;
    RaceManager* race = nullptr;
    RaceHUD* hud = nullptr;
    DebugHUD* debug_hud = nullptr;
    TouchControls* touch = nullptr;  // hidden unless the touch interface is on
    PauseMenu* pause_menu = nullptr;
    ResultsScreen* results = nullptr;
    VehicleEffects* effects = nullptr;
    // A (re)start of the offline race skips the countdown; the developer commands set it.
    bool skip_countdown = false;

protected:
    // The hooks, in the order the subclasses meet them.
    virtual int respawn_checkpoint();
    // Where that respawn stands: the track's point, up on the deck where the checkpoint was taken.
    virtual Transform2D respawn_transform(int index);
    virtual void after_respawn() {}
    virtual void on_coin_collected(int /*index*/) {}
    virtual void on_nitro_collected(int /*index*/) {}
    virtual void on_restart_pressed() {}

    void enter_tree() override;
    void exit_tree() override;
    // Hands the camera's view to the on-screen watchers, so track objects animate while seen.
    void process(double delta) override;
    // The scene's own tick: warnings, laps, deadly places. A subclass that must not run them
    // (the online race) overrides this without calling it.
    void physics_process(double delta) override;

    // Race generation: the offline race adds 1 at every (re)start; delayed work compares it.
    int _generation = 0;

private:
    void _build_bike(const VehicleStats& stats);
    void _build_camera();
    // The backdrop and foreground following the camera, and the night's darkness on `noche`.
    void _build_backdrops();
    void _build_effects();
    void _build_overlays();
    void _connect_track_and_bike();
    void _connect_race();

    void _on_crash(std::string_view reason);
    void _on_landing(double impact);
    void _on_coin(int index);
    void _on_nitro(int index);

    void _build_warnings();
    void _update_warnings(double x);
    void _count_laps(double x);
    void _check_deadly_places(Vec2 at);

    std::vector<Warning> _warnings;
    bool _warnings_built = false;
    bool _touch_interface = false;
    // Every crash gets the next number; a respawn waits for the crash that started it.
    int _crash_serial = 0;
    Connection _restart_hook;
};

}  // namespace zk
