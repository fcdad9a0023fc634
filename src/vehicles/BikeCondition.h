// The bike's wear for one race: damage that makes parts fall off at fixed thresholds, mud and
// blood. The drawing shows it; the thrown rider shows the mud and blood.
#pragma once

#include "engine/core/Signal.h"

#include <array>
#include <set>
#include <string>
#include <string_view>

namespace zk {

class BikeCondition {
public:
    struct Part {
        std::string_view name;
        double threshold;  // damage at which it falls off
    };
    static constexpr std::array<Part, 6> PARTS = {{{"front_fender", 0.16},
                                                   {"rear_fender", 0.30},
                                                   {"front_plate", 0.42},
                                                   {"side_plate", 0.55},
                                                   {"exhaust", 0.70},
                                                   {"shroud", 0.86}}};

    using LostParts = std::set<std::string, std::less<>>;
    // What the drawing is handed; lost is this condition's own set, not a copy.
    struct Look {
        const LostParts& lost;
        double damage;
        double dirt;
        double blood;
    };

    // Nothing for amount <= 0; otherwise damage grows (to at most 1) and every part whose
    // threshold it reached falls off, in table order.
    void hit(double amount);
    void add_dirt(double amount);   // negative cleans; kept within 0..1
    void add_blood(double amount);  // the same
    void reset();
    Look look() const { return {_lost, _damage, _dirt, _blood}; }

    double damage() const { return _damage; }
    double dirt() const { return _dirt; }
    double blood() const { return _blood; }
    const LostParts& lost() const { return _lost; }
    bool is_lost(std::string_view part) const { return _lost.contains(part); }

    Signal<std::string_view> part_lost;  // once per part until the next reset

private:
    double _damage = 0.0;
    double _dirt = 0.0;
    double _blood = 0.0;
    LostParts _lost;
};

}  // namespace zk
