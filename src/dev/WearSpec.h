// The wear a developer asks for on the command line ("--cond=damage,dirt,blood"), read once and
// put on a bike condition: the damage as a hit, dirt and blood as levels.
#pragma once

#include <string_view>

namespace zk {

class BikeCondition;

struct WearSpec {
    double damage = 0.0;
    double dirt = 0.0;
    double blood = 0.0;

    // Comma-separated numbers; a missing value or text that is not a number counts as 0.
    static WearSpec parse(std::string_view text);
    // Hits the condition with the damage (parts fall off at their thresholds), then sets its dirt
    // and blood.
    void apply_to(BikeCondition& condition) const;
};

}  // namespace zk
