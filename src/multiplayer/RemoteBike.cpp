/*
 * Holds the last state given for another player's bike and draws the bike and its name from it.
 * setup derives the wheel geometry numbers from the record once. Each apply then replaces the
 * state, settles visibility and requests a redraw, and draw works purely from what those two
 * stored.
 */
#include "multiplayer/RemoteBike.h"

#include "engine/text/Font.h"
#include "ui/look/GameLook.h"
#include "vehicles/BikeArt.h"
#include "vehicles/BikeDrawArgs.h"
#include "vehicles/Motorcycle.h"

namespace zk {

RemoteBike::RemoteBike(int slot) : Node2D("Remote" + std::to_string(slot)), _slot(slot) {}

void RemoteBike::setup(int slot, std::string player_name, std::shared_ptr<const VehicleData> record) {
    _slot = slot;
    set_name("Remote" + std::to_string(slot));
    _player_name = std::move(player_name);
    _data = std::move(record);
    if (_data != nullptr) _stats = VehicleStats::from_data(*_data);
    set_z_index(DRAW_ORDER);
    set_modulate(Color::WHITE.with_alpha(OPACITY));
    set_visible(false);
}

void RemoteBike::apply(const std::optional<NetInterpolator::Sample>& state) {
    _state = state;
    // A player flagged as disconnected is hidden even though a state exists; the state itself
    // stays stored and readable.
    set_visible(state.has_value() && (state->entry.flags & NetCodec::FLAG_DISCONNECTED) == 0);
    queue_redraw();
}

void RemoteBike::draw() {
    if (!_state || _data == nullptr || !_stats) return;
    const RacerPose& pose = _state->entry.pose;
    BikeDrawArgs args;
    args.cx = Transform2D::from(pose.rot, pose.pos);
    // The same suspension geometry as the local bike, from the sent compressions.
    args.rear_pos = args.cx.xform(Motorcycle::rear_wheel_local(*_stats, pose.rear_comp));
    args.front_pos = args.cx.xform(Motorcycle::front_wheel_local(*_stats, pose.front_comp));
    args.rear_rot = pose.rear_angle;
    args.front_rot = pose.front_angle;
    args.radius = _stats->wheel_radius;
    args.lean = pose.lean;
    // A crashed player's ghost keeps its rider: the crashed flag is not drawn.
    BikeArt::draw(*this, *_data, args);

    const std::shared_ptr<const Font> font = GameLook::body_font();
    // The bike is already drawn here, so a missing font costs just the name tag.
    if (font == nullptr) return;
    const TextStyle tag{.align = HorizontalAlignment::CENTER,
                        .width = TAG_WIDTH,
                        .outline_size = TAG_OUTLINE,
                        .outline_color = TAG_OUTLINE_COLOR};
    // Placed from the position alone, not through args.cx, so the tag stays level when the bike
    // tips. At position (1000, 500) the text box starts at x = 930 and the baseline lies at y =
    // 382.
    draw_string(*font, {pose.pos.x - 0.5 * TAG_WIDTH, pose.pos.y - TAG_RISE}, _player_name, TAG_SIZE, Color::WHITE, tag);
}

}  // namespace zk
