// The buffers the GL backend draws a frame into: a multisampled one where the context affords
// it, resolved into a plain picture buffer that is copied to the window and kept, so a frame in
// which nothing changed shows it again and a capture reads it. Needs a current GL ES 3.0 context.
#pragma once

#include "engine/render/Image.h"

#include <optional>

namespace zk {

// A rectangle of window pixels, origin bottom left as GL has it.
struct GLintRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class GlRenderTargets {
public:
    // Multisampled only on a GPU: a rasterizer on the CPU spends about three times the work on it.
    GlRenderTargets();
    ~GlRenderTargets();
    GlRenderTargets(const GlRenderTargets&) = delete;
    GlRenderTargets& operator=(const GlRenderTargets&) = delete;

    // The picture buffer (and the multisampled one) at that size in pixels; false without them.
    bool ensure(int width, int height);
    // Whether there is a multisampled buffer.
    bool multisampled() const { return _msaa_fbo != 0; }
    // Whether the picture buffer holds the last frame drawn.
    bool has_picture() const { return _have_picture; }

    // Binds the buffer a frame is drawn into, the multisampled one when asked, over its whole size.
    void bind(bool multisampled);
    // The frame drawn is the picture: resolved from the multisampled buffer when it was drawn
    // there, then copied to the window.
    void present(const GLintRect& window, bool multisampled);
    // Copies the picture to the window again.
    void show(const GLintRect& window);
    // The picture's pixels, top row first, opaque like the screen; without a picture, what the
    // window's back buffer holds in that rectangle.
    std::optional<Image> read(const GLintRect& window);

private:
    void _release();

    int _samples = 0;
    unsigned _msaa_fbo = 0, _msaa_rb = 0, _picture_fbo = 0, _picture_rb = 0;
    int _width = 0, _height = 0;
    bool _have_picture = false;
};

}  // namespace zk
