// The page from which the player starts an offline race: the selected bike on a garage stage, the
// selected track with the player's record on it, and GO!, PRACTICE, BIKES and TRACKS. It starts
// nothing itself: its signals become race requests and screen changes in the main menu.
#pragma once

#include "ui/menus/MenuScreen.h"

#include <string>

namespace zk {

class GarageStage;
class Label;
class NeonButton;
struct PlayerData;

class PlayScreen : public MenuScreen {
public:
    PlayScreen();

    void refresh() override;

    // "No record yet", or "Your record: 01:23.45 (Falcon)" from the profile's entry for the track.
    static std::string record_line(const PlayerData& p, const std::string& track_id);
    // A bike id as a name: underscores to spaces, each word capitalised.
    static std::string capitalized(const std::string& id);

    GarageStage& stage() const { return *_stage; }
    const Label& bike_caption() const { return *_bike; }
    const Label& track_caption() const { return *_track; }
    const Label& record_caption() const { return *_record; }
    NeonButton& go_button() const { return *_go; }

    Signal<const std::string&> start_requested;  // "race" or "training"
    Signal<> change_vehicle_requested;
    Signal<> change_track_requested;

private:
    void _on_go();

    GarageStage* _stage = nullptr;
    Label* _bike = nullptr;
    Label* _track = nullptr;
    Label* _record = nullptr;
    NeonButton* _go = nullptr;
};

}  // namespace zk
