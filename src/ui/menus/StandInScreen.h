// Stand-in for the menu screens that the next build of the menus brings (tracks, settings,
// English level, multiplayer and room): the shared frame with its title, back button and coins,
// and a line that says the page is not built yet. Replaced by TrackScreen, SettingsScreen,
// LevelScreen, MultiplayerScreen and LobbyScreen.
#pragma once

#include "ui/menus/MenuScreen.h"

namespace zk {

class StandInScreen : public MenuScreen {
public:
    StandInScreen(const std::string& title, const std::string& back_text = "BACK");
};

}  // namespace zk
