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
    std::erase_if(list, [ids](const std::shared_ptr<const VehicleData>& v) {
        return std::find(ids->begin(), ids->end(), v->id) == ids->end();
    });
    return list;
}

void BikeSheet::ready() {
    std::string path;
    if (!OS::user_arg_value(SHOT_OPTION, path)) return;
    tree()->create_timer(SHOT_DELAY)->timeout.connect(this, [this, path] { _save_and_quit(path); });
}

void BikeSheet::draw() {
    const Vec2 area = size();
    draw_rect(Rect2({0.0, 0.0}, area), BACKGROUND);
    draw_rect(Rect2({0.0, area.y * GROUND_FROM}, {area.x, area.y * (1.0 - GROUND_FROM)}), GROUND);

    const std::optional<std::vector<std::string>> ids = chosen_ids();
    const std::vector<std::shared_ptr<const VehicleData>> list = bikes(ids ? &*ids : nullptr);
    if (list.empty()) return;
    const double scale = ids ? SCALE_CHOSEN : SCALE_ALL;
    BikeCondition condition;
    wear(condition);
    const double cell = area.x / static_cast<double>(list.size());
    const std::shared_ptr<const Font> font = GameLook::heading_font();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const double centre = cell * (static_cast<double>(i) + 0.5);
        BikeArt::draw_static(*this, *list[i], {centre, area.y * BIKES_AT}, scale, WHEEL_TURN, true, condition.look());
        if (font == nullptr) continue;
        const std::string name = MenuScreen::upper(list[i]->display_name);
        const double width = font->string_width(name, NAME_SIZE);
        draw_string(*font, {centre - width * 0.5, area.y * NAME_BASELINE}, name, NAME_SIZE, Color::WHITE);
    }
}

void BikeSheet::_save_and_quit(const std::string& path) {
    Renderer* renderer = Renderer::of(*tree());
    if (renderer == nullptr) {
        Log::error("The bike sheet cannot be saved to " + path + ": nothing is drawn in this run", CTX);
        tree()->quit(1);
        return;
    }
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
