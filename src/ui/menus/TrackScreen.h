// The tracks page: every track of the catalogue in a scrolling list with its status, and the
// viewed one in detail (its profile or card picture, description, hazards, difficulty, reward,
// record and engine requirement) with the button that unlocks or chooses it.
#pragma once

#include "ui/menus/MenuScreen.h"

#include <memory>
#include <string>

namespace zk {

class Label;
class NeonButton;
class Texture;
class TrackPreview;
class VBoxContainer;
struct PlayerData;
struct TrackData;

class TrackScreen : public MenuScreen {
public:
    TrackScreen();

    // Views the selected track.
    void on_shown() override;
    void refresh() override;

    // Views a track of the list.
    void view(const std::string& track_id);
    // Unlocks or chooses the viewed track.
    void on_action();

    // "SELECTED", "AVAILABLE", "%d COINS" or "LOCKED".
    static std::string status(const PlayerData& p, const TrackData& t);
    // The description, then the hazards on a line of their own when there are any.
    static std::string description(const TrackData& t);
    static std::string info_line(const PlayerData& p, const TrackData& t);

    const std::string& viewed() const { return _viewed; }
    const VBoxContainer& list() const { return *_list; }
    const TrackPreview& preview() const { return *_preview; }
    const Control& card() const { return *_card; }
    const Label& name_line() const { return *_name; }
    const Label& description_line() const { return *_description; }
    const Label& info() const { return *_info; }
    NeonButton& action_button() const { return *_action; }

private:
    void _rebuild_list();
    void _update_detail();
    void _update_picture(const TrackData& t);
    void _update_action(const PlayerData& p, const TrackData& t);

    std::string _viewed;
    VBoxContainer* _list = nullptr;
    TrackPreview* _preview = nullptr;
    Control* _card = nullptr;
    std::shared_ptr<const Texture> _card_texture;
    std::string _card_path;
    Label* _name = nullptr;
    Label* _description = nullptr;
    Label* _info = nullptr;
    NeonButton* _action = nullptr;
};

}  // namespace zk
