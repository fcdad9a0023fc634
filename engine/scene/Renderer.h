// Draws a scene tree's canvas: collects the visible canvas items, redraws those that asked,
// orders them by layer, then z, then tree order, groups their drawing calls into batches and
// hands the frame to a backend.
#pragma once

#include "engine/core/Signal.h"
#include "engine/os/FileError.h"
#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace zk {

class App;
class Node;
class SceneTree;

class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The OpenGL ES backend when the app has a window, else the recording one; the tree is
    // drawn on every draw_frame of the app until the renderer is destroyed. App and tree must
    // outlive the renderer.
    static std::unique_ptr<Renderer> attach(App& app, SceneTree& tree);
    // The renderer attached to a tree, null when none is (a headless run, a test).
    static Renderer* of(const SceneTree& tree);

    // One frame of everything under root, for a window of that size in pixels.
    void draw(Node& root, Vec2 viewport_size);

    const RenderStats& stats() const { return _stats; }
    // The frame last drawn: its items in draw order and its batches.
    const RenderFrame& frame() const { return _frame; }
    RenderBackend& backend() { return *_backend; }

    // The pixels of the frame just drawn, before the window shows it; empty without GL.
    std::optional<Image> capture() { return _backend->capture(); }
    // Saves the next frame drawn as a PNG file, then emits captured(path, ok).
    void request_capture(std::string path);
    Signal<const std::string&, bool> captured;
    // Why the last capture failed: the file's error, or IO when the frame had no pixels (drawn
    // without GL); OK after a success.
    FileError last_capture_error() const { return _capture_error; }

private:
    struct Walk;

    void _collect(Node& node, const Walk& walk);
    void _build_batches();
    void _finish_capture();

    std::unique_ptr<RenderBackend> _backend;
    RenderFrame _frame;
    RenderStats _stats;
    std::uint32_t _order = 0;
    std::string _capture_path;
    Connection _app_frames;
    FileError _capture_error = FileError::OK;
};

}  // namespace zk
