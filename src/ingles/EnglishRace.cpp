/*
 * Runs the word game on top of a race: letters to collect on the track, coins and nitro for
 * tricks, and the ordering question. setup supplies the world and the panel; begin then clears the
 * last run, picks a word and places its letters. Their picked signals fill collected, while
 * physics_process feeds the trick detector and burns the nitro that tricks earn. ask_order opens
 * the question, and _priced turns its result, collected and trick_coins into pay.
 */
#include "ingles/EnglishRace.h"

#include "core/AudioManager.h"
#include "core/Log.h"
#include "engine/math/MathUtil.h"
#include "ingles/EnglishData.h"
#include "ingles/LetterPickup.h"
#include "ingles/LetterSpots.h"
#include "race/RaceManager.h"
#include "tracks/TrackManager.h"
#include "ui/OrderScreen.h"
#include "ui/WordHUD.h"
#include "vehicles/Chassis.h"
#include "vehicles/Motorcycle.h"
#include "vehicles/Wheel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace zk {
namespace {

constexpr const char* CTX = "English";

void play_sfx(std::string_view sound, double volume_db = 0.0, double pitch = 1.0) {
    if (AudioManager* audio = AudioManager::instance()) audio->play_sfx(sound, volume_db, pitch);
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

EnglishRace::EnglishRace(std::string name) : Node(std::move(name)) {
    _detector.trick_done.connect([this](int flips, bool backward) { _on_trick(flips, backward); });
}

void EnglishRace::setup(const World& world) {
    if (hud != nullptr) {
        Log::error("setup called twice", CTX);
        return;
    }
    _world = world;
    hud = make_child<WordHUD>();
    hud->tile_painter = &LetterPickup::draw_tile;
}

void EnglishRace::exit_tree() {
    // The letters live on the track, which may outlast the layer.
    _free_letters();
    Node::exit_tree();
}

// ---- Run start ----

void EnglishRace::begin() {
    // The open question and the old letters go first, as both belong to the word about to be
    // replaced. Raising _run makes _on_letter drop a pickup signal that still arrives from an
    // earlier run's letter.
    if (OrderScreen* open = _order.get()) open->cancel();
    _free_letters();
    ++_run;
    level = EnglishData::level();
    const EnglishData::Entry entry = EnglishData::pick_word(level);
    word = entry.word;
    meaning = entry.meaning;
    collected.assign(word.size(), false);
    picked.clear();
    trick_coins = 0;
    tricks = 0;
    _nitro = 0.0;
    if (const Motorcycle* moto = _world.moto; moto != nullptr && moto->is_built()) {
        _detector.reset(moto->chassis()->global_rotation());
    }
    _place_letters();
    _show_word();
    if (hud != nullptr) hud->set_nitro(0.0);
}

void EnglishRace::_free_letters() {
    for (const NodeRef<LetterPickup>& ref : _letters) {
        if (LetterPickup* letter = ref.get()) {
            // Off at once: it leaves the tree only at the end of the frame.
            letter->hide();
            letter->set_monitoring(false);
            letter->queue_free();
        }
    }
    _letters.clear();
}

std::string EnglishRace::_style() const {
    return std::string(LetterPickup::style_for(_world.track_data ? std::string_view(_world.track_data->biome) : ""));
}

// Without a track, its data or its geometry the run has no letters, but begin still shows the word
// panel and its clue.
void EnglishRace::_place_letters() {
    TrackManager* track = _world.track;
    if (track == nullptr || !_world.track_data || track->geometry() == nullptr) return;
    const int n = static_cast<int>(word.size());
    const std::vector<Vec2> spots =
        LetterSpots::place(*_world.track_data, track->points(), track->geometry()->coins(), n);
    const std::vector<int> order = EnglishData::letter_order(n);
    const std::string style = _style();
    const int run = _run;
    // Spots are paired with shuffled positions: for "cat" with order {2, 0, 1} the first spot gets
    // the T. This needs no more spots than letters, or order[k] would run past its end; fewer
    // spots leave some letters unplaced.
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const int index = order[k];
        auto* letter = track->make_child<LetterPickup>(Log::fmt("Letter%d", index));
        letter->style = style;
        letter->build(index, upper(word.substr(static_cast<std::size_t>(index), 1)), spots[k]);
        letter->picked.connect(this, [this, run](int i) { _on_letter(run, i); });
        _letters.emplace_back(letter);
    }
}

void EnglishRace::_show_word() {
    if (hud != nullptr) hud->set_word(level, static_cast<int>(word.size()), meaning, picked);
}

// Keeps one entry per placed letter, so a letter already freed shows as a null pointer that
// callers must test for.
std::vector<LetterPickup*> EnglishRace::letters() const {
    std::vector<LetterPickup*> out;
    out.reserve(_letters.size());
    for (const NodeRef<LetterPickup>& ref : _letters) out.push_back(ref.get());
    return out;
}

bool EnglishRace::all_collected() const {
    return std::all_of(collected.begin(), collected.end(), [](bool c) { return c; });
}

// ---- Letters and tricks ----

void EnglishRace::_on_letter(int run, int index) {
    if (run != _run || index < 0 || index >= std::ssize(collected)) return;
    collected[static_cast<std::size_t>(index)] = true;
    const std::string letter = upper(word.substr(static_cast<std::size_t>(index), 1));
    play_sfx("coin", LETTER_VOLUME_DB, LETTER_PITCH);
    // The new letter's place in pickup order, read before the push, so the first gets 0. The push
    // comes before the HUD test, so the pickup is recorded even without a panel.
    const int slot = static_cast<int>(picked.size());
    picked.push_back(letter);
    if (hud == nullptr || _world.moto == nullptr) return;
    // Follows the bike on the screen; where it was last seen once it is gone.
    auto anchor = [chassis = NodeRef<Chassis>(_world.moto->chassis()), last = Vec2{}]() mutable {
        if (const Chassis* c = chassis.get()) last = c->screen_transform().origin;
        return last;
    };
    // The landing shows the panel as it is then, also for the next run after a restart.
    hud->fly_letter(letter, _style(), anchor, slot, [self = NodeRef<EnglishRace>(this)] {
        if (EnglishRace* layer = self.get()) layer->_show_word();
    });
}

// Coins count per flip, nitro per trick: a double backflip pays 2 * 15 = 30 coins but adds
// NITRO_SECONDS once. The inner max lifts a _nitro that _burn_nitro left below zero, so the new
// trick is credited in full.
void EnglishRace::_on_trick(int flips, bool backward) {
    tricks += flips;
    const int coins = flips * (backward ? EnglishData::BACKFLIP_COINS : EnglishData::FRONTFLIP_COINS);
    trick_coins += coins;
    _nitro = std::min(std::max(_nitro, 0.0) + NITRO_SECONDS, NITRO_MAX);
    if (hud != nullptr) {
        std::string kind = backward ? "BACKFLIP" : "FRONTFLIP";
        if (flips > 1) kind += Log::fmt("  x%d", flips);
        hud->show_trick(upper(EnglishData::praise(level, flips)) + "!", kind, coins);
    }
    play_sfx("checkpoint");
}

// ---- Nitro ----

void EnglishRace::add_nitro(double seconds) {
    _nitro = std::min(std::max(_nitro, 0.0) + seconds, NITRO_MAX);
    if (hud != nullptr) hud->set_nitro(_nitro / NITRO_MAX);
}

// Pushes along the line from the rear wheel to the front, with the angle limited to
// NITRO_MAX_ANGLE either way. Scaling by the chassis mass keeps the push in proportion to it. In
// the air the force is zero.
Vec2 EnglishRace::nitro_force(const Motorcycle& moto) {
    if (moto.physics() == nullptr || moto.physics()->airborne) return {};
    const Vec2 along = moto.front_wheel()->global_position() - moto.rear_wheel()->global_position();
    const double angle = clampd(std::atan2(along.y, along.x), -NITRO_MAX_ANGLE, NITRO_MAX_ANGLE);
    return Vec2{std::cos(angle), std::sin(angle)} * (moto.stats().chassis_mass * NITRO_ACCEL);
}

void EnglishRace::physics_process(double delta) {
    Motorcycle* moto = _world.moto;
    const RaceManager* race = _world.race;
    // Outside racing nothing advances: tricks are not tracked and the remaining nitro is kept.
    if (moto == nullptr || !moto->is_built() || race == nullptr || !race->is_racing()) return;
    const bool active = moto->state() == Motorcycle::State::ACTIVE;
    _detector.update(delta, moto->chassis()->global_rotation(), moto->physics()->airborne, active);
    _burn_nitro(delta);
}

void EnglishRace::_burn_nitro(double delta) {
    if (_nitro <= 0.0) return;
    // It burns in every racing tick, also while it cannot push.
    _nitro -= delta;
    Motorcycle& moto = *_world.moto;
    const bool can_push = moto.state() == Motorcycle::State::ACTIVE && moto.physics()->drive_enabled &&
                          moto.chassis()->linear_velocity.length() < NITRO_SPEED_CAP * moto.stats().max_speed;
    if (can_push) moto.rig().push_body(nitro_force(moto));
    // The last tick can take _nitro below zero, so the gauge is given at least 0.
    if (hud != nullptr) hud->set_nitro(std::max(_nitro, 0.0) / NITRO_MAX);
}

// ---- Ordering ----

bool EnglishRace::order_open() const { return _order.get() != nullptr; }

// Cancels a question still open before asking a new one. In the handler, _order is cleared before
// answer runs, so order_open is already false there and the callback may ask again; the comparison
// keeps an older screen from clearing a newer one. The screen goes through queue_free because it
// is still emitting the signal.
void EnglishRace::ask_order(bool rewards, std::function<void(OrderAnswer)> answer) {
    if (OrderScreen* open = _order.get()) open->cancel();
    auto* screen = make_child<OrderScreen>();
    _order = screen;
    screen->finished.connect(this, [this, screen, rewards, answer = std::move(answer)](bool correct) {
        if (_order.get() == screen) _order = nullptr;
        screen->queue_free();
        if (answer) answer(_priced(rewards, correct));
    });
    // Opened last, once the handler is connected, so that no result is missed.
    screen->open(word, meaning, collected, EnglishData::order_seconds(level));
}

// Prices a correct word by the share of letters collected: 3 of 5 give 60 * (0.4 + 0.6 * 0.6) =
// 45.6, rounded to 46; none gives 24 and all give 60. A wrong answer gets 10 whatever was
// collected. Trick coins are added in both cases, and the test for an empty word avoids a division
// by zero.
EnglishRace::OrderAnswer EnglishRace::_priced(bool rewards, bool correct) const {
    if (!rewards) return {};
    if (!correct) return {EnglishData::WORD_MISS, trick_coins};
    const auto taken = std::count(collected.begin(), collected.end(), true);
    const double share = word.empty() ? 0.0 : static_cast<double>(taken) / static_cast<double>(word.size());
    return {static_cast<int>(std::lround(EnglishData::WORD_BONUS * (0.4 + 0.6 * share))), trick_coins};
}

}  // namespace zk
