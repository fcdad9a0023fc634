/*
 * Draws the chosen bikes in a grid that is worked out anew from the control's size at each draw,
 * with the options read again each time. bikes picks the list, layout finds rows, columns and
 * scale, and draw places each bike and its name by fractions of its row's height. With a shot
 * path, ready starts a timer that leads to a capture, and the run ends once its result is known.
 */
#include "dev/BikeSheet.h"

#include "core/Log.h"
#include "data/GameData.h"
#include "dev/DevOptions.h"
#include "dev/WearSpec.h"
#include "engine/core/SceneTree.h"
#include "engine/os/OS.h"
#include "engine/scene/Renderer.h"
#include "engine/text/Font.h"
#include "ui/UITheme.h"
#include "ui/look/GameLook.h"
#include "ui/menus/MenuScreen.h"
#include "vehicles/BikeArt.h"
#include "vehicles/BikeCondition.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace zk {
namespace {

constexpr const char* CTX = "BikeSheet";
constexpr std::string_view BIKES_OPTION = "--bikes=";
constexpr std::string_view COND_OPTION = "--cond=";
constexpr std::string_view SHOT_OPTION = "--shot=";

// The last --bikes=, when given.
std::optional<std::vector<std::string>> chosen_ids() {
    std::string text;
    if (!OS::user_arg_value(BIKES_OPTION, text)) return std::nullopt;
    return DevOptions::split_list(text);
}

// Every --cond= in turn.
void wear(BikeCondition& condition) {
    // All options act on the same condition in the order given, so that order can matter when they
    // touch the same part.
    for (const std::string& arg : OS::user_args()) {
        if (arg.starts_with(COND_OPTION)) WearSpec::parse(std::string_view(arg).substr(COND_OPTION.size())).apply_to(condition);
    }
}

}  // namespace

BikeSheet::BikeSheet() : Control("BikeSheet") {
    UITheme::full_rect(*this);
    resized.connect(this, [this] { queue_redraw(); });
}

std::vector<std::shared_ptr<const VehicleData>> BikeSheet::bikes(const std::vector<std::string>* ids) {
    std::vector<std::shared_ptr<const VehicleData>> list = GameData::vehicle_list();
    if (ids == nullptr) return list;
    // Filtering the full list keeps the catalogue order whatever the order of the ids; an unknown
    // id adds nothing and a repeated one does not draw a bike twice. An empty list of ids, unlike
    // a null pointer, leaves no bikes.
    std::erase_if(list, [ids](const std::shared_ptr<const VehicleData>& v) {
        return std::find(ids->begin(), ids->end(), v->id) == ids->end();
    });
    return list;
}

void BikeSheet::ready() {
    std::string path;
    if (!OS::user_arg_value(SHOT_OPTION, path)) return;
    // The path is captured by value because the timer fires long after ready has returned.
    tree()->create_timer(SHOT_DELAY)->timeout.connect(this, [this, path] { _save_and_quit(path); });
}

BikeSheet::Layout BikeSheet::layout(Vec2 area, int count, double scale) {
    Layout best;
    // Starting from 0 lets the first layout with any room win. For an area without size the result
    // stays one row and one column at scale 0, so draw never divides by zero.
    best.scale = 0.0;
    for (int rows = 1; rows <= std::max(count, 1); ++rows) {
        // Rounded up, so that the last row may be short. Seven bikes on 1280 x 720 at 1.35 get 7
        // columns in one row, which allows only about 0.87; two rows of 4 allow 1.52 by width and
        // 1.57 by height, so the full 1.35 fits and the search stops.
        const int columns = std::max((count + rows - 1) / rows, 1);
        const double cell = area.x / static_cast<double>(columns);
        const double band = area.y / static_cast<double>(rows);
        const double fits = std::min({scale, cell / BIKE_SPAN, band / BIKE_TALL});
        if (fits > best.scale) best = {rows, columns, fits};
        if (fits >= scale) break;
    }
    return best;
}

void BikeSheet::draw() {
    const Vec2 area = size();
    draw_rect(Rect2({0.0, 0.0}, area), BACKGROUND);

    const std::optional<std::vector<std::string>> ids = chosen_ids();
    const std::vector<std::shared_ptr<const VehicleData>> list = bikes(ids ? &*ids : nullptr);
    const Layout grid = layout(area, static_cast<int>(list.size()), ids ? SCALE_CHOSEN : SCALE_ALL);
    const double band = area.y / static_cast<double>(grid.rows);
    for (int row = 0; row < grid.rows; ++row) {
        const double top = band * static_cast<double>(row);
        draw_rect(Rect2({0.0, top + band * GROUND_FROM}, {area.x, band * (1.0 - GROUND_FROM)}), GROUND);
    }
    if (list.empty()) return;
    BikeCondition condition;
    wear(condition);
    const double cell = area.x / static_cast<double>(grid.columns);
    // Names shrink with the bikes below SCALE_ALL but do not grow above it: a scale of 0.675 gives
    // 15 px, a scale of 3 still 30 px.
    const int name_size = static_cast<int>(std::lround(NAME_SIZE * std::min(1.0, grid.scale / SCALE_ALL)));
    const std::shared_ptr<const Font> font = GameLook::heading_font();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int row = static_cast<int>(i) / grid.columns;
        const double top = band * static_cast<double>(row);
        // The grid fills row by row: with 4 columns, bike 5 stands in row 1, column 1, centred 1.5
        // cells from the left.
        const double centre = cell * (static_cast<double>(static_cast<int>(i) % grid.columns) + 0.5);
        BikeArt::draw_static(*this, *list[i], {centre, top + band * BIKES_AT}, grid.scale, WHEEL_TURN, true, condition.look());
        if (font == nullptr) continue;
        const std::string name = MenuScreen::upper(list[i]->display_name);
        const double width = font->string_width(name, name_size);
        draw_string(*font, {centre - width * 0.5, top + band * NAME_BASELINE}, name, name_size, Color::WHITE);
    }
}

void BikeSheet::_save_and_quit(const std::string& path) {
    Renderer* renderer = Renderer::of(*tree());
    if (renderer == nullptr) {
        Log::error("The bike sheet cannot be saved to " + path + ": nothing is drawn in this run", CTX);
        tree()->quit(1);
        return;
    }
    // Connected before the capture is requested, so that its result cannot be missed. The exit
    // code is 0 only for a written picture, which lets a calling script tell the outcome.
    renderer->captured.connect(this, [this, renderer](const std::string& saved, bool ok) {
        if (ok) {
            Log::info("Bike sheet saved to " + saved, CTX);
        } else {
            Log::error(Log::fmt("The bike sheet could not be saved to %s (error %d)", saved.c_str(),
                                static_cast<int>(renderer->last_capture_error())),
                       CTX);
        }
        tree()->quit(ok ? 0 : 1);
    });
    renderer->request_capture(path);
}

}  // namespace zk
