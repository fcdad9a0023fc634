// The English layer as a player sees it, through the real GL backend at a desktop size and at a
// phone-like one: letters on the track, the word HUD mid-race with a letter in flight and a
// trick banner, the ordering screen before and after a correct answer, and each step of the
// practice track's coach. Set ZK_KEEP_RENDER_DIR to a folder to keep the pictures.
#include "RaceRun.h"

#include "core/SceneManager.h"
#include "engine/app/App.h"
#include "engine/render/GlBackend.h"
#include "engine/scene/Renderer.h"
#include "engine/render/Viewport.h"
#include "engine/ui/Label.h"
#include "ingles/EnglishRace.h"
#include "ingles/LetterPickup.h"
#include "ingles/TutorialGuide.h"
#include "race/RaceManager.h"
#include "support/TempDir.h"
#include "tracks/TrackManager.h"
#include "ui/NeonButton.h"
#include "ui/NeonPanel.h"
#include "ui/OrderScreen.h"
#include "ui/ProgressStrip.h"
#include "ui/RaceHUD.h"
#include "ui/SpeedGauge.h"
#include "ui/TouchControls.h"
#include "ui/WordHUD.h"
#include "vehicles/Chassis.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zk {
namespace {

constexpr double RACE_LIMIT = 240.0;  // s of game time

struct ScreenSize {
    int w;
    int h;
    const char* name;
    bool touch;
};

constexpr ScreenSize SIZES[] = {{1280, 720, "720", false}, {2340, 1080, "phone", true}};

// A race from boot drawn into a window of one size.
class ShotRace {
public:
    ShotRace(const ScreenSize& size, const std::string& track) : _size(size) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!_app.init(AppConfig{"english shots", size.w, size.h, false, false}) || !_app.has_window()) return;
        auto backend = std::make_unique<GlBackend>();
        if (!backend->ok()) return;
        _renderer = std::make_unique<Renderer>(std::move(backend));
        Viewport::set_size({static_cast<double>(size.w), static_cast<double>(size.h)});
        std::vector<std::string> args = {"--race", "--track=" + track};
        if (size.touch) args.emplace_back("--touch");
        run = std::make_unique<test::RaceRun>(args);
    }
    ~ShotRace() { Viewport::set_size(Viewport::DEFAULT_SIZE); }

    // The race has come, with its English layer.
    bool start() {
        if (run == nullptr || !run->wait_for_race()) return false;
        // The scene change's fade back in.
        while (SceneManager::instance()->is_changing()) run->frame();
        frames(20);
        scene = run->scene();
        english = scene != nullptr ? scene->english.get() : nullptr;
        return english != nullptr;
    }

    // Frames until `done` holds; false when it has not within the race limit.
    bool until(const std::function<bool()>& done) {
        for (double t = 0.0; t < RACE_LIMIT; t += test::RaceRun::FRAME) {
            if (done()) return true;
            run->frame();
        }
        return done();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) run->frame();
    }

    // Draws the tree and keeps the picture under the size's name.
    Image shoot(const std::string& what) {
        glViewport(0, 0, _size.w, _size.h);
        glClearColor(0.06F, 0.07F, 0.09F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
        _renderer->draw(*run->tree.root(), {static_cast<double>(_size.w), static_cast<double>(_size.h)});
        glFinish();
        std::optional<Image> image = _renderer->capture();
        EXPECT_TRUE(image) << what;
        if (!image) return Image(1, 1);
        const std::string png = _dir.file(what + "_" + _size.name + ".png");
        EXPECT_TRUE(image->save_png(png));
        if (const char* keep = std::getenv("ZK_KEEP_RENDER_DIR")) {
            std::filesystem::copy_file(png, std::filesystem::path(keep) / std::filesystem::path(png).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        return *image;
    }

    std::unique_ptr<test::RaceRun> run;
    OfflineRace* scene = nullptr;
    EnglishRace* english = nullptr;

private:
    ScreenSize _size;
    App _app;
    std::unique_ptr<Renderer> _renderer;
    test::TempDir _dir;
};

// The overlays of the race stand apart: the HUD's panels, the word HUD's panels, the coach and
// the touch buttons never cover one another, and each banner stands below what is above it.
void expect_overlays_apart(const OfflineRace& scene) {
    const WordHUD& words = *scene.english.get()->hud;
    std::vector<std::pair<std::string, Rect2>> boxes = {
        {"info panel", scene.hud->info_panel()->screen_rect()}, {"gauge", scene.hud->gauge()->screen_rect()},
        {"progress strip", scene.hud->strip()->screen_rect()},   {"word panel", words.word_panel()->screen_rect()},
        {"nitro panel", words.nitro_panel()->screen_rect()}};
    double coach_bottom = 0.0;
    if (const TutorialGuide* guide = scene.tutorial.get()) {
        boxes.emplace_back("coach", guide->panel()->screen_rect());
        coach_bottom = guide->panel()->screen_rect().end().y;
    }
    if (scene.touch_interface()) {
        for (const TouchControls::TouchButton& b : scene.touch->buttons()) boxes.emplace_back(b.label, b.rect);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second)) << boxes[i].first << " and " << boxes[j].first;
        }
    }
    EXPECT_GE(words.banner_top(), coach_bottom) << "the trick banner under the coach";
    const double banner_top = scene.hud->banner()->screen_rect().position.y;
    EXPECT_GE(banner_top, words.banner_bottom()) << "the HUD's banner under the trick banner";
    EXPECT_GE(banner_top, words.word_panel()->screen_rect().end().y) << "and under the word panel";
}

