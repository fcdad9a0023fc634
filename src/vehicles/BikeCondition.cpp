/*
 * Adds up one bike's damage, mud and blood as values capped at 1, and turns damage into lost parts
 * that are announced through the signal.
 */
#include "vehicles/BikeCondition.h"

#include "engine/math/MathUtil.h"

#include <algorithm>

namespace zk {

void BikeCondition::hit(double amount) {
    // The negated test also turns away NaN, which would otherwise reach the sum.
    if (!(amount > 0.0)) {
        return;
    }
    _damage = std::min(1.0, _damage + amount);
    for (const Part& part : PARTS) {
        if (_damage >= part.threshold && _lost.emplace(part.name).second) {
            part_lost.emit(part.name);
        }
    }
}

void BikeCondition::add_dirt(double amount) {
    _dirt = clampd(_dirt + amount, 0.0, 1.0);
}

void BikeCondition::add_blood(double amount) {
    _blood = clampd(_blood + amount, 0.0, 1.0);
}

void BikeCondition::reset() {
    _damage = 0.0;
    _lost.clear();
    _dirt = 0.0;
    _blood = 0.0;
}

}  // namespace zk
