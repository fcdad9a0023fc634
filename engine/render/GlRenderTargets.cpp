/*
 * Owns two offscreen colour buffers and moves a frame through them to the window. A frame runs
 * ensure(), bind(), the draws, then present(), which resolves the multisampled buffer if it was
 * used and copies the picture to the window. After that show() can repeat the copy and read() can
 * capture the picture without drawing, until a change of size replaces the buffers.
 */
#include "engine/render/GlRenderTargets.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zk {

namespace {

constexpr GLint MSAA_SAMPLES = 4;

// The shapes smooth their own edges, so on a rasterizer running on the CPU (clearing, shading
// and resolving four samples a pixel) the backend draws single-sampled.
bool software_rasterizer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // With no name to go by, the context is treated as a GPU.
    if (name == nullptr) return false;
    for (const char* known : {"llvmpipe", "softpipe", "SwiftShader"}) {
        if (std::strstr(name, known) != nullptr) return true;
    }
    return false;
}

}  // namespace

GlRenderTargets::GlRenderTargets() {
    GLint max_samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
    // A context that allows 8 samples gets 4; with 0, ensure() makes no multisampled buffer and
    // multisampled() stays false.
    _samples = software_rasterizer() ? 0 : std::min<GLint>(max_samples, MSAA_SAMPLES);
}

GlRenderTargets::~GlRenderTargets() { _release(); }

bool GlRenderTargets::ensure(int width, int height) {
    if (_picture_fbo != 0 && width == _width && height == _height) return true;
    _release();
    bool ok = true;
    if (_samples >= 2) {
        glGenRenderbuffers(1, &_msaa_rb);
        glBindRenderbuffer(GL_RENDERBUFFER, _msaa_rb);
        // Same format and size as the picture buffer, because GL ES 3.0 resolves only between
        // matching formats and identical rectangles.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, width, height);
        glGenFramebuffers(1, &_msaa_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _msaa_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msaa_rb);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // The picture goes through a plain buffer of the same format, since the window's may differ.
    glGenRenderbuffers(1, &_picture_rb);
    glBindRenderbuffer(GL_RENDERBUFFER, _picture_rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &_picture_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _picture_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _picture_rb);
    // Either buffer being incomplete fails the whole call; there is no falling back to the plain
    // one alone.
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok) {
        _release();
        return false;
    }
    // The new buffer's contents are undefined until a frame is presented.
    _have_picture = false;
    _width = width;
    _height = height;
    return true;
}

void GlRenderTargets::_release() {
    if (_msaa_fbo != 0) glDeleteFramebuffers(1, &_msaa_fbo);
    if (_picture_fbo != 0) glDeleteFramebuffers(1, &_picture_fbo);
    if (_msaa_rb != 0) glDeleteRenderbuffers(1, &_msaa_rb);
    if (_picture_rb != 0) glDeleteRenderbuffers(1, &_picture_rb);
    // Zeroed ids make a second release do nothing, and make the next ensure() build anew even at
    // the same size.
    _msaa_fbo = _picture_fbo = _msaa_rb = _picture_rb = 0;
    _width = _height = 0;
}

void GlRenderTargets::bind(bool multisampled) {
    // Ask for the multisampled buffer only when multisampled() is true: otherwise its id is 0,
    // which is the window. present() has to get the same flag, or it copies from a buffer the
    // frame was not drawn into.
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? _msaa_fbo : _picture_fbo);
    glViewport(0, 0, _width, _height);
}

void GlRenderTargets::present(const GLintRect& window, bool multisampled) {
    if (multisampled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _msaa_fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _picture_fbo);
        glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    show(window);
    _have_picture = true;
}

void GlRenderTargets::show(const GLintRect& window) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _picture_fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Copies pixel for pixel at the buffer's own size; window gives only the corner. Blits obey
    // the scissor test, which GlRuns leaves on after a clipped last run, so it has to be off by
    // now.
    glBlitFramebuffer(0, 0, _width, _height, window.x, window.y, window.x + _width, window.y + _height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(window.x, window.y, window.w, window.h);
}

std::optional<Image> GlRenderTargets::read(const GLintRect& window) {
    // Without a picture the read comes from whatever framebuffer is bound, which is the window
    // after ensure() or show().
    if (_have_picture) glBindFramebuffer(GL_READ_FRAMEBUFFER, _picture_fbo);
    const GLintRect view = _have_picture ? GLintRect{0, 0, _width, _height} : window;
    Image image(view.w, view.h);
    if (image.empty()) return std::nullopt;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(view.w) * view.h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(view.x, view.y, view.w, view.h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t stride = static_cast<std::size_t>(view.w) * 4;
    for (int y = 0; y < view.h; ++y) {
        // GL hands rows over bottom first, so they are flipped: with three rows, image row 0 comes
        // from row 2.
        std::memcpy(image.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(view.h - 1 - y) * stride, stride);
    }
    // The window shows no alpha.
    for (std::size_t i = 3; i < rows.size(); i += 4) image.data()[i] = 255;
    return image;
}

}  // namespace zk
