/*
 * Keeps one process-wide size, starting at the default, which set_size replaces and size copies
 * out.
 */
#include "engine/render/Viewport.h"

#include <algorithm>

namespace zk {

namespace {

Vec2 g_size = Viewport::DEFAULT_SIZE;

}  // namespace

Vec2 Viewport::size() { return g_size; }

void Viewport::set_size(Vec2 size) { g_size = Vec2(std::max(size.x, 1.0), std::max(size.y, 1.0)); }

}  // namespace zk
