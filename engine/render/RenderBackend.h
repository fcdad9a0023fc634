// Where frames end up: the OpenGL ES backend on screen, the recording backend without GL.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"

#include <optional>

namespace zk {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // Without multisampling the renderer feathers the edges of antialiased polygons; other
    // shapes smooth their own edges either way.
    virtual bool multisampled() const = 0;
    // Draws the frame and fills in what it cost.
    virtual void render(const RenderFrame& frame, RenderStats& stats) = 0;
    // Returns once every frame handed over is drawn.
    virtual void finish() {}
    // The pixels of the frame last rendered, top row first; empty when the backend has none.
    virtual std::optional<Image> capture() = 0;
};

}  // namespace zk
