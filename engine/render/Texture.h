// An image for drawing, with how it is sampled. Shared read-only by every item that draws it;
// the backend uploads it on first use and again whenever it changes.
#pragma once

#include "engine/math/Vec2.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zk {

enum class TextureFilter { NEAREST, LINEAR };

struct TextureOptions {
    TextureFilter filter = TextureFilter::LINEAR;
    bool mipmaps = false;
    // Texture coordinates outside 0..1 wrap around instead of stretching the edge pixels.
    bool repeat = false;
    // With repeat, only across (u): down (v) the edge rows stretch, so a strip that tiles
    // sideways keeps its top row clear of its bottom one.
    bool repeat_across_only = false;
    // With mipmaps, blend the two levels nearest the drawn scale; off, sample only the nearest
    // one: half the work, and no seam shows on a texture drawn at one scale throughout.
    bool blend_mip_levels = true;
};

class Texture {
public:
    Texture(Image image, TextureOptions options);

    static std::shared_ptr<Texture> create(Image image, TextureOptions options = {});
    // Null on failure, with the reason in error when given.
    static std::shared_ptr<Texture> load_png(const std::string& path, TextureOptions options = {},
                                             std::string* error = nullptr);

    const Image& image() const { return _image; }
    int width() const { return _image.width(); }
    int height() const { return _image.height(); }
    Vec2 size() const { return {static_cast<double>(_image.width()), static_cast<double>(_image.height())}; }
    const TextureOptions& options() const { return _options; }

    void set_image(Image image);
    // Copies src into the texture at (x, y), clipped to it.
    void write(const Image& src, int x, int y);
    void set_options(const TextureOptions& options);

    // Unique for the run, so backends can key their copies by it.
    std::uint64_t id() const { return _id; }
    // Changes with every change of pixels or options.
    std::uint64_t version() const { return _version; }

    // Glyph atlas pages keep a white block where plain colour samples (see PLAIN_UV).
    bool serves_plain_color() const { return _plain; }
    void set_serves_plain_color(bool plain) { _plain = plain; }

private:
    Image _image;
    TextureOptions _options;
    std::uint64_t _id;
    std::uint64_t _version = 1;
    bool _plain = false;
};

}  // namespace zk
