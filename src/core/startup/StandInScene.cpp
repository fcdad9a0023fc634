/*
 * Logs its caption when ready and draws it centred across the window at half height.
 */
#include "core/startup/StandInScene.h"

#include "core/Log.h"
#include "engine/render/Viewport.h"
#include "engine/text/Font.h"

namespace zk {

StandInScene::StandInScene(std::string name, std::string caption)
    : CanvasItem(std::move(name)), _caption(std::move(caption)) {}

void StandInScene::ready() { Log::info("Entered " + _caption, name()); }

void StandInScene::draw() {
    // Looked up once for all instances, and a failed lookup is kept too: the scene then draws
    // nothing.
    static const std::shared_ptr<Font> font = Font::find({"sans-serif"});
    if (!font) return;
    constexpr int SIZE = 28;
    const Vec2 size = Viewport::size();
    TextStyle style;
    style.align = HorizontalAlignment::CENTER;
    style.width = size.x;
    draw_string(*font, {0.0, size.y * 0.5}, _caption, SIZE, Color{0.85, 0.88, 0.95}, style);
}

}  // namespace zk
