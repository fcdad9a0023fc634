// The garage: every bike of the catalogue, cheapest first, with its description and ratings, to
// buy, select, upgrade and, once owned, to give one of nine paints and nine rider suits free of
// charge. Every change goes through the progression rules and is saved at once.
#pragma once

#include "ui/menus/MenuScreen.h"

#include <string>
#include <vector>

namespace zk {

class GarageStage;
class HBoxContainer;
class Label;
class NeonButton;
class NeonPanel;
class StatBars;
class Swatch;
struct VehicleData;

class VehicleScreen : public MenuScreen {
public:
    static constexpr const char* HINT_FORMAT = "Pintura: %s   \u00b7   Traje: %s\r\nSolo cambia tu aspecto; no afecta a la f\u00edsica.";

    VehicleScreen();

    // Starts on the selected bike with the customisation closed; it slides in from the right.
    void on_shown() override;
    void refresh() override;

    // Browse one bike back (-1) or forward (+1), wrapping around.
    void cycle(int dir);
    void on_action();
    void on_upgrade();
    void on_customize();
    // A paint (paint true) or suit entry picked for the bike on show.
    void pick(bool paint, int index);

    const std::string& viewed() const { return _viewed; }
    bool customizing() const { return _customizing; }
    GarageStage& stage() const { return *_stage; }
    StatBars& stat_bars() const { return *_bars; }
    const Label& name_line() const { return *_name; }
    const Label& tag_line() const { return *_tag; }
    const Label& level_line() const { return *_level; }
    const Label& hint() const { return *_hint; }
    NeonButton& action_button() const { return *_action; }
    NeonButton& upgrade_button() const { return *_upgrade; }
    NeonButton& customize_button() const { return *_customize; }
    const NeonPanel& stats_panel() const { return *_stats_panel; }
    const NeonPanel& looks_panel() const { return *_looks_panel; }
    const std::vector<Swatch*>& paint_swatches() const { return _paints; }
    const std::vector<Swatch*>& suit_swatches() const { return _suits; }
    const HBoxContainer& page_dots() const { return *_dots; }

    Signal<> upgrade_requested;

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    void _build_view(HBoxContainer& row);
    void _build_stats(Control& parent);
    void _build_looks(Control& parent);
    void _update_detail();
    void _update_looks(const VehicleData& v);
    void _update_dots();
    // The action button for the bike: its caption and whether it can be pressed.
    void _update_action(const VehicleData& v, bool owned, bool selected);
    void _show_viewed(int dir);

    std::string _viewed;
    bool _customizing = false;
    GarageStage* _stage = nullptr;
    StatBars* _bars = nullptr;
    Label* _name = nullptr;
    Label* _tag = nullptr;
    Label* _level = nullptr;
    Label* _description = nullptr;
    Label* _hint = nullptr;
    NeonButton* _action = nullptr;
    NeonButton* _upgrade = nullptr;
    NeonButton* _customize = nullptr;
    NeonPanel* _stats_panel = nullptr;
    NeonPanel* _looks_panel = nullptr;
    HBoxContainer* _dots = nullptr;
    std::vector<Swatch*> _paints;
    std::vector<Swatch*> _suits;
    Connection _arrows;
};

}  // namespace zk
