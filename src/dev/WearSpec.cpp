/*
 * Pads or cuts the parsed list to three numbers before use, so "0.5,0.2" means damage 0.5, dirt
 * 0.2 and no blood, and a fourth number is ignored.
 */
#include "dev/WearSpec.h"

#include "core/SafeConvert.h"
#include "vehicles/BikeCondition.h"

#include <vector>

namespace zk {

WearSpec WearSpec::parse(std::string_view text) {
    std::vector<double> values = SafeConvert::doubles_from_list(text);
    values.resize(3, 0.0);
    return {values[0], values[1], values[2]};
}

void WearSpec::apply_to(BikeCondition& condition) const {
    condition.hit(damage);
    // The condition only takes changes; each stays within 0..1.
    condition.add_dirt(dirt - condition.dirt());
    condition.add_blood(blood - condition.blood());
}

}  // namespace zk
