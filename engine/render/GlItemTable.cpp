/*
 * Holds the items' floats in a CPU array laid out like the texture, with one dirty flag a row. A
 * write compares first and flags its row only on a real change. Upload sends the flagged rows and
 * clears their flags, so it has to run after the frame's writes and before the draws that read the
 * texture.
 */
#include "engine/render/GlItemTable.h"

#include "engine/render/GlShaders.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

namespace zk {

namespace {

constexpr int ITEM_ROW_TEXELS = ITEMS_PER_ROW * TEXELS_PER_ITEM;
constexpr int FLOATS_PER_ITEM = TEXELS_PER_ITEM * 4;

}  // namespace

GlItemTable::GlItemTable() {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // GL ES 3.0 cannot filter 32-bit float textures, and the default minification filter wants
    // mipmaps this texture never gets.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlItemTable::~GlItemTable() { glDeleteTextures(1, &_texture); }

std::uint32_t GlItemTable::acquire() {
    if (_free_slots.empty()) return _next_slot++;
    const std::uint32_t slot = _free_slots.back();
    _free_slots.pop_back();
    return slot;
}

// The old floats stay until the next owner writes. Releasing a slot twice would hand it to two
// items.
void GlItemTable::release(std::uint32_t slot) { _free_slots.push_back(slot); }

void GlItemTable::write(std::uint32_t slot, const Transform2D& t, const Color& m) {
    const int row = static_cast<int>(slot) / ITEMS_PER_ROW;
    if (row >= _rows) {
        _rows = row + 1;
        _data.resize(static_cast<std::size_t>(_rows) * ITEM_ROW_TEXELS * 4, 0.0F);
        _dirty_rows.assign(static_cast<std::size_t>(_rows), true);
    }
    const float values[FLOATS_PER_ITEM] = {
        static_cast<float>(t.x.x),      static_cast<float>(t.x.y),      static_cast<float>(t.y.x),
        static_cast<float>(t.y.y),      static_cast<float>(t.origin.x), static_cast<float>(t.origin.y),
        0.0F,                           0.0F,                           static_cast<float>(m.r),
        static_cast<float>(m.g),        static_cast<float>(m.b),        static_cast<float>(m.a)};
    // Twelve floats a slot: slot 5 starts at float 60.
    float* at = _data.data() + static_cast<std::size_t>(slot) * FLOATS_PER_ITEM;
    if (std::memcmp(at, values, sizeof values) != 0) {
        std::memcpy(at, values, sizeof values);
        _dirty_rows[static_cast<std::size_t>(row)] = true;
    }
}

void GlItemTable::upload() {
    glActiveTexture(GL_TEXTURE0 + ITEM_UNIT);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // New storage starts without the old contents, so the whole table goes up, whatever the flags
    // say.
    if (_gpu_rows < _rows) {
        _gpu_rows = _rows;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, ITEM_ROW_TEXELS, _rows, 0, GL_RGBA, GL_FLOAT, _data.data());
        std::fill(_dirty_rows.begin(), _dirty_rows.end(), false);
        return;
    }
    for (int row = 0; row < _rows; ++row) {
        if (!_dirty_rows[static_cast<std::size_t>(row)]) continue;
        // Neighbouring dirty rows share a call: with rows 2, 3, 4 and 7 flagged, one call sends
        // three rows from row 2 and another sends row 7.
        int last = row;
        while (last + 1 < _rows && _dirty_rows[static_cast<std::size_t>(last + 1)]) ++last;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, ITEM_ROW_TEXELS, last - row + 1, GL_RGBA, GL_FLOAT,
                        _data.data() + static_cast<std::size_t>(row) * ITEM_ROW_TEXELS * 4);
        for (int r = row; r <= last; ++r) _dirty_rows[static_cast<std::size_t>(r)] = false;
        row = last;
    }
}

}  // namespace zk
