#include "engine/render/GlRuns.h"

#include "engine/render/ShaderMaterial.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

namespace zk {

namespace {

// A rasterizer on the CPU starts on what it was given only at a flush: handing the frame over
// in slices of this many triangles lets it shade one while the next is still being set up.
constexpr std::size_t FLUSH_TRIANGLES = 8192;

const void* byte_offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Plain colour of full alpha on plain triangles, under no material that could change it: each
// pixel is the colour itself whether blended or not, and unblended a rasterizer skips the read
// of what lies beneath, and on the CPU may drop what it hides altogether.
bool is_opaque(const DrawCommand& cmd, const FrameItem& item, const GlTextures::Ref& ref) {
    return ref.plain() && !cmd.smoothed && cmd.opaque_colors && item.material == nullptr && item.modulate.a >= 1.0;
}

// Below this many window pixels of bounding box, what a piece would save drawn unblended or
// without smoothing is less than a change of program and blending costs: it joins a run that
// can draw it (the smoothing program draws plain triangles as they are, and blending opaque
// colour gives the colour).
constexpr double SMALL_PIECE_PX = 128.0 * 128.0;

bool is_small(const DrawCommand& cmd, const FrameItem& item) {
    return cmd.area * std::abs(item.transform.determinant()) < SMALL_PIECE_PX;
}

}  // namespace

// Consecutive pieces that share program, clip and texture: one program and texture setup, and
// one draw call for every stretch of them that lies back to back in the index buffer.
struct GlRuns::Run {
    const Batch* batch = nullptr;  // the first; material and clip are the same in all
    GlTextures::Ref texture;       // plain while only plain colour joined
    bool serves_plain = true;      // the texture has the white block
    bool has_plain = false;
    GlPrograms::Material* program = nullptr;  // null: the built-in one
    GlPrograms::Params params;                // the material's, as of this frame
    bool clipped = false;
    Rect2 clip;
    bool smooth = true;   // some piece smooths its outlines
    bool opaque = false;  // every pixel it draws is opaque: drawn without blending
    std::uint32_t first_piece = 0;  // into _pieces
    std::uint32_t piece_count = 0;
    std::uint32_t first_span = 0;   // into _spans
    std::uint32_t span_count = 0;

