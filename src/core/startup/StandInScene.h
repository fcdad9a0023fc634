// Stand-in for a scene whose own screen is built later (main menu, offline race, online race,
// server): it names itself in the log and on screen, so every route of the start-up can be
// followed before those scenes exist.
#pragma once

#include "engine/scene/CanvasItem.h"

#include <string>

namespace zk {

class StandInScene : public CanvasItem {
public:
    StandInScene(std::string name, std::string caption);

protected:
    void ready() override;
    void draw() override;

private:
    std::string _caption;
};

}  // namespace zk
