// The world's view: the point at the centre of the screen and the zoom. The current camera of
// a tree sets the view of the default canvas and of the layers that follow the camera.
#pragma once

#include "engine/scene/Node2D.h"

namespace zk {

class SceneTree;

class Camera2D : public Node2D {
public:
    explicit Camera2D(std::string name = "Camera2D") : Node2D(std::move(name)) {}
    ~Camera2D() override;

    // Screen pixels per world pixel on each axis: 1 shows the world at its size, below 1 more of it.
    Vec2 zoom() const { return _zoom; }
    // Axes of 0 or less are ignored.
    void set_zoom(Vec2 zoom);
    // Moves the view without moving the camera (shake).
    Vec2 offset() const { return _offset; }
    void set_offset(Vec2 offset) { _offset = offset; }

    // The first camera to enter a tree is current until another is made current.
    void make_current();
    bool is_current() const;
    static Camera2D* current(const SceneTree& tree);

    // The world point at the centre of the screen: position plus offset.
    Vec2 screen_center() const { return global_position() + _offset; }
    // World to window pixels, for the viewport's current size.
    Transform2D view_transform() const;
    Vec2 world_to_screen(Vec2 world) const { return view_transform().xform(world); }
    Vec2 screen_to_world(Vec2 screen) const { return view_transform().xform_inv(screen); }

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    Vec2 _zoom{1.0, 1.0};
    Vec2 _offset;
};

}  // namespace zk
