// The canvas shaders of the GL ES backend: the vertex stage that places every item by its row
// in the item-data texture, and the fragment stages, built in or from a ShaderMaterial, that
// smooth the outline each vertex's EdgeKind describes. Needs a current GL ES 3.0 context.
#pragma once

#include <string>

namespace zk {

// The built-in fragment stage: texture times colour, cut to the outline. Without smooth it serves
// only shapes of plain triangles (EdgeKind::NONE), for which it gives the same colours cheaper.
std::string default_fragment_source(bool smooth);
// A material's source with what its header promises it may read, cut to the outline as well.
std::string material_fragment_source(const std::string& material, bool smooth);
// Compiles the vertex stage with that fragment stage; 0 on failure, with the reason in log.
unsigned link_canvas_program(const std::string& fragment, std::string& log);

// Vertex attribute locations.
constexpr unsigned ATTR_POSITION = 0;
constexpr unsigned ATTR_UV = 1;
constexpr unsigned ATTR_COLOR = 2;
constexpr unsigned ATTR_SLOT = 3;  // the item's slot, its EdgeKind in the top bits
constexpr unsigned ATTR_EDGE = 4;
constexpr unsigned SLOT_BITS = 28;
constexpr int ITEMS_PER_ROW = 256;
constexpr int TEXELS_PER_ITEM = 3;  // basis, origin, modulate
// Texture units the programs sample: the piece's texture, and the item-data texture.
constexpr int TEXTURE_UNIT = 0;
constexpr int ITEM_UNIT = 1;

}  // namespace zk
