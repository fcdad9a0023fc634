#include "engine/render/GlPrograms.h"

#include "engine/render/GlShaders.h"

#include <GLES3/gl3.h>

#include <cstdio>

namespace zk {

struct GlPrograms::Material {
    GLuint id = 0;
    bool compiled = false;
    bool failed = false;
    std::string source;  // the material's, kept for compiling on the drawing thread
    GLint u_items = -1, u_viewport = -1, u_texture = -1, u_viewport_px = -1, u_px_scale = -1, u_drawable_h = -1;
    std::vector<std::pair<std::string, GLint>> locations;
    std::weak_ptr<const ShaderMaterial> material;

    GLint location(const std::string& name) {
        for (const auto& [known, at] : locations) {
            if (known == name) return at;
        }
        locations.emplace_back(name, glGetUniformLocation(id, name.c_str()));
        return locations.back().second;
    }

    // Compiles the program the first time; false when it does not compile.
    bool ready() {
        if (!compiled) {
            compiled = true;
            std::string log;
            id = link_canvas_program(material_fragment_source(source), log);
            failed = id == 0;
            if (failed) {
                std::fprintf(stderr, "GlBackend: a shader material does not compile; its items are not drawn:\n%s\n",
                             log.c_str());
            } else {
                u_items = glGetUniformLocation(id, "u_items");
                u_viewport = glGetUniformLocation(id, "u_viewport");
                u_texture = glGetUniformLocation(id, "u_texture");
                u_viewport_px = glGetUniformLocation(id, "viewport_px");
                u_px_scale = glGetUniformLocation(id, "zk_px_scale");
                u_drawable_h = glGetUniformLocation(id, "zk_drawable_height");
            }
        }
        return !failed;
    }

    void set(const Params& params) {
        for (const auto& [name, value] : params) {
            const GLint at = location(name);
            if (at < 0) continue;
            if (const auto* f = std::get_if<double>(&value)) glUniform1f(at, static_cast<float>(*f));
            if (const auto* v = std::get_if<Vec2>(&value)) glUniform2f(at, static_cast<float>(v->x), static_cast<float>(v->y));
            if (const auto* c = std::get_if<Color>(&value)) {
                glUniform4f(at, static_cast<float>(c->r), static_cast<float>(c->g), static_cast<float>(c->b),
                            static_cast<float>(c->a));
            }
        }
    }
};

GlPrograms::GlPrograms() {
    std::string log;
    _builtin = link_canvas_program(default_fragment_source(), log);
    if (_builtin == 0) {
        std::fprintf(stderr, "GlBackend: the built-in shaders do not compile: %s\n", log.c_str());
        return;
    }
    _u_items = glGetUniformLocation(_builtin, "u_items");
    _u_viewport = glGetUniformLocation(_builtin, "u_viewport");
    _u_texture = glGetUniformLocation(_builtin, "u_texture");
}

GlPrograms::~GlPrograms() {
    for (auto& [id, p] : _materials) {
        if (p->id != 0) glDeleteProgram(p->id);
    }
    if (_builtin != 0) glDeleteProgram(_builtin);
}

GlPrograms::Material* GlPrograms::of(const ShaderMaterial& material) {
    auto& entry = _materials[material.id()];
    if (!entry) {
        entry = std::make_unique<Material>();
        entry->material = material.weak_from_this();
        entry->source = material.source();
    }
    return entry.get();
}

void GlPrograms::sweep() {
    std::erase_if(_materials, [this](const auto& entry) {
        const Material& program = *entry.second;
        if (!program.material.expired()) return false;
        if (program.id != 0) _doomed.push_back(program.id);
        return true;
    });
}

void GlPrograms::upload() {
    for (GLuint id : _doomed) glDeleteProgram(id);
    _doomed.clear();
}

bool GlPrograms::use(Material* material, const Params& params, Vec2 viewport, Vec2 drawable) {
    GLuint program = _builtin;
    GLint u_items = _u_items, u_viewport = _u_viewport, u_texture = _u_texture;
    if (material != nullptr) {
        if (!material->ready()) return false;
        program = material->id;
        u_items = material->u_items;
        u_viewport = material->u_viewport;
        u_texture = material->u_texture;
    }
    glUseProgram(program);
    glUniform1i(u_items, ITEM_UNIT);
    glUniform1i(u_texture, TEXTURE_UNIT);
    glUniform2f(u_viewport, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    if (material != nullptr) {
        glUniform2f(material->u_viewport_px, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
        glUniform2f(material->u_px_scale, static_cast<float>(viewport.x / drawable.x),
                    static_cast<float>(viewport.y / drawable.y));
        glUniform1f(material->u_drawable_h, static_cast<float>(drawable.y));
        material->set(params);
    }
    return true;
}

}  // namespace zk
