/*
 * Turns a scene tree into one sorted, batched frame and passes it to the backend. draw() walks the
 * tree with _collect(), which hands each node's inherited state down by value in a Walk, redraws
 * items that asked for it and appends the visible ones to _frame. The items are then sorted, cut
 * into batches and rendered, and a requested capture is saved last. The frame holds raw pointers
 * to items, draw lists and materials, so it is good only while those live and stay unchanged.
 */
#include "engine/scene/Renderer.h"

#include "engine/app/App.h"
#include "engine/core/SceneTree.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Texture.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Camera2D.h"
#include "engine/scene/CanvasItem.h"
#include "engine/scene/CanvasLayer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

namespace zk {

namespace {

// Rims fade over one window pixel where the context cannot multisample.
constexpr double EDGE_FEATHER_PX = 1.0;
// Items reaching this far (px) past the window's edge still count as on screen.
constexpr double CULL_MARGIN = 2.0;

// The axis-aligned box around a rectangle carried through xf.
Rect2 screen_box(const Rect2& r, const Transform2D& xf) {
    // All four corners are needed because a rotation can make any of them the extreme one: a unit
    // square turned by 45 degrees gets a box about 1.41 wide.
    const Vec2 corners[] = {r.position, {r.end().x, r.position.y}, r.end(), {r.position.x, r.end().y}};
    Vec2 lo = xf.xform(corners[0]);
    Vec2 hi = lo;
    for (const Vec2& c : corners) {
        const Vec2 p = xf.xform(c);
        lo = Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    return Rect2(lo, hi - lo);
}

Rect2 intersection(const Rect2& a, const Rect2& b) {
    const Vec2 lo(std::max(a.position.x, b.position.x), std::max(a.position.y, b.position.y));
    const Vec2 hi(std::min(a.end().x, b.end().x), std::min(a.end().y, b.end().y));
    // Rectangles that do not meet give a size of 0, not a negative one: spans 0..10 and 20..30
    // start at 20 with width 0.
    return Rect2(lo, Vec2(std::max(hi.x - lo.x, 0.0), std::max(hi.y - lo.y, 0.0)));
}

// Maps trees to the renderers made by attach(), for of() to search. The entries own nothing; the
// destructor removes its own.
std::vector<std::pair<const SceneTree*, Renderer*>>& attached() {
    static std::vector<std::pair<const SceneTree*, Renderer*>> list;
    return list;
}

bool visible_in(const Rect2& box, const Rect2& area) {
    const Rect2 grown = area.grown(CULL_MARGIN);
    return box.end().x >= grown.position.x && box.end().y >= grown.position.y && box.position.x <= grown.end().x &&
           box.position.y <= grown.end().y;
}

// Plain colour shares any texture that keeps a white block for it (the glyph atlas pages).
bool joins(const Batch& batch, const Texture* texture, const FrameItem& item) {
    const ShaderMaterial* material = item.material;
    // The clip is compared only when both are clipped, since an unclipped item may carry a
    // leftover rectangle.
    if (batch.material != material || batch.clipped != item.clipped) return false;
    if (batch.clipped && batch.clip != item.clip) return false;
    if (batch.texture == texture) return true;
    // The textures differ here, so a null texture means that batch.texture is not null and may be
    // asked.
    if (texture == nullptr) return batch.texture->serves_plain_color();
    return batch.texture == nullptr && texture->serves_plain_color();
}

}  // namespace

// What a node inherits from above while the tree is walked.
struct Renderer::Walk {
    Transform2D canvas;     // the layer's view
    Transform2D transform;  // of the CanvasItem parent, in layer space
    Color modulate;         // of the CanvasItem parent chain
    int layer = 0;
    int z = 0;
    bool item_parent = false;  // the parent is a CanvasItem
    bool hidden = false;       // that parent's chain is hidden
    bool clipped = false;
    Rect2 clip;                // window pixels
};

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {}

Renderer::~Renderer() {
    // The app's callback holds a raw pointer to this renderer, so it is cut before anything is
    // torn down.
    _app_frames.disconnect();
    std::erase_if(attached(), [this](const auto& entry) { return entry.second == this; });
}

std::unique_ptr<Renderer> Renderer::attach(App& app, SceneTree& tree) {
    std::unique_ptr<RenderBackend> backend;
    if (app.has_window()) {
        auto gl = std::make_unique<GlBackend>();
        // The app gives up presenting only to a GL backend that came up; one that did not is
        // dropped and the recording backend takes its place.
        if (gl->ok()) {
            gl->draw_on_own_thread(app.gl_surface());
            app.hand_over_presentation();
            backend = std::move(gl);
        }
    }
    if (!backend) backend = std::make_unique<RecordingBackend>();
    auto renderer = std::make_unique<Renderer>(std::move(backend));
    // The callback captures the object's address, which stays the same when the unique_ptr is
    // handed to the caller.
    Renderer* raw = renderer.get();
    raw->_app_frames = app.draw_frame.connect([raw, &app, &tree] { raw->draw(*tree.root(), app.window_size()); });
    attached().emplace_back(&tree, raw);
    return renderer;
}

Renderer* Renderer::of(const SceneTree& tree) {
    for (const auto& [t, renderer] : attached()) {
        if (t == &tree) return renderer;
    }
    return nullptr;
}

void Renderer::draw(Node& root, Vec2 viewport_size) {
    // Set before the walk, because draw() methods run inside _collect() and may read the viewport
    // size, as ShaderRect does.
    Viewport::set_size(viewport_size);
    _frame.clear();
    _frame.viewport = Viewport::size();
    _order = 0;
    Walk walk;
    if (const SceneTree* tree = root.tree()) {
        if (const Camera2D* camera = Camera2D::current(*tree)) walk.canvas = camera->view_transform();
    }
    _collect(root, walk);
    auto before = [](const FrameItem& a, const FrameItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        // The order number is unique within a frame, so no two items compare equal and the
        // unstable std::sort still gives one fixed result. Layer outranks z: layer 1 with z 0
        // draws over layer 0 with z 5.
        return a.order < b.order;
    };
    // Items come in tree order, which most frames keep: then there is nothing to sort.
    if (!std::is_sorted(_frame.items.begin(), _frame.items.end(), before)) {
        std::sort(_frame.items.begin(), _frame.items.end(), before);
    }
    _build_batches();
    _stats = {};
    _backend->render(_frame, _stats);
    _finish_capture();
}

void Renderer::_collect(Node& node, const Walk& walk) {
    // Starts with the item chain reset and only layer and canvas passed on. A CanvasItem fills the
    // chain in again below; a plain Node or a CanvasLayer leaves it reset, so its children inherit
    // no transform, colour, z, hiding or clip from items above.
    Walk below = walk;
    below.item_parent = false;
    below.transform = Transform2D{};
    below.modulate = Color{};
    below.z = 0;
    below.hidden = false;
    below.clipped = false;
    // Canvas items first: they are nearly every node, and a cast that fails costs the most.
    if (auto* item = dynamic_cast<CanvasItem*>(&node)) {
        // Hidden chains are still walked: a plain Node below starts a new, visible chain.
        if (walk.hidden || !item->is_visible()) {
            below.item_parent = true;
            below.hidden = true;
            for (const std::unique_ptr<Node>& child : node.children()) _collect(*child, below);
            return;
        }
        const Transform2D xf = walk.item_parent ? walk.transform * item->transform() : item->transform();
        const Color modulate = walk.item_parent ? walk.modulate * item->modulate() : item->modulate();
        // A relative z of 5 under a parent at 10 gives 15, an absolute one stays 5. Children build
        // on the clamped value.
        const int z = std::clamp((item->is_z_relative() && walk.item_parent ? walk.z : 0) + item->z_index(),
                                 CanvasItem::Z_MIN, CanvasItem::Z_MAX);
        // Must come before the visibility test, which uses the bounds of the list that the redraw
        // has just rebuilt.
        if (item->is_redraw_queued() || item->redraws_every_frame()) {
            item->_redraw(_backend->multisampled() ? 0.0 : EDGE_FEATHER_PX);
        }
        const DrawList& list = item->draw_list();
        const Transform2D screen = walk.canvas * xf;
        // Taken before the children are visited, so at equal layer and z a parent draws beneath
        // its children.
        const std::uint32_t order = _order++;
        bool clipped = walk.item_parent && walk.clipped;
        Rect2 clip = walk.clip;
        if (item->has_clip_rect()) {
            // The item's own clip applies to itself as well as its descendants, and can only
            // narrow one it inherited. A rotated clip rectangle widens to its axis-aligned box on
            // screen.
            const Rect2 own = screen_box(item->clip_rect(), screen);
            clip = clipped ? intersection(clip, own) : own;
            clipped = true;
        }
        const Rect2 area = clipped ? clip : Rect2({0, 0}, _frame.viewport);
        if (!list.empty() && visible_in(screen_box(list.bounds(), screen), area)) {
            _frame.items.push_back({item, item->canvas_id(), &list, item->material().get(), screen,
                                    modulate * item->self_modulate(), clip, clipped, walk.layer, z, order});
        }
        below.clipped = clipped;
        below.clip = clip;
        below.item_parent = true;
        below.transform = xf;
        // self_modulate coloured only the item itself; children get the chain without it.
        below.modulate = modulate;
        below.z = z;
    } else if (auto* layer = dynamic_cast<CanvasLayer*>(&node)) {
        // Unlike a hidden item, a hidden layer ends the walk for its whole subtree.
        if (!layer->is_visible()) return;
        below.layer = layer->layer();
        const Camera2D* camera = node.tree() != nullptr ? Camera2D::current(*node.tree()) : nullptr;
        // Replaces the inherited view instead of combining with it, so a layer nested in another
        // keeps only its own setting; without a current camera the view is the identity.
        below.canvas = layer->follows_camera() && camera != nullptr ? camera->view_transform() : Transform2D{};
    }
    for (const std::unique_ptr<Node>& child : node.children()) _collect(*child, below);
}

// Only neighbours in draw order are joined, never reordered, so what overlaps stays right. If
// texture A serves plain colour, the commands A, none, A, B make two batches: three pieces with A,
// then one with B. Each batch covers a contiguous run of pieces.
void Renderer::_build_batches() {
    for (std::uint32_t i = 0; i < _frame.items.size(); ++i) {
        const FrameItem& item = _frame.items[i];
        const std::vector<DrawCommand>& commands = item.list->commands();
        for (std::uint32_t c = 0; c < commands.size(); ++c) {
            const Texture* texture = commands[c].texture.get();
            if (_frame.batches.empty() || !joins(_frame.batches.back(), texture, item)) {
                _frame.batches.push_back({texture, item.material, item.clip, item.clipped,
                                          static_cast<std::uint32_t>(_frame.pieces.size()), 0, 0});
            }
            Batch& batch = _frame.batches.back();
            // A batch begun with plain colour takes on the first texture that joins it; from then
            // on other textures need a new batch.
            if (batch.texture == nullptr) batch.texture = texture;
            ++batch.piece_count;
            batch.triangles += commands[c].triangle_count();
            _frame.pieces.push_back({i, c});
        }
    }
}

// One request is held at a time: a second call before the next frame replaces the first.
void Renderer::request_capture(std::string path) { _capture_path = std::move(path); }

void Renderer::_finish_capture() {
    if (_capture_path.empty()) return;
    const std::string path = std::move(_capture_path);
    // A moved-from string has unspecified content, so it is cleared by hand. Doing this before the
    // signal lets a handler of captured request another capture.
    _capture_path.clear();
    std::string error = "no pixels: this run draws without GL";
    const std::optional<Image> image = _backend->capture();
    _capture_error = FileError::IO;
    if (image) {
        // Cleared so that an errno left by earlier work is not blamed on this save; a failure that
        // sets none is reported as IO.
        errno = 0;
        const bool saved = image->save_png(path, &error);
        _capture_error = saved ? FileError::OK : errno != 0 ? file_error_from_errno(errno) : FileError::IO;
    }
    const bool ok = _capture_error == FileError::OK;
    if (!ok) std::fprintf(stderr, "Renderer: frame capture to %s failed: %s\n", path.c_str(), error.c_str());
    captured.emit(path, ok);
}

}  // namespace zk
