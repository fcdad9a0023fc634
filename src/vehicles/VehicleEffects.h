// The bike's particle effects. Stand-in: the effects node itself (dust, smoke, sparks, stains)
// comes with the bike's effects; until then this holds only its two shared particle images,
// which the pickups and the textured bike look already draw.
#pragma once

#include <memory>

namespace zk {

class Texture;

class VehicleEffects {
public:
    static constexpr int PUFF_SIZE = 32;
    static constexpr int SMOKE_SIZE = 96;

    VehicleEffects() = delete;

    // A soft white disc fading linearly to transparent at its rim; made at first use, shared.
    static const std::shared_ptr<const Texture>& puff_texture();
    // A soft, noisy white smoke puff; made at first use, shared.
    static const std::shared_ptr<const Texture>& smoke_texture();
};

}  // namespace zk
