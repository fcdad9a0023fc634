// The player's race statistics, stored in the profile under "stats" with these keys in this order.
#pragma once

#include <cstdint>

namespace zk {

struct PlayerStats {
    std::int64_t races = 0;
    std::int64_t finished = 0;
    std::int64_t crashes = 0;
    std::int64_t coins_earned = 0;
    std::int64_t wins = 0;
    std::int64_t podiums = 0;  // top three of races with more than one racer, practice excepted

    bool operator==(const PlayerStats&) const = default;

    template <class V>
    void visit_fields(V& v) {
        v.field("races", races);
        v.field("finished", finished);
        v.field("crashes", crashes);
        v.field("coins_earned", coins_earned);
        v.field("wins", wins);
        v.field("podiums", podiums);
    }
};

}  // namespace zk
