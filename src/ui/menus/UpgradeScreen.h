// The page where the player buys upgrade levels for an owned bike: one row per upgrade with its
// level, what the next level does to the bike's ratings and a buy button, beside a switcher over
// the owned bikes, a garage stage and the stat bars.
#pragma once

#include "data/UpgradeData.h"
#include "ui/menus/MenuScreen.h"

#include <map>
#include <string>
#include <vector>

namespace zk {

class GarageStage;
class Label;
class LevelPips;
class NeonButton;
class StatBars;
class VBoxContainer;
struct VehicleData;

class UpgradeScreen : public MenuScreen {
public:
    // The parts of one upgrade's row.
    struct Row {
        std::shared_ptr<const UpgradeData> upgrade;
        Label* name = nullptr;
        Label* gain = nullptr;
        LevelPips* pips = nullptr;
        Label* level = nullptr;
        NeonButton* buy = nullptr;
    };

    UpgradeScreen();

    // Opens on the selected bike.
    void on_shown() override;
    void refresh() override;

    // Steps among the owned bikes, cheapest first, wrapping around.
    void switch_vehicle(int dir);
    void buy(const UpgradeData& u);

    // What the next level of u does to the bike with these levels: "SPEED  41 → 44" for the
    // rating that changes most; empty at the top level or when no rating changes.
    static std::string gain_line(const VehicleData& v, const std::map<std::string, int>& levels, const UpgradeData& u);

    const std::string& vehicle_id() const { return _vehicle_id; }
    const std::vector<Row>& rows() const { return _rows; }
    GarageStage& stage() const { return *_stage; }
    StatBars& stat_bars() const { return *_bars; }
    const Label& switcher_name() const { return *_name; }

private:
    void _build_list();
    void _build_side(Control& parent);
    void _build_row(const std::shared_ptr<const UpgradeData>& u);
    void _update_row(Row& row, const VehicleData& v);

    std::string _vehicle_id;
    VBoxContainer* _list = nullptr;
    std::vector<Row> _rows;
    GarageStage* _stage = nullptr;
    StatBars* _bars = nullptr;
    Label* _name = nullptr;
};

}  // namespace zk
