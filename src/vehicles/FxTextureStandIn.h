// Stands in for the effect textures (FXTextures::splat and VehicleEffects::smoke_texture)
// until the effects land: plain procedural images of the same sizes, cached for the run.
// Callers swap the one call each for the real ones.
#pragma once

#include <memory>
#include <string_view>

namespace zk {

class Texture;

class FxTextureStandIn {
public:
    FxTextureStandIn() = delete;

    static constexpr int SPLAT_SIZE = 56;
    static constexpr int SMOKE_SIZE = 96;

    // kind "blood" or anything else for mud; variant taken modulo 4.
    static std::shared_ptr<const Texture> splat(std::string_view kind, int variant);
    static std::shared_ptr<const Texture> smoke();
};

}  // namespace zk
