// The in-race coach of the practice track: a panel at the top centre, under the HUD's progress
// strip and between its side columns, that walks the player through six steps (throttle, brake,
// lean, a flip, a letter, the finish), shows the keys or touch buttons to use, fills a bar while
// a control is held and moves on by itself when a step's goal is met. It lives as long as the
// race scene; restarts keep its progress.
#pragma once

#include "engine/core/NodeRef.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/scene/CanvasLayer.h"

#include <array>
#include <string>
#include <vector>

namespace zk {

class Control;
class EnglishRace;
class FillBar;
class KeyCap;
class Label;
class Motorcycle;
class ProgressBar;
class RaceManager;

class TutorialGuide : public CanvasLayer {
public:
    static constexpr int LAYER = 32;
    static constexpr double MAX_WIDTH = 760.0;
    // Narrower than this between the HUD's side columns, the panel takes the window's width
    // less NARROW_ROOM instead.
    static constexpr double MIN_WIDTH = 420.0;
    static constexpr double NARROW_ROOM = 40.0;
    static constexpr double STRIP_GAP = 4.0;  // px below the HUD's progress strip
    static constexpr Color PANEL_FILL{0.05, 0.05, 0.06, 0.86};
    static constexpr Vec2 MARK_SIZE{26.0, 6.0};
    static constexpr const char* DONE_CAPTION = "COACH SAM";
    static constexpr const char* DONE_TEXT = "Great job, rider! You are ready to race.";

    enum class Goal { HOLD, TRICK, LETTER, FINISH };
    struct KeyHint {
        const char* caption;
        const char* action;
    };
    struct Step {
        const char* id;
        const char* text;
        Goal goal;
        double need;  // s the control must be held, for HOLD
        std::vector<KeyHint> keys;  // HOLD counts while any of their actions is held
        const char* touch_hint;     // empty for none
    };
    static const std::array<Step, 6> STEPS;

    explicit TutorialGuide(std::string name = "Tutorial");

    // Once, before the offline race connects its finish flow: the guide sees a finish first.
    // touch shows the touch hints instead of the key caps.
    void setup(RaceManager* race, Motorcycle* moto, EnglishRace* english, bool touch);

    int step() const { return _step; }
    bool is_done() const { return _done; }
    double held() const { return _held; }
    bool finish_seen() const { return _finish_seen; }

    // For tests and screenshots; null before the guide enters the tree.
    const Label* caption() const { return _caption; }
    const Label* text() const { return _text; }
    const Label* hint() const { return _hint; }
    const ProgressBar* bar() const { return _bar; }
    std::vector<const KeyCap*> key_caps() const;
    std::vector<Color> mark_colors() const;
    Control* panel() const { return _panel; }

protected:
    void enter_tree() override;
    // The guide pauses with the game, and counts only while the race runs.
    void physics_process(double delta) override;

private:
    void _build();
    void _show_step();
    void _show_done();
    void _paint_marks();
    bool _goal_met(const Step& s, double delta);
    void _complete_step();

    NodeRef<RaceManager> _race;
    NodeRef<Motorcycle> _moto;
    NodeRef<EnglishRace> _english;
    bool _touch = false;
    int _step = 0;
    double _held = 0.0;
    bool _finish_seen = false;
    bool _done = false;

    Control* _panel = nullptr;
    Label* _caption = nullptr;
    Label* _text = nullptr;
    Control* _keys = nullptr;
    Label* _hint = nullptr;
    ProgressBar* _bar = nullptr;
    std::vector<FillBar*> _marks;
};

}  // namespace zk
