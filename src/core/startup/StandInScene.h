// Stand-in for a scene whose own screen is built later (the main menu): it names itself in the
// log and on screen, so every route of the start-up can be followed before that scene exists.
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
