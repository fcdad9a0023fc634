// One upgrade category; the profile keeps a level per bike and category.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

struct UpgradeData {
    static constexpr std::string_view CLASS_NAME = "UpgradeData";

    std::string id = "engine";
    std::string display_name = "Engine";
    std::string description;
    int order = 0;
    int max_level = 5;
    std::vector<int> costs{200, 400, 700, 1100, 1600};  // costs[n]: from level n to n + 1
    std::map<std::string, double> mods;  // stat key -> fraction per level, multiplied in
    std::map<std::string, double> adds;  // stat key -> amount per level, added

    // Price of the next level, or -1 when none can be bought.
    int cost_for(int current_level) const;

    // The profile keeps levels up to 20; at its top level an upgrade multiplies a stat by
    // MIN_TOP_FACTOR to MAX_TOP_FACTOR and adds at most MAX_TOP_ADD.
    static constexpr int MAX_LEVEL = 20;
    static constexpr double MIN_TOP_FACTOR = 0.5;
    static constexpr double MAX_TOP_FACTOR = 3.0;
    static constexpr double MAX_TOP_ADD = 1.0;

    bool check(std::string& why) const;

    bool operator==(const UpgradeData&) const = default;

    template <class V>
    void visit_fields(V& v) {
        v.field("id", id);
        v.field("display_name", display_name);
        v.field("description", description);
        v.field("order", order);
        v.field("max_level", max_level);
        v.field("costs", costs);
        v.field("mods", mods);
        v.field("adds", adds);
    }
};

}  // namespace zk
