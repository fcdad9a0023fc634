// The OpenGL ES 3.0 backend. Every item's recorded triangles live in one shared arena, uploaded
// when the item records anew and otherwise left in place; each frame only the items' transforms
// and colours (one small float texture) change, so a frame of static art is a handful of draw
// calls over geometry that is already on the GPU. Small textures share atlas pages with plain
// colour, so they do not split draw calls. It draws into a buffer of its own, multisampled where
// that is cheap, and copies it to the window; a frame in which nothing changed at all (a still
// menu, a paused screen) shows that picture again. Built with a current GL ES 3.0 context.
//
// A frame is made in two steps: the first reads what the items drew into the backend's own
// copies (no GL), the second hands those to GL. Given the window's surface, the second runs on
// a thread of its own, which then holds the context and shows the window, so the next frame is
// recorded while this one is drawn; a rasterizer on the CPU spends as long taking triangles as
// the game spends recording them.
#pragma once

#include "engine/app/GlSurface.h"
#include "engine/render/GlDrawThread.h"
#include "engine/render/GlGeometry.h"
#include "engine/render/GlItemState.h"
#include "engine/render/GlItemTable.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/GlRenderTargets.h"
#include "engine/render/GlRuns.h"
#include "engine/render/GlTextures.h"
#include "engine/render/RenderBackend.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace zk {

class GlBackend : public RenderBackend {
public:
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // False when the built-in shaders did not compile; such a backend draws nothing.
    bool ok() const { return _programs.ok(); }

    bool multisampled() const override { return _multisampled; }
    void render(const RenderFrame& frame, RenderStats& stats) override;
    // Waits for the frame handed to the drawing thread and takes the context back.
    void finish() override;
    std::optional<Image> capture() override;

    // From now on frames are handed to GL on a thread of its own, which clears, draws and
    // swaps the surface's window. Call from the thread that made the context, with it current.
    void draw_on_own_thread(GlSurface surface);

private:
    GlItemState& _state_of(const FrameItem& item);
    void _place(GlItemState& state, const FrameItem& item, bool relocate);
    // Re-lays the arena in this frame's draw order.
    void _compact(const RenderFrame& frame);
    // Lets go of what is kept for items, textures and materials that are gone.
    void _sweep();
    // Reads the frame into the backend's copies, without GL.
    void _prepare(const RenderFrame& frame, RenderStats& stats);
    // Hands the prepared frame to GL.
    void _execute();
    // A digest of everything that decides the picture.
    std::uint64_t _signature(const RenderFrame& frame) const;

    GlPrograms _programs;
    GlRenderTargets _targets;
    GlGeometry _geometry;
    GlItemTable _item_table;
    GlTextures _textures;
    GlRuns _runs;
    std::unordered_map<std::uint64_t, std::unique_ptr<GlItemState>> _items;
    std::vector<GlItemState*> _frame_states;  // of RenderFrame::items, this frame
    std::atomic<bool> _multisampled = false;
    std::uint64_t _frame_number = 0;
    std::uint64_t _last_signature = 0;

    // What the prepared frame leaves for GL.
    Vec2 _viewport;
    Vec2 _drawable;
    GLintRect _window;  // the window's viewport
    float _clear[4] = {0, 0, 0, 1};
    bool _same_picture = false;  // as the one the picture buffer holds

    // Last, so it stops before the GL objects above go.
    GlDrawThread _thread;
};

}  // namespace zk
