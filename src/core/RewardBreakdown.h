// The coins one race earns, line by line as the results screen shows them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zk {

// Keys "finish", "time_bonus", "position_bonus", "pickups" and "total"; the offline race adds
// "word" and "tricks". Values are whole coins.
using RewardBreakdown = std::map<std::string, std::int64_t>;

}  // namespace zk
