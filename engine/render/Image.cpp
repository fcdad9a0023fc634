/*
 * Holds pixels in one tightly packed, row-major byte vector. The sized constructor decides which
 * dimensions are allowed, and load_png and radial_gradient both go through it, so they share its
 * limits. Single pixels and fills pass through pack_rgba8 as one 32-bit word, while PNG transfers
 * and blit copy raw bytes.
 */
#include "engine/render/Image.h"

#include "engine/render/DrawList.h"
#include "engine/render/Gradient.h"

#include <algorithm>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
// The library's deflate code trips GCC's null-dereference analysis once inlined at -O3.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace zk {

namespace {

constexpr int CHANNELS = 4;

void set_error(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

}  // namespace

// Refused sides leave a 0 by 0 image without pixels, which callers detect with empty(). The
// largest accepted image takes 16384 * 16384 * 4 bytes, or 1 GiB.
Image::Image(int width, int height, const Color& fill_color) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return;
    _width = width;
    _height = height;
    _pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * CHANNELS);
    fill(fill_color);
}

std::optional<Image> Image::load_png(const std::string& path, std::string* error) {
    int w = 0;
    int h = 0;
    int channels = 0;
    // The last argument makes the library deliver four channels whatever the file holds, so the
    // buffer matches _pixels in size. channels receives the file's own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, CHANNELS);
    if (pixels == nullptr) {
        set_error(error, "cannot load " + path + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    Image image(w, h);
    // The decoded buffer belongs to the library and has to be freed on this path too.
    if (image.empty()) {
        stbi_image_free(pixels);
        set_error(error, "image too large: " + path);
        return std::nullopt;
    }
    std::memcpy(image._pixels.data(), pixels, image._pixels.size());
    stbi_image_free(pixels);
    return image;
}

bool Image::save_png(const std::string& path, std::string* error) const {
    if (empty()) {
        set_error(error, "nothing to save in " + path + ": the image is empty");
        return false;
    }
    if (stbi_write_png(path.c_str(), _width, _height, CHANNELS, _pixels.data(), _width * CHANNELS) == 0) {
        set_error(error, "cannot write " + path);
        return false;
    }
    return true;
}

// Distances are taken from pixel centres: with centre (0.5, 0.5) and radius 10, pixel (3, 4) lies
// 5 away and samples the gradient at 0.5. A radius of zero or less gives every pixel the colour at
// 1.
Image Image::radial_gradient(int width, int height, const Gradient& gradient, Vec2 centre, double radius) {
    Image image(width, height);
    const double inv = radius > 0.0 ? 1.0 / radius : 0.0;
    for (int y = 0; y < image._height; ++y) {
        for (int x = 0; x < image._width; ++x) {
            const double d = Vec2(x + 0.5, y + 0.5).distance_to(centre);
            image.set_pixel(x, y, gradient.sample(radius > 0.0 ? d * inv : 1.0));
        }
    }
    return image;
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0.0, 0.0, 0.0, 0.0};
    std::uint32_t rgba = 0;
    // Copying the bytes avoids reading a byte buffer through a pointer to a wider type.
    std::memcpy(&rgba, &_pixels[(static_cast<std::size_t>(y) * _width + x) * CHANNELS], sizeof rgba);
    return unpack_rgba8(rgba);
}

void Image::set_pixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    const std::uint32_t rgba = pack_rgba8(c);
    std::memcpy(&_pixels[(static_cast<std::size_t>(y) * _width + x) * CHANNELS], &rgba, sizeof rgba);
}

void Image::fill(const Color& c) {
    const std::uint32_t rgba = pack_rgba8(c);
    for (std::size_t i = 0; i < _pixels.size(); i += CHANNELS) std::memcpy(&_pixels[i], &rgba, sizeof rgba);
}

// Overwrites pixels without blending. A source 10 wide placed at x = -3 on an image 8 wide gives
// x0 = 0 and x1 = 7, so seven pixels are copied from source column 3 on.
void Image::blit(const Image& src, int x, int y) {
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(_width, x + src._width);
    const int y1 = std::min(_height, y + src._height);
    // Without this the negative width would turn into a huge size for memcpy. An empty range of
    // rows needs no test, as the loop then does not run.
    if (x0 >= x1) return;
    for (int row = y0; row < y1; ++row) {
        const std::size_t from = (static_cast<std::size_t>(row - y) * src._width + (x0 - x)) * CHANNELS;
        const std::size_t to = (static_cast<std::size_t>(row) * _width + x0) * CHANNELS;
        std::memcpy(&_pixels[to], &src._pixels[from], static_cast<std::size_t>(x1 - x0) * CHANNELS);
    }
}

}  // namespace zk
