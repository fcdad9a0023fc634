// The heads-up display of every race, offline and online: race time, checkpoint and lap line,
// coins, live standings, a speed gauge, a progress strip, the mode caption, the countdown,
// short centred banners and, on touch devices, a pause button. It only shows the race; it
// changes nothing in the race, the bike or the track.
#pragma once

#include "engine/core/NodeRef.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/scene/CanvasLayer.h"
#include "race/StandingsEntry.h"
#include "ui/UITheme.h"

#include <memory>
#include <string>
#include <vector>

namespace zk {

class Control;
class Label;
class Motorcycle;
class NeonButton;
class NeonPanel;
class ProgressStrip;
class RaceManager;
class SpeedGauge;
class Tween;
class TrackManager;
class VBoxContainer;

class RaceHUD : public CanvasLayer {
public:
    static constexpr int LAYER = 30;
    static constexpr double KMH_PER_PX = 0.12;  // km/h shown per px/s of horizontal chassis speed
    static constexpr int STANDINGS_ROWS = 4;

    static constexpr double MARGIN = 16.0;      // px from the screen's edges
    static constexpr double COLUMN_GAP = 24.0;  // px kept between the strip and the side columns
    // The room kept for each side column: the info panel is at least this wide, and wider than
    // the gauge so that the lap and checkpoint line fits, so the strip's room does not change
    // with the texts in them.
    static constexpr double SIDE_WIDTH = 290.0;
    // What each side column takes of the screen's width; the centre column is the rest.
    static constexpr double SIDE_ROOM = MARGIN + SIDE_WIDTH + COLUMN_GAP;
    static constexpr double STRIP_TOP = 18.0;
    // Below the info panel and the gauge, so a long banner crosses neither.
    static constexpr double BANNER_TOP = 168.0;

    static constexpr double BANNER_SECONDS = 1.8;
    static constexpr double BANNER_FADE = 0.4;
    static constexpr double CHECKPOINT_BANNER_SECONDS = 1.8;
    static constexpr double FINISH_BANNER_SECONDS = 2.5;
    static constexpr double CRASH_BANNER_SECONDS = 1.4;

    static constexpr double COUNTDOWN_SCALE = 1.6;  // at each tick, settling back to 1
    static constexpr double COUNTDOWN_SETTLE = 0.35;
    static constexpr double GO_HOLD = 0.5;  // from the tick, alongside the settling
    static constexpr double GO_FADE = 0.6;

    explicit RaceHUD(std::string name = "HUD");

    // Once, after the HUD is in the tree: builds the elements, follows the race's and the
    // bike's signals and fills the checkpoint line. mobile adds the pause button; mode_text is
    // the caption under the gauge ("RACE", "TRAINING", "TUTORIAL", "ONLINE").
    void setup(Motorcycle* moto, RaceManager* race, TrackManager* track, bool mobile, const std::string& mode_text);

    // Where the banner's top stands (BANNER_TOP until changed): a race with more overlays in
    // the centre column puts it below them.
    void set_banner_top(double top);
    // Replaces the current banner at once; it holds for duration seconds, then fades out.
    void show_banner(const std::string& text, const Color& color = UITheme::TEXT, double duration = BANNER_SECONDS);
    // Entries in the order to show them; the first four get rows and the local one names the
    // position line. An empty list hides the panel and the position line.
    void set_standings(std::vector<StandingsEntry> entries);
    // One fraction 0..1 of the way to the finish per other rider still connected.
    void set_remote_markers(std::vector<double> fractions);

    Signal<> pause_pressed;

    // What setup was given; null once freed, or before setup.
    Motorcycle* moto() const { return _moto.get(); }
    RaceManager* race() const { return _race.get(); }
    TrackManager* track() const { return _track.get(); }
    const std::vector<StandingsEntry>& standings() const { return _standings; }

    // The elements, for the scene and for tests; null before setup (the pause button also
    // without mobile).
    const Label* time_label() const { return _time; }
    const Label* checkpoint_label() const { return _checkpoint; }
    const Label* position_label() const { return _position; }
    const Label* coin_label() const { return _coins; }
    const Label* mode_label() const { return _mode; }
    const Label* banner() const { return _banner; }
    const Label* countdown() const { return _countdown; }
    const NeonPanel* info_panel() const { return _info_panel; }
    const NeonPanel* standings_panel() const { return _standings_panel; }
    std::vector<const Label*> standings_rows() const;
    const SpeedGauge* gauge() const { return _gauge; }
    const ProgressStrip* strip() const { return _strip; }
    NeonButton* pause_button() const { return _pause; }

protected:
    void process(double delta) override;

private:
    void _build(bool mobile, const std::string& mode_text);
    void _build_info_panel(Control& root);
    void _build_right_column(Control& root, bool mobile, const std::string& mode_text);
    void _connect();
    void _refresh_checkpoint_line();
    void _on_countdown_tick(int value);

    NodeRef<Motorcycle> _moto;
    NodeRef<RaceManager> _race;
    NodeRef<TrackManager> _track;
    std::vector<StandingsEntry> _standings;

    Control* _root = nullptr;
    NeonPanel* _info_panel = nullptr;
    Label* _time = nullptr;
    Label* _checkpoint = nullptr;
    Label* _position = nullptr;
    Label* _coins = nullptr;
    ProgressStrip* _strip = nullptr;
    VBoxContainer* _right = nullptr;
    SpeedGauge* _gauge = nullptr;
    Label* _mode = nullptr;
    NeonPanel* _standings_panel = nullptr;
    VBoxContainer* _standings_rows = nullptr;
    NeonButton* _pause = nullptr;
    Label* _banner = nullptr;
    Label* _countdown = nullptr;
    std::shared_ptr<Tween> _banner_tween;
    std::shared_ptr<Tween> _countdown_tween;
};

}  // namespace zk
