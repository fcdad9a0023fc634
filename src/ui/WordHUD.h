// The English layer's overlay in an offline race: the word panel (level, one slot per letter of
// the hidden word, the clue), the stored nitro as a bar, taken letters flying from the bike to
// their slots, and the banner that praises a trick. It only draws and times; whoever owns it
// drives it, and hands in how a letter tile is drawn.
#pragma once

#include "engine/core/Tween.h"
#include "engine/scene/CanvasLayer.h"
#include "ui/FlyingLetter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zk {

class Control;
class FillBar;
class Label;
class NeonPanel;
class WordSlots;

class WordHUD : public CanvasLayer {
public:
    static constexpr int LAYER = 31;
    static constexpr double MARGIN_LEFT = 18.0;
    static constexpr double WORD_TOP = 150.0;
    static constexpr double NITRO_TOP_FROM_BOTTOM = 88.0;
    static constexpr double PANEL_WIDTH = 300.0;
    static constexpr Color PANEL_FILL{0.05, 0.05, 0.06, 0.72};
    static constexpr double BANNER_WIDTH = 900.0;
    static constexpr double BANNER_TOP = 110.0;
    static constexpr double BANNER_HOLD = 1.4;  // s fully shown
    static constexpr double BANNER_FADE = 0.4;  // s to transparent
    static constexpr Color NITRO_BACK{1.0, 1.0, 1.0, 0.14};
    static constexpr Color NITRO_FILL{1.0, 0.59, 0.16};
    static constexpr Vec2 NITRO_BAR_MINIMUM{256.0, 14.0};

    explicit WordHUD(std::string name = "WordHUD");

    // How the flying letters draw their tiles; set before the first fly_letter.
    FlyingLetter::TilePainter tile_painter;

    // Caption "WORD  ·  <level>", `length` slots showing `picked` from the left, and the clue.
    void set_word(const std::string& level, int length, const std::string& meaning, std::vector<std::string> picked);
    // The centre of slot i on the screen.
    Vec2 slot_center(int i) const;
    // A letter rising above the point `from` gives (asked every frame) and flying into slot
    // `slot`; on_done runs when it lands.
    void fly_letter(const std::string& letter, const std::string& kind, std::function<Vec2()> from, int slot,
                    std::function<void()> on_done);
    void set_nitro(double fraction);
    // Shows the banner fully at once (stopping a fade under way), holds it and fades it out.
    void show_trick(const std::string& praise, const std::string& kind, int coins);

    // Where the trick banner's top stands (BANNER_TOP until changed), and where it ends.
    void set_banner_top(double top);
    double banner_top() const { return _banner_top; }
    double banner_bottom() const;
    // With the on-screen touch buttons along the bottom corners, the nitro panel stands at the
    // bottom centre between them instead of the bottom left.
    void set_touch_layout(bool touch);

    // For the layer's owner and tests.
    const Label* caption() const { return _caption; }
    const Label* meaning() const { return _meaning; }
    const WordSlots* slots() const { return _slots; }
    const FillBar* nitro_bar() const { return _nitro; }
    NeonPanel* word_panel() const { return _word_panel; }
    NeonPanel* nitro_panel() const { return _nitro_panel; }
    const Label* praise_label() const { return _praise; }
    const Label* kind_label() const { return _kind; }
    const Label* coin_label() const { return _coin_line; }
    double banner_opacity() const;

protected:
    void enter_tree() override;

private:
    void _build();
    void _build_word_panel(Control& root);
    void _build_nitro_panel(Control& root);
    void _build_banner(Control& root);

    Control* _root = nullptr;
    NeonPanel* _word_panel = nullptr;
    Label* _caption = nullptr;
    WordSlots* _slots = nullptr;
    Label* _meaning = nullptr;
    NeonPanel* _nitro_panel = nullptr;
    FillBar* _nitro = nullptr;
    Control* _banner = nullptr;
    Label* _praise = nullptr;
    Label* _kind = nullptr;
    Label* _coin_line = nullptr;
    std::shared_ptr<Tween> _banner_tween;
    double _banner_top = BANNER_TOP;
};

}  // namespace zk
