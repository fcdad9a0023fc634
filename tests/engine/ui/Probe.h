// A control that records the events it is given and uses them when told to.
#pragma once

#include "engine/ui/Control.h"

#include <vector>

namespace zk::ui_test {

class Probe : public Control {
public:
    explicit Probe(std::string name = "Probe", bool use = false) : Control(std::move(name)), uses(use) {}

    bool uses;
    std::vector<GuiEvent> got;

protected:
    bool gui_input(const GuiEvent& e) override {
        got.push_back(e);
        return uses;
    }
};

}  // namespace zk::ui_test
