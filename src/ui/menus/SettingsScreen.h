// The settings page: the player's name, six sound volumes, the opacity of the touch controls,
// three switches, and a reset of all progress that asks for a second press. Every value lives in
// the profile; volumes are heard while a slider moves.
#pragma once

#include "save/PlayerSettings.h"
#include "ui/menus/MenuScreen.h"

#include <string>
#include <vector>

namespace zk {

class CheckBox;
class HSlider;
class Label;
class NeonButton;
class TextField;

class SettingsScreen : public MenuScreen {
public:
    static constexpr double SLIDER_STEP = 0.05;
    static constexpr const char* RESET_CAPTION = "RESET ALL PROGRESS";
    static constexpr const char* RESET_ARMED_CAPTION = "SURE? PRESS AGAIN TO DELETE";

    struct SliderDef {
        const char* key;
        const char* caption;
        double min;
        double max;
        double PlayerSettings::*value;
    };
    static constexpr SliderDef SLIDERS[] = {
        {"vol_master", "Master volume", PlayerSettings::VOLUME_MIN, PlayerSettings::VOLUME_MAX, &PlayerSettings::vol_master},
        {"vol_music", "Music", PlayerSettings::VOLUME_MIN, PlayerSettings::VOLUME_MAX, &PlayerSettings::vol_music},
        {"vol_sfx", "Effects", PlayerSettings::VOLUME_MIN, PlayerSettings::VOLUME_MAX, &PlayerSettings::vol_sfx},
        {"vol_engine", "Engine", PlayerSettings::VOLUME_MIN, PlayerSettings::VOLUME_MAX, &PlayerSettings::vol_engine},
        {"vol_ui", "Interface", PlayerSettings::VOLUME_MIN, PlayerSettings::VOLUME_MAX, &PlayerSettings::vol_ui},
        {"vol_env", "Ambience", PlayerSettings::VOLUME_MIN, PlayerSettings::VOLUME_MAX, &PlayerSettings::vol_env},
        {"touch_opacity", "Touch controls opacity", PlayerSettings::TOUCH_OPACITY_MIN, PlayerSettings::TOUCH_OPACITY_MAX,
         &PlayerSettings::touch_opacity},
    };
    struct SwitchDef {
        const char* key;
        const char* caption;
        bool PlayerSettings::*value;
    };
    static constexpr SwitchDef SWITCHES[] = {
        {"blood", "Blood effects on crashes", &PlayerSettings::blood},
        {"show_debug", "Show debug panel (FPS, physics)", &PlayerSettings::show_debug},
        {"performance_mode", "Performance mode (60 Hz physics, for slow phones)", &PlayerSettings::performance_mode},
    };

    SettingsScreen();

    // Disarms the reset and shows the stored name.
    void on_shown() override;
    // Leaving the page always writes the profile, the name first.
    void back_pressed_commit();
    void press_reset();

    // "70%": the value in hundredths, halves away from zero.
    static std::string percent(double value);

    TextField& name_field() const { return *_name; }
    // The slider of a key of SLIDERS and its percentage; the first for an unknown key.
    HSlider& slider(const char* key) const { return *_slider_row(key).slider; }
    const Label& slider_value(const char* key) const { return *_slider_row(key).value; }
    CheckBox& toggle(const char* key) const;
    NeonButton& reset_button() const { return *_reset; }
    bool reset_armed() const { return _reset_armed; }

private:
    struct SliderRow {
        const SliderDef* def;
        HSlider* slider;
        Label* value;
    };
    struct SwitchRow {
        const SwitchDef* def;
        CheckBox* box;
    };

    const SliderRow& _slider_row(const char* key) const;
    void _add_slider(Control& column, const SliderDef& def);
    void _add_switch(Control& column, const SwitchDef& def);
    void _on_slider(const SliderRow& row, double value);
    void _on_switch(const SwitchDef& def, bool on);
    void _store_name();
    void _disarm();

    TextField* _name = nullptr;
    std::vector<SliderRow> _sliders;
    std::vector<SwitchRow> _switches;
    NeonButton* _reset = nullptr;
    bool _reset_armed = false;
};

}  // namespace zk
