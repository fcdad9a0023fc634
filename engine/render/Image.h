// 8-bit RGBA pixels in memory: built pixel by pixel at run time, loaded from and saved to PNG.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zk {

class Gradient;

class Image {
public:
    // Sides are capped so a bad size cannot ask for gigabytes.
    static constexpr int MAX_SIDE = 16384;

    Image() = default;
    // Negative or oversized sides give an empty image.
    Image(int width, int height, const Color& fill = Color{0.0, 0.0, 0.0, 0.0});

    // Empty on failure, with the reason in error when given.
    static std::optional<Image> load_png(const std::string& path, std::string* error = nullptr);
    bool save_png(const std::string& path, std::string* error = nullptr) const;
    // Each pixel takes the gradient at its centre's distance from centre divided by radius.
    static Image radial_gradient(int width, int height, const Gradient& gradient, Vec2 centre, double radius);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }

    // Channels are clamped to 0..1 when stored; reads and writes outside the image do nothing
    // (reads give transparent black).
    Color pixel(int x, int y) const;
    void set_pixel(int x, int y, const Color& c);
    void fill(const Color& c);
    // Copies src with its top-left corner at (x, y), clipped to this image.
    void blit(const Image& src, int x, int y);

    // Rows top to bottom, four bytes a pixel.
    const std::uint8_t* data() const { return _pixels.data(); }
    std::uint8_t* data() { return _pixels.data(); }

    bool operator==(const Image&) const = default;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace zk
