// Another player's bike in an online race: a translucent ghost with its rider and a name tag,
// drawn from a state the snapshots give, behind the local bike. No physics, collision, sound or
// effects. Named "Remote" and the slot.
#pragma once

#include "data/VehicleData.h"
#include "engine/scene/Node2D.h"
#include "multiplayer/NetInterpolator.h"
#include "vehicles/VehicleStats.h"

#include <memory>
#include <optional>
#include <string>

namespace zk {

class RemoteBike : public Node2D {
public:
    static constexpr int DRAW_ORDER = 8;  // the local bike draws at 10, its effects at 9
    static constexpr double OPACITY = 0.6;  // name tag included
    static constexpr int TAG_SIZE = 22;  // px
    static constexpr double TAG_WIDTH = 140.0;
    static constexpr double TAG_RISE = 118.0;  // px from the chassis up to the tag's baseline
    static constexpr int TAG_OUTLINE = 6;
    static constexpr Color TAG_OUTLINE_COLOR{0.0, 0.0, 0.0, 0.9};

    explicit RemoteBike(int slot = 0);

    // The bike record already in the player's paint and suit; null when the catalogue lacks the
    // bike, and nothing is ever drawn. Hides the bike until its first state.
    void setup(int slot, std::string player_name, std::shared_ptr<const VehicleData> record);
    // The bike shows exactly while the state exists and the player is still in the race.
    void apply(const std::optional<NetInterpolator::Sample>& state);

    int slot() const { return _slot; }
    const std::string& player_name() const { return _player_name; }
    const std::shared_ptr<const VehicleData>& data() const { return _data; }
    // From the record alone, as every player's bike has the same numbers online.
    const std::optional<VehicleStats>& stats() const { return _stats; }
    const std::optional<NetInterpolator::Sample>& state() const { return _state; }

protected:
    void draw() override;

private:
    int _slot;
    std::string _player_name;
    std::shared_ptr<const VehicleData> _data;
    std::optional<VehicleStats> _stats;
    std::optional<NetInterpolator::Sample> _state;
};

}  // namespace zk
