// The GL backend's program cache: the built-in canvas program, and one program per shader
// material, compiled the first time the material is drawn (on the thread that holds the context)
// and deleted once the material is gone. Each comes in two variants: one that smooths the
// outlines of round shapes, strokes and boxes, and a cheaper one for runs of plain triangles.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/ShaderMaterial.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zk {

class GlPrograms {
public:
    struct Material;  // one material's program
    using Params = std::vector<std::pair<std::string, ShaderParam>>;

    // Compiles the built-in program, which needs a current GL ES 3.0 context.
    GlPrograms();
    ~GlPrograms();
    GlPrograms(const GlPrograms&) = delete;
    GlPrograms& operator=(const GlPrograms&) = delete;

    // False when the built-in program did not compile.
    bool ok() const { return _ok; }

    // Reading a frame, without GL: the material's program, known from its first frame on.
    Material* of(const ShaderMaterial& material);
    // Lets go of the programs of materials that are gone; GL deletes them at the next upload.
    void sweep();

    // Handing the frame to GL.
    void upload();
    // Makes a run's program current (null: the built-in one), smoothing outlines or serving only
    // plain triangles, with the frame's uniforms and the material's parameters; false when the
    // material's program does not compile.
    bool use(Material* material, bool smooth, const Params& params, Vec2 viewport, Vec2 drawable);

private:
    struct Program;

    std::unique_ptr<Program[]> _builtin;  // plain, smoothing
    bool _ok = false;
    std::unordered_map<std::uint64_t, std::unique_ptr<Material>> _materials;
    std::vector<unsigned> _doomed;
};

}  // namespace zk
