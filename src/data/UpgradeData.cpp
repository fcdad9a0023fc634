#include "data/UpgradeData.h"

namespace zk {

int UpgradeData::cost_for(int current_level) const {
    if (current_level < 0 || current_level >= max_level || current_level >= static_cast<int>(costs.size())) {
        return -1;
    }
    return costs[static_cast<std::size_t>(current_level)];
}

}  // namespace zk