    bool takes(const Batch& next, const GlTextures::Ref& ref, bool ref_serves_plain, bool next_smooth,
               bool next_opaque, bool next_small) const {
        if (batch->material != next.material || batch->clipped != next.clipped) return false;
        const bool same_kind = smooth == next_smooth && opaque == next_opaque;
        const bool can_draw = (smooth || !next_smooth) && (!opaque || next_opaque);
        if (!same_kind && !(can_draw && next_small)) return false;
        if (batch->clipped && batch->clip != next.clip) return false;
        if (ref.plain()) return texture.plain() || serves_plain;
        return texture == ref || (texture.plain() && (!has_plain || ref_serves_plain));
    }
};

// One draw call: a stretch of the index buffer, and whether the frame's slice ends with it.
struct GlRuns::Span {
    std::size_t first_index = 0;
    std::size_t count = 0;
    bool flush = false;
};

struct GlRuns::Piece {
    std::uint32_t piece = 0;  // into RenderFrame::pieces
    const GlItemState* state = nullptr;
};

GlRuns::GlRuns() = default;
GlRuns::~GlRuns() = default;

void GlRuns::clear() {
    _runs.clear();
    _spans.clear();
}

void GlRuns::build(const RenderFrame& frame, std::span<GlItemState* const> states, GlTextures& textures,
                   GlPrograms& programs, RenderStats& stats) {
    _pieces.clear();
    for (const Batch& batch : frame.batches) {
        for (std::uint32_t p = batch.first_piece; p < batch.first_piece + batch.piece_count; ++p) {
            const BatchPiece& piece = frame.pieces[p];
            const GlItemState& state = *states[piece.item];
            const Texture* texture = frame.items[piece.item].list->commands()[piece.command].texture.get();
            const DrawCommand& cmd = frame.items[piece.item].list->commands()[piece.command];
            bool serves_plain = true;
            const GlTextures::Ref ref = textures.resolve(texture, state.in_atlas, serves_plain);
            const FrameItem& item = frame.items[piece.item];
            const bool opaque = is_opaque(cmd, item, ref);
            if (_runs.empty() ||
                !_runs.back().takes(batch, ref, serves_plain, cmd.smoothed, opaque, is_small(cmd, item))) {
                Run& run = _runs.emplace_back();
                run.batch = &batch;
                run.clipped = batch.clipped;
                run.clip = batch.clip;
                run.smooth = cmd.smoothed;
                run.opaque = opaque;
                run.first_piece = static_cast<std::uint32_t>(_pieces.size());
                if (batch.material != nullptr) {
                    run.program = programs.of(*batch.material);
                    run.params = batch.material->params();
                }
            }
            Run& run = _runs.back();
            if (ref.plain()) {
                run.has_plain = true;
            } else if (run.texture.plain()) {
                run.texture = ref;
                run.serves_plain = serves_plain;
            }
            ++run.piece_count;
            _pieces.push_back({p, &state});
        }
    }
    _unflushed = 0;
    for (Run& run : _runs) _cut(run, frame, stats);
}

void GlRuns::_cut(Run& run, const RenderFrame& frame, RenderStats& stats) {
    run.first_span = static_cast<std::uint32_t>(_spans.size());
    std::size_t run_start = 0;
    std::size_t run_end = 0;
    auto cut = [&] {
        while (run_end > run_start) {
            const std::size_t count = std::min(run_end - run_start, (FLUSH_TRIANGLES - _unflushed) * 3);
            _unflushed += count / 3;
            const bool flush = _unflushed >= FLUSH_TRIANGLES;
            if (flush) _unflushed = 0;
            _spans.push_back({run_start, count, flush});
            ++stats.draw_calls;
            run_start += count;
        }
    };
    for (std::uint32_t k = run.first_piece; k < run.first_piece + run.piece_count; ++k) {
        const Piece& rp = _pieces[k];
        const BatchPiece& piece = frame.pieces[rp.piece];
        const std::vector<DrawCommand>& commands = frame.items[piece.item].list->commands();
        const DrawCommand& cmd = commands[piece.command];
        const ArenaPlace& at = rp.state->geometry;
        const std::size_t start = at.i_offset + cmd.first_index;
        const bool last = piece.command + 1 == commands.size();
        const std::size_t end = last ? at.i_offset + at.i_capacity : start + cmd.index_count;
        if (start != run_end) {
            cut();
            run_start = start;
        }
        run_end = end;
        stats.primitives += static_cast<int>(cmd.triangle_count());
    }
    cut();
    run.span_count = static_cast<std::uint32_t>(_spans.size()) - run.first_span;
}

void GlRuns::draw(GlPrograms& programs, GlTextures& textures, Vec2 viewport, Vec2 drawable) const {
    bool blending = true;  // as the backend starts the frame
    for (const Run& run : _runs) {
        if (run.opaque == blending) {
            blending = !run.opaque;
            if (blending) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
        }
        _draw(run, programs, textures, viewport, drawable);
    }
    if (!blending) glEnable(GL_BLEND);
}

void GlRuns::_draw(const Run& run, GlPrograms& programs, GlTextures& textures, Vec2 viewport, Vec2 drawable) const {
    if (!programs.use(run.program, run.smooth, run.params, viewport, drawable)) return;
    textures.bind(run.texture);
    if (run.clipped) {
        const double sx = drawable.x / viewport.x;
        const double sy = drawable.y / viewport.y;
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::floor(run.clip.position.x * sx)),
                  static_cast<GLint>(std::floor(drawable.y - run.clip.end().y * sy)),
                  static_cast<GLsizei>(std::ceil(run.clip.size.x * sx)),
                  static_cast<GLsizei>(std::ceil(run.clip.size.y * sy)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    for (std::uint32_t k = run.first_span; k < run.first_span + run.span_count; ++k) {
        const Span& span = _spans[k];
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(span.count), GL_UNSIGNED_INT,
                       byte_offset(span.first_index * sizeof(std::uint32_t)));
        if (span.flush) glFlush();
    }
}

}  // namespace zk
