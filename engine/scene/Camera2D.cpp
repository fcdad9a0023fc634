/*
 * Lists the cameras that are inside a tree and finds a tree's current one by the highest stamp.
 * enter_tree adds an entry, make_current raises its stamp, and exit_tree or the destructor removes
 * it. view_transform reads only the camera's own state and the viewport size, so it works for a
 * camera that is not current.
 */
#include "engine/scene/Camera2D.h"

#include "engine/core/SceneTree.h"
#include "engine/render/Viewport.h"

#include <algorithm>
#include <vector>

namespace zk {

namespace {

// Cameras inside a tree, oldest first; the current one of a tree is the latest made current.
struct CameraEntry {
    Camera2D* camera;
    const SceneTree* tree;
    std::uint64_t current_stamp;  // 0 = never made current
};

std::vector<CameraEntry>& cameras() {
    static std::vector<CameraEntry> list;
    return list;
}

std::uint64_t g_stamp = 0;

// Null outside a tree. The pointer goes stale once the list grows or shrinks.
CameraEntry* entry_of(const Camera2D* camera) {
    for (CameraEntry& e : cameras()) {
        if (e.camera == camera) return &e;
    }
    return nullptr;
}

}  // namespace

Camera2D::~Camera2D() {
    auto& list = cameras();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const CameraEntry& e) { return e.camera == this; }),
               list.end());
}

// Each axis is checked alone. Staying above 0 keeps view_transform invertible for screen_to_world.
void Camera2D::set_zoom(Vec2 zoom) {
    if (zoom.x > 0.0) _zoom.x = zoom.x;
    if (zoom.y > 0.0) _zoom.y = zoom.y;
}

void Camera2D::enter_tree() {
    const bool tree_has_one = current(*tree()) != nullptr;
    cameras().push_back({this, tree(), tree_has_one ? 0 : ++g_stamp});
}

void Camera2D::exit_tree() {
    auto& list = cameras();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const CameraEntry& e) { return e.camera == this; }),
               list.end());
}

void Camera2D::make_current() {
    if (CameraEntry* e = entry_of(this)) e->current_stamp = ++g_stamp;
}

bool Camera2D::is_current() const { return tree() != nullptr && current(*tree()) == this; }

// Stamp 0 never wins. If A holds 1 and B is made current with 2, A is current again once B leaves.
Camera2D* Camera2D::current(const SceneTree& tree) {
    Camera2D* best = nullptr;
    std::uint64_t best_stamp = 0;
    for (const CameraEntry& e : cameras()) {
        if (e.tree == &tree && e.current_stamp > best_stamp) {
            best = e.camera;
            best_stamp = e.current_stamp;
        }
    }
    return best;
}

Transform2D Camera2D::view_transform() const {
    const Vec2 half = Viewport::size() * 0.5;
    const Vec2 c = screen_center();
    // At 1280x720, zoom 2 and centre (100, 50) the origin is (440, 260), so the centre lands on
    // (640, 360).
    return Transform2D(Vec2(_zoom.x, 0.0), Vec2(0.0, _zoom.y), Vec2(half.x - c.x * _zoom.x, half.y - c.y * _zoom.y));
}

}  // namespace zk