TEST(EnglishLayerShots, LettersOnTheTrackTheWordHudAndTheOrderingScreen) {
    for (const ScreenSize& size : SIZES) {
        SCOPED_TRACE(size.name);
        ShotRace race(size, "valle_rojo");
        if (!race.start()) GTEST_SKIP() << "no GL ES display on this machine";
        race.run->answer_orders = false;
        EnglishRace& english = *race.english;
        double first = race.scene->track->finish_x();
        for (const LetterPickup* l : english.letters()) first = std::min(first, l->position().x);
        const Chassis& chassis = *race.scene->moto->chassis();
        ASSERT_TRUE(race.until([&] { return chassis.global_position().x > first - 450.0; }));
        race.shoot("letters_on_track");
        expect_overlays_apart(*race.scene);

        ASSERT_TRUE(race.until([&] { return english.picked.size() >= 2; }));
        race.frames(20);
        english.trick_detector().trick_done.emit(2, true);
        race.frames(2);
        race.shoot("word_hud_mid_race");

        ASSERT_TRUE(race.until([&] { return race.run->order_screen() != nullptr; }));
        race.frames(30);
        race.shoot("order_before");
        OrderScreen* screen = race.run->order_screen();
        ASSERT_NE(screen, nullptr);
        const std::string word = screen->word();
        for (const char c : word) screen->type_letter(c);
        race.frames(10);
        race.shoot("order_answered");
        screen->confirm();
        race.frames(40);
        race.shoot("results_after_word");
    }
}

// Each step shown, then its goal met the way a player would: the controls held by hand, a flip
// reported by the trick detector, the bike ridden to a letter and to the finish.
TEST(EnglishLayerShots, EachStepOfTheCoach) {
    for (const ScreenSize& size : SIZES) {
        SCOPED_TRACE(size.name);
        ShotRace race(size, "practica");
        if (!race.start()) GTEST_SKIP() << "no GL ES display on this machine";
        race.run->answer_orders = false;
        race.run->riding = false;
        TutorialGuide* guide = race.scene->tutorial.get();
        ASSERT_NE(guide, nullptr);
        ASSERT_TRUE(race.until([&] { return race.scene->race->is_racing(); }));
        for (int step = 0; step < std::ssize(TutorialGuide::STEPS); ++step) {
            ASSERT_EQ(guide->step(), step);
            const TutorialGuide::Step& s = TutorialGuide::STEPS[static_cast<std::size_t>(step)];
            expect_overlays_apart(*race.scene);
            if (s.goal == TutorialGuide::Goal::HOLD) {
                // Half held, so the bar and the lit key show.
                Input::singleton().action_press(s.keys.front().action);
                race.frames(static_cast<int>(0.5 * s.need / test::RaceRun::FRAME));
                race.shoot("coach_step" + std::to_string(step + 1));
                ASSERT_TRUE(race.until([&] { return guide->step() > step; }));
                Input::singleton().action_release(s.keys.front().action);
                continue;
            }
            race.frames(3);
            race.shoot("coach_step" + std::to_string(step + 1));
            if (s.goal == TutorialGuide::Goal::TRICK) race.english->trick_detector().trick_done.emit(1, true);
            race.run->riding = s.goal != TutorialGuide::Goal::TRICK;
            ASSERT_TRUE(race.until([&] { return guide->step() > step || guide->is_done(); }));
        }
        race.frames(3);
        race.shoot("coach_done");
        expect_overlays_apart(*race.scene);
    }
}

}  // namespace
}  // namespace zk
