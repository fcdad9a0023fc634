/*
 * Gives the menu pages a common frame and the behaviour that goes with it. A subclass calls
 * setup_screen() first and then fills the content box. Entering the tree hooks up the back keys
 * and ready() hooks up the profile's change signal, after which commits and openings both rewrite
 * the coins and call the subclass's refresh(). The back button and the keys end in the same
 * back_requested signal, which leaves the navigation to whoever listens.
 */
#include "ui/menus/MenuScreen.h"

#include "data/GameData.h"
#include "engine/core/SceneTree.h"
#include "engine/ui/CenterContainer.h"
#include "engine/ui/HBoxContainer.h"
#include "engine/ui/Label.h"
#include "engine/ui/MarginContainer.h"
#include "engine/ui/UiRouter.h"
#include "engine/ui/VBoxContainer.h"
#include "save/SaveManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/UITheme.h"
#include "ui/menus/CoinBadge.h"

#include <cctype>
#include <vector>

namespace zk {
namespace {

constexpr int TITLE_PX = 50;
constexpr int BACK_PX = 26;
constexpr double BACK_WIDTH = 170.0;
constexpr int TOAST_OUTLINE = 6;
constexpr Color TOAST_PLATE{0.04, 0.04, 0.05, 0.92};

bool is_back_press(const InputEvent& e) {
    // Key repeats are ignored, so holding Escape does not walk back through several pages.
    if (e.type == InputEvent::Type::KEY) return e.pressed && !e.echo && e.key == Key::ESCAPE;
    return e.type == InputEvent::Type::JOY_BUTTON && e.pressed && e.joy_button == JoyButton::B;
}

}  // namespace

MenuScreen::MenuScreen(std::string name) : Control(std::move(name)) {}

MenuScreen::~MenuScreen() = default;

void MenuScreen::setup_screen(const std::string& title, const std::string& back_text) {
    UITheme::full_rect(*this);
    // The page and its layout boxes let the pointer through, so empty areas do not swallow clicks.
    set_mouse_filter(MouseFilter::IGNORE);
    auto* frame = make_child<MarginContainer>("Frame");
    UITheme::full_rect(*frame);
    frame->set_margins(MARGIN);
    frame->set_mouse_filter(MouseFilter::IGNORE);
    auto* column = frame->make_child<VBoxContainer>("Column");
    column->set_separation(HEADER_GAP);
    column->set_mouse_filter(MouseFilter::IGNORE);

    auto* header = column->make_child<HBoxContainer>("Header");
    header->set_separation(24.0);
    header->set_mouse_filter(MouseFilter::IGNORE);
    _back = header->adopt(UITheme::button("< " + back_text, [this] { back_requested.emit(); }, false, BACK_PX));
    _back->set_name("Back");
    _back->set_custom_minimum_size({BACK_WIDTH, UITheme::BUTTON_HEIGHT});
    Label* caption = header->adopt(UITheme::title(title, TITLE_PX, UITheme::ACCENT));
    caption->set_name("Title");
    // The title takes the spare width, which pushes the coin badge to the right edge.
    caption->set_h_size_flags(SIZE_EXPAND_FILL);
    caption->set_v_size_flags(SIZE_SHRINK_CENTER);
    caption->set_mouse_filter(MouseFilter::IGNORE);
    _coins = header->make_child<CoinBadge>();
    _coins->set_v_size_flags(SIZE_SHRINK_CENTER);

    _content = column->make_child<VBoxContainer>("Content");
    _content->set_v_size_flags(SIZE_EXPAND_FILL);
    _content->set_mouse_filter(MouseFilter::IGNORE);

    // The message sits on a dark plate of its own, so it reads over whatever lies beneath.
    _toast_box = make_child<CenterContainer>("Toast");
    _toast_box->set_mouse_filter(MouseFilter::IGNORE);
    _toast_box->set_layout_preset(Preset::BOTTOM_WIDE);
    // Measured from the bottom edge: the top lies at -130 and the bottom at -130 + 60 = -70, a
    // strip 60 px high.
    _toast_box->set_offsets(0.0, -TOAST_BOTTOM, 0.0, -TOAST_BOTTOM + TOAST_PX * 2.0);
    // Hidden by its alpha alone, so toast() has only to raise it.
    _toast_box->set_modulate(Color{1.0, 1.0, 1.0, 0.0});
    NeonPanel* plate = _toast_box->adopt(UITheme::panel(TOAST_PLATE));
    plate->set_mouse_filter(MouseFilter::IGNORE);
    _toast = plate->adopt(UITheme::title("", TOAST_PX, UITheme::TEXT, HorizontalAlignment::CENTER));
    _toast->set_name("Message");
    _toast->set_outline(TOAST_OUTLINE, Color{0.0, 0.0, 0.0, 1.0});
    _toast->set_mouse_filter(MouseFilter::IGNORE);
}

void MenuScreen::ready() {
    Control::ready();
    // Hidden pages are refreshed by a commit as well, not just the one on show.
    if (SaveManager* save = SaveManager::instance()) _saved = save->changed.connect(this, [this] { _on_data_changed(); });
    _write_coins();
}

void MenuScreen::enter_tree() {
    Control::enter_tree();
    UiRouter* router = UiRouter::of(*tree());
    if (router == nullptr) return;
    _escape = router->on_unhandled_input(this, [this](const InputEvent& e) {
        // Each page in the tree listens, so the hidden ones must decline by returning false; true
        // marks the event as handled.
        if (!is_visible_in_tree() || !is_back_press(e)) return false;
        back_requested.emit();
        return true;
    });
}

void MenuScreen::exit_tree() {
    // enter_tree() connects again, so a page that is moved in and out of the tree does not answer
    // twice.
    _escape.disconnect();
    Control::exit_tree();
}

void MenuScreen::on_shown() {
    _write_coins();
    refresh();
    // The focus comes last, after refresh() has had its chance to rebuild the page.
    if (_back != nullptr && is_inside_tree()) _back->grab_focus();
}

void MenuScreen::toast(const std::string& message, const Color& color) {
    if (_toast == nullptr) return;
    _toast->set_text(message);
    _toast->set_color(color);
    // An older fade still running would dim the new message too early.
    if (_toast_fade) _toast_fade->kill();
    _toast_box->set_modulate(Color{1.0, 1.0, 1.0, 1.0});
    // Outside the tree there is no tween, so the message stays at full opacity.
    if (!is_inside_tree()) return;
    Control* line = _toast_box;
    _toast_fade = tree()->create_tween(this);
    // The wait and the fade run one after the other: 1.6 s + 0.4 s, gone after 2 s.
    _toast_fade->tween_interval(TOAST_TIME);
    _toast_fade->tween_property<double>([line](double a) { line->set_modulate(Color{1.0, 1.0, 1.0, a}); }, 1.0, 0.0,
                                        TOAST_FADE);
}

std::string MenuScreen::upper(std::string text) {
    // The cast matters because toupper() is undefined for negative char values. It works byte by
    // byte, so it does not convert multi-byte UTF-8 letters.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string MenuScreen::trimmed(std::string_view text) {
    constexpr std::string_view SPACE = " \t\r\n";
    const std::size_t first = text.find_first_not_of(SPACE);
    if (first == std::string_view::npos) return "";
    // For "  ab \n" the first kept index is 2 and the last 3, so the length is 3 - 2 + 1 = 2.
    return std::string(text.substr(first, text.find_last_not_of(SPACE) - first + 1));
}

std::string MenuScreen::cycled_vehicle(const std::string& id, int direction) {
    const auto list = GameData::vehicle_list();
    if (list.empty()) return "";
    const auto n = static_cast<long>(list.size());
    // Stays 0 when the id is not found, which makes the first bike the starting point.
    long at = 0;
    for (long i = 0; i < n; ++i) {
        if (list[static_cast<std::size_t>(i)]->id == id) at = i;
    }
    // The remainder of a negative number is negative in C++, hence the added n. With four bikes,
    // one step back from the first gives -1 % 4 = -1, then 3, the last; this needs the signed
    // type.
    return list[static_cast<std::size_t>((((at + direction) % n) + n) % n)]->id;
}

Control& MenuScreen::plain(Control& c) {
    c.set_mouse_filter(MouseFilter::IGNORE);
    return c;
}

void MenuScreen::clear(Control& container) {
    std::vector<Node*> children;
    // The pointers are gathered first because remove_child() changes the list being walked.
    for (const auto& child : container.children()) children.push_back(child.get());
    for (Node* child : children) {
        // Shared ownership lets the deferred lambda hold the node after this local pointer is
        // gone.
        std::shared_ptr<Node> detached(container.remove_child(child));
        // A child may be the button whose press is running: it lives on to the end of the frame.
        if (!call_deferred([detached] {})) detached.reset();
    }
}

void MenuScreen::_on_data_changed() {
    // Unlike on_shown(), a commit leaves the focus where the player has it.
    _write_coins();
    refresh();
}

void MenuScreen::_write_coins() {
    // Null until setup_screen() has run.
    if (_coins == nullptr) return;
    if (const SaveManager* save = SaveManager::instance()) _coins->set_coins(save->data.coins);
}

}  // namespace zk
