/*
 * Pairs an image with its sampling options; replacing or writing either moves the version while
 * the id stays, so a copy keyed by id can be told stale.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace zk {

namespace {

std::uint64_t next_texture_id() {
    // Atomic, so textures made on different threads still get different ids.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

Texture::Texture(Image image, TextureOptions options)
    : _image(std::move(image)), _options(options), _id(next_texture_id()) {}

std::shared_ptr<Texture> Texture::create(Image image, TextureOptions options) {
    return std::make_shared<Texture>(std::move(image), options);
}

std::shared_ptr<Texture> Texture::load_png(const std::string& path, TextureOptions options, std::string* error) {
    std::optional<Image> image = Image::load_png(path, error);
    if (!image) return nullptr;
    return create(std::move(*image), options);
}

void Texture::set_image(Image image) {
    _image = std::move(image);
    ++_version;
}

void Texture::write(const Image& src, int x, int y) {
    _image.blit(src, x, y);
    // Moves even when clipping leaves no pixel changed.
    ++_version;
}

void Texture::set_options(const TextureOptions& options) {
    _options = options;
    ++_version;
}

}  // namespace zk
