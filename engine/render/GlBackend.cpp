#include "engine/render/GlBackend.h"

#include "engine/core/Node.h"
#include "engine/render/ShaderMaterial.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

namespace zk {

namespace {

constexpr std::uint64_t SWEEP_EVERY_FRAMES = 120;

}  // namespace

GlBackend::GlBackend() {
    if (!_programs.ok()) return;
    GLint view[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, view);
    _multisampled = _targets.ensure(std::max(view[2], 1), std::max(view[3], 1)) && _targets.multisampled();
}

GlBackend::~GlBackend() { _thread.stop(); }

GlItemState& GlBackend::_state_of(const FrameItem& item) {
    auto& entry = _items[item.id];
    if (!entry) {
        entry = std::make_unique<GlItemState>();
        entry->lifetime = item.item->lifetime();
        entry->slot = _item_table.acquire();
    }
    return *entry;
}

void GlBackend::_place(GlItemState& state, const FrameItem& item, bool relocate) {
    const DrawList& list = *item.list;
    GpuVertex* vertices = _geometry.place(state.geometry, list, state.slot, relocate);
    state.textured = std::any_of(list.commands().begin(), list.commands().end(),
                                 [](const DrawCommand& cmd) { return cmd.texture != nullptr; });
    state.in_atlas = _textures.may_use_atlas(item);
    state.atlas_epoch = _textures.atlas_epoch();
    state.had_material = item.material != nullptr;
    if (state.in_atlas) _textures.remap_to_atlas(list, vertices);
    state.version = list.version();
}

void GlBackend::_compact(const RenderFrame& frame) {
    // Re-laid in this frame's draw order, which also lets neighbours share draw calls.
    for (auto& [id, state] : _items) {
        state->geometry.placed = false;
        state->version = 0;
    }
    _geometry.restart();
    for (const FrameItem& item : frame.items) _place(_state_of(item), item, true);
}

void GlBackend::_sweep() {
    std::erase_if(_items, [this](const auto& entry) {
        const GlItemState& state = *entry.second;
        if (!state.lifetime.expired()) return false;
        _item_table.release(state.slot);
        _geometry.abandon(state.geometry);
        return true;
    });
    _textures.sweep();
    _programs.sweep();
}

std::uint64_t GlBackend::_signature(const RenderFrame& frame) const {
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
    auto mixd = [&mix](double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        mix(bits);
    };
    mixd(frame.viewport.x);
    mixd(frame.viewport.y);
    for (int v : {_window.x, _window.y, _window.w, _window.h}) mix(static_cast<std::uint64_t>(v));
    for (float c : _clear) mixd(static_cast<double>(c));
    for (const FrameItem& item : frame.items) {
        mix(item.id);
        mix(item.list->version());
        for (double d : {item.transform.x.x, item.transform.x.y, item.transform.y.x, item.transform.y.y,
                         item.transform.origin.x, item.transform.origin.y, item.modulate.r, item.modulate.g,
                         item.modulate.b, item.modulate.a}) {
            mixd(d);
        }
        mix(item.clipped ? 1 : 0);
        mixd(item.clip.position.x);
        mixd(item.clip.position.y);
        mixd(item.clip.size.x);
        mixd(item.clip.size.y);
    }
    for (const Batch& b : frame.batches) {
        mix(b.texture != nullptr ? b.texture->version() : 0);
        mix(b.material != nullptr ? b.material->version() : 0);
    }
    return h;
}

void GlBackend::render(const RenderFrame& frame, RenderStats& stats) {
    if (!ok()) return;
    _thread.wait_idle();
    if (_thread.running()) {
        int w = 0;
        int h = 0;
        _thread.surface().drawable_size(w, h);
        _window = {0, 0, w, h};
        const Color c = _thread.surface().clear_color();
        _clear[0] = static_cast<float>(c.r);
        _clear[1] = static_cast<float>(c.g);
        _clear[2] = static_cast<float>(c.b);
        _clear[3] = static_cast<float>(c.a);
    } else {
        // On the caller's thread the window's viewport and clear colour are as it set them.
        GLint view[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, view);
        _window = {view[0], view[1], view[2], view[3]};
        glGetFloatv(GL_COLOR_CLEAR_VALUE, _clear);
    }
    _prepare(frame, stats);
    if (_thread.running()) {
        _thread.hand_over();
    } else {
        _execute();
    }
}

void GlBackend::_prepare(const RenderFrame& frame, RenderStats& stats) {
    ++_frame_number;
    if (_frame_number % SWEEP_EVERY_FRAMES == 0) _sweep();
    _viewport = frame.viewport;
    _drawable = Vec2(std::max(_window.w, 1), std::max(_window.h, 1));
    if (_geometry.wants_compaction()) _compact(frame);
    // Textures first: where they sit decides the texture coordinates items are placed with.
    _textures.sync(frame);
    _frame_states.clear();
    for (const FrameItem& item : frame.items) {
        GlItemState& state = _state_of(item);
        const bool moved = state.textured && state.atlas_epoch != _textures.atlas_epoch();
        if (!state.geometry.placed || state.version != item.list->version() || moved ||
            state.had_material != (item.material != nullptr)) {
            _place(state, item, false);
        }
        _item_table.write(state.slot, item.transform, item.modulate);
        _frame_states.push_back(&state);
    }
    const std::uint64_t signature = _signature(frame);
    _same_picture = _targets.has_picture() && signature == _last_signature;
    _last_signature = signature;
    _runs.clear();
    if (!_same_picture) _runs.build(frame, _frame_states, _textures, _programs, stats);
    stats.objects = static_cast<int>(frame.items.size());
}

void GlBackend::_execute() {
    _textures.upload();
    _programs.upload();
    _geometry.upload();
    _item_table.upload();

    const int w = static_cast<int>(_drawable.x);
    const int h = static_cast<int>(_drawable.y);
    const bool own_target = _targets.ensure(w, h);
    if (!own_target && _multisampled) {
        _multisampled = false;  // feathered from the next redraw on
    }
    if (own_target && _same_picture) {
        _targets.show(_window);
        return;
    }
    if (own_target) {
        _targets.bind(_multisampled);
    } else {
        glViewport(_window.x, _window.y, _window.w, _window.h);
    }
    // Starts from the window's clear colour, as the window itself did.
    if (own_target || _thread.running()) {
        glClearColor(_clear[0], _clear[1], _clear[2], _clear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_geometry.vertex_array());
    _runs.draw(_programs, _textures, _viewport, _drawable);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    if (own_target) _targets.present(_window, _multisampled);
}

void GlBackend::draw_on_own_thread(GlSurface surface) {
    if (_thread.running() || !ok()) return;
    _thread.start(std::move(surface), [this] { _execute(); });
}

void GlBackend::finish() { _thread.take_context(); }

std::optional<Image> GlBackend::capture() {
    finish();
    // The picture buffer holds the last frame drawn; without one, the window's back buffer.
    return _targets.read(_window);
}

}  // namespace zk
