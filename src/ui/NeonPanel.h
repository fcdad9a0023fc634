// The panel of every screen: a cut-corner box with a soft top-lit fill, a faint outline and two
// accent corner brackets, laying its content out inside margins.
#pragma once

#include "engine/ui/MarginContainer.h"

namespace zk {

class NeonPanel : public MarginContainer {
public:
    explicit NeonPanel(const Color& fill = Color{0.075, 0.078, 0.092, 0.84}, std::string name = "NeonPanel");

    Color fill;
    Color border{1.0, 1.0, 1.0};
    double margin_x = 22.0;
    double margin_y = 12.0;

protected:
    void enter_tree() override;
    void draw() override;
};

}  // namespace zk
