/*
 * Builds the race overlay once and then updates its widgets in place. The build runs when the
 * layer enters the tree or at the first setter that needs the widgets, whichever comes first, so
 * the setters also work before the layer is in a tree. The widgets belong to the control tree, and
 * the raw pointers kept here just refer to them. Word and nitro updates go straight to their
 * widgets, while a trick also starts a tween that holds, fades and finally hides the banner.
 */
#include "ui/WordHUD.h"

#include "core/Log.h"
#include "engine/core/SceneTree.h"
#include "engine/text/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/VBoxContainer.h"
#include "ui/FillBar.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"
#include "ui/WordSlots.h"

namespace zk {
namespace {

constexpr int CAPTION_PX = 17;
constexpr int MEANING_PX = 16;
constexpr int NITRO_PX = 16;
constexpr double NITRO_GAP = 4.0;
constexpr int PRAISE_PX = 92;
constexpr int KIND_PX = 34;
constexpr int COINS_PX = 24;

void let_pointer_through(Control& c) { c.set_mouse_filter(Control::MouseFilter::IGNORE); }

Label* add_line(Control& column, std::unique_ptr<Label> label) {
    let_pointer_through(*label);
    return column.adopt(std::move(label));
}

Label* add_banner_line(Control& column, const int size, const Color& color) {
    Label* l = column.adopt(UITheme::hud_label("", size, color));
    l->set_alignment(HorizontalAlignment::CENTER);
    return l;
}

}  // namespace

WordHUD::WordHUD(std::string name) : CanvasLayer(std::move(name)) { set_layer(LAYER); }

void WordHUD::enter_tree() {
    CanvasLayer::enter_tree();
    // A setter may have built the widgets already, and the layer may enter a tree again; a second
    // build would duplicate them.
    if (_root == nullptr) _build();
}

void WordHUD::_build() {
    // _root has to be set first: set_banner_top() and set_touch_layout() are called during the
    // build and would start another one if it were still null. The latter also needs the nitro
    // panel, so it comes last.
    _root = make_child<Control>("Root");
    UITheme::full_rect(*_root);
    let_pointer_through(*_root);
    _build_word_panel(*_root);
    _build_nitro_panel(*_root);
    _build_banner(*_root);
    set_touch_layout(false);
}

void WordHUD::_build_word_panel(Control& root) {
    _word_panel = root.adopt(UITheme::panel(PANEL_FILL));
    let_pointer_through(*_word_panel);
    _word_panel->set_position({MARGIN_LEFT, WORD_TOP});
    _word_panel->set_custom_minimum_size({PANEL_WIDTH, 0.0});
    auto* column = _word_panel->make_child<VBoxContainer>("Column");
    let_pointer_through(*column);
    column->set_separation(0.0);
    _caption = add_line(*column, UITheme::label("", CAPTION_PX, UITheme::TEXT_DIM));
    _slots = column->make_child<WordSlots>();
    _meaning = add_line(*column, UITheme::label("", MEANING_PX, UITheme::TEXT_DIM));
}

void WordHUD::_build_nitro_panel(Control& root) {
    _nitro_panel = root.adopt(UITheme::panel(PANEL_FILL));
    let_pointer_through(*_nitro_panel);
    _nitro_panel->set_custom_minimum_size({PANEL_WIDTH, 0.0});
    auto* column = _nitro_panel->make_child<VBoxContainer>("Column");
    let_pointer_through(*column);
    column->set_separation(NITRO_GAP);
    add_line(*column, UITheme::label("NITRO", NITRO_PX, UITheme::TEXT_DIM));
    _nitro = column->make_child<FillBar>(NITRO_BACK, NITRO_FILL, NITRO_BAR_MINIMUM, "NitroBar");
}

void WordHUD::_build_banner(Control& root) {
    auto* banner = root.make_child<VBoxContainer>("TrickBanner");
    let_pointer_through(*banner);
    // All four anchors meet at the top centre, so the banner's offsets count from that point.
    banner->set_anchors(0.5, 0.0, 0.5, 0.0);
    banner->set_separation(0.0);
    _praise = add_banner_line(*banner, PRAISE_PX, UITheme::ACCENT);
    _kind = add_banner_line(*banner, KIND_PX, UITheme::TEXT);
    _coin_line = add_banner_line(*banner, COINS_PX, UITheme::GOLD);
    banner->set_modulate(Color{1.0, 1.0, 1.0, 0.0});
    banner->hide();
    // Assigned before set_banner_top(), which dereferences it.
    _banner = banner;
    set_banner_top(BANNER_TOP);
}

void WordHUD::set_word(const std::string& level, int length, const std::string& meaning,
                       std::vector<std::string> picked) {
    if (_root == nullptr) _build();
    _caption->set_text("WORD  \u00B7  " + level);
    _slots->set_word(length, std::move(picked));
    _meaning->set_text(meaning);
}

Vec2 WordHUD::slot_center(int i) const {
    if (_slots == nullptr) return {};
    // slot_rect() is in the strip's own space, so the strip's screen position is added. A first
    // slot 46 px wide has its centre 23 px right of and 27 px below that position.
    return _slots->screen_rect().position + _slots->slot_rect(i).center();
}

void WordHUD::fly_letter(const std::string& letter, const std::string& kind, std::function<Vec2()> from, int slot,
                         std::function<void()> on_done) {
    // The target is worked out once, at launch, so a letter already flying is not redirected by a
    // later layout change. Before the widgets exist, slot_center() gives the screen's origin.
    add_child(std::make_unique<FlyingLetter>(letter, kind, std::move(from), slot_center(slot), std::move(on_done),
                                             tile_painter));
}

void WordHUD::set_nitro(double fraction) {
    if (_root == nullptr) _build();
    _nitro->set_fraction(fraction);
}

void WordHUD::show_trick(const std::string& praise, const std::string& kind, int coins) {
    if (_root == nullptr) _build();
    // A tween left from the last trick would go on fading this banner and then hide it too early.
    if (_banner_tween) _banner_tween->kill();
    _praise->set_text(praise);
    _kind->set_text(kind);
    _coin_line->set_text(Log::fmt("COINS +%d     NITRO", coins));
    _banner->set_modulate(Color{1.0, 1.0, 1.0, 1.0});
    _banner->show();
    // Tweens come from the scene tree; without one the banner simply stays fully shown.
    if (tree() == nullptr) return;
    _banner_tween = tree()->create_tween(this);
    _banner_tween->tween_interval(BANNER_HOLD);
    _banner_tween->tween_property<double>([this](double a) { _banner->set_modulate(Color{1.0, 1.0, 1.0, a}); }, 1.0,
                                          0.0, BANNER_FADE);
    // Faded out, it is not drawn at all: its large outlined lines cost a frame dearly.
    _banner_tween->tween_callback([this] { _banner->hide(); });
}

void WordHUD::set_banner_top(double top) {
    if (_root == nullptr) _build();
    _banner_top = top;
    // Offsets of -450 and +450 centre the 900 px width. The top serves as the lower offset too, so
    // the offsets themselves add no height.
    _banner->set_offsets(-0.5 * BANNER_WIDTH, top, 0.5 * BANNER_WIDTH, top);
}

double WordHUD::banner_bottom() const {
    // By its three lines' heights, whatever they read now: empty between tricks.
    const std::shared_ptr<const Font> font = UITheme::heading_font();
    // With no font there are no line heights to add, so the bottom equals the top.
    if (!font) return _banner_top;
    return _banner_top + font->line_height(PRAISE_PX) + font->line_height(KIND_PX) + font->line_height(COINS_PX);
}

void WordHUD::set_touch_layout(bool touch) {
    if (_root == nullptr) _build();
    // With touch, the left edge stands 150 px left of the centre, half the panel's 300 px minimum
    // width, which centres it. Otherwise it stands 18 px from the left edge.
    const double left = touch ? -0.5 * PANEL_WIDTH : MARGIN_LEFT;
    const double anchor = touch ? 0.5 : 0.0;
    _nitro_panel->set_anchors(anchor, 1.0, anchor, 1.0);
    _nitro_panel->set_offsets(left, -NITRO_TOP_FROM_BOTTOM, left, -NITRO_TOP_FROM_BOTTOM);
}

double WordHUD::banner_opacity() const {
    // A hidden banner counts as 0 whatever its modulate says, and so does one not built yet.
    return _banner != nullptr && _banner->is_visible() ? _banner->modulate().a : 0.0;
}

}  // namespace zk
