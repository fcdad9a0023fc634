// The place of a racer in the standings: a disc in gold, silver or bronze for the podium (dim
// grey below it) with a darker inner disc and the place number in white.
#pragma once

#include "engine/ui/Control.h"

namespace zk {

class PlaceBadge : public Control {
public:
    static constexpr double SIZE = 34.0;  // px, the badge is square

    explicit PlaceBadge(int place = 1, std::string name = "PlaceBadge");

    int place() const { return _place; }
    void set_place(int place);
    // GOLD, SILVER, BRONZE for places 1 to 3, TEXT_DIM for any other.
    static Color color_for(int place);

protected:
    void draw() override;

private:
    int _place;
};

}  // namespace zk
