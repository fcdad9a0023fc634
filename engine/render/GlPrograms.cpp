/*
 * Links the canvas programs and sets their uniforms ahead of each run. While a frame is read, of()
 * only files a material's source and a weak reference, and sweep() only moves the program ids of
 * expired materials to a doomed list, so neither touches GL. On the drawing side upload() deletes
 * the doomed programs and use() links a material's variant the first time a run wants it. A
 * pointer from of() holds until a sweep finds its material gone.
 */
#include "engine/render/GlPrograms.h"

#include "engine/render/GlShaders.h"

#include <GLES3/gl3.h>

#include <cstdio>

namespace zk {

namespace {

constexpr int SMOOTH = 1;  // index of the variant that smooths outlines; 0 serves plain triangles

}  // namespace

// One linked program and where its uniforms sit.
struct GlPrograms::Program {
    GLuint id = 0;
    // GL reports -1 for a uniform the linked program lacks, and glUniform calls ignore that
    // location, so a program need not have all of these.
    GLint u_items = -1, u_viewport = -1, u_texture = -1, u_viewport_px = -1, u_px_scale = -1, u_drawable_h = -1;
    std::vector<std::pair<std::string, GLint>> locations;

    bool link(const std::string& fragment, std::string& log) {
        id = link_canvas_program(fragment, log);
        if (id == 0) return false;
        u_items = glGetUniformLocation(id, "u_items");
        u_viewport = glGetUniformLocation(id, "u_viewport");
        u_texture = glGetUniformLocation(id, "u_texture");
        u_viewport_px = glGetUniformLocation(id, "viewport_px");
        u_px_scale = glGetUniformLocation(id, "zk_px_scale");
        u_drawable_h = glGetUniformLocation(id, "zk_drawable_height");
        return true;
    }

    // Asks GL once a name and keeps the answer, -1 included, so a parameter the shader does not
    // use costs no further query. The list is searched from the front, in the order names were
    // first set.
    GLint location(const std::string& name) {
        for (const auto& [known, at] : locations) {
            if (known == name) return at;
        }
        locations.emplace_back(name, glGetUniformLocation(id, name.c_str()));
        return locations.back().second;
    }

    // Needs this program current, since glUniform writes to the program in use.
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

struct GlPrograms::Material {
    Program variants[2];
    bool compiled[2] = {false, false};
    // Shared by both variants: once either fails to link, ready() returns null for both and links
    // nothing more, so the log is printed once.
    bool failed = false;
    std::string source;  // the material's, kept for compiling on the drawing thread
    std::weak_ptr<const ShaderMaterial> material;

    // Compiles the variant the first time; null when the material does not compile.
    Program* ready(bool smooth) {
        const int v = smooth ? SMOOTH : 0;
        if (!compiled[v] && !failed) {
            compiled[v] = true;
            std::string log;
            failed = !variants[v].link(material_fragment_source(source, smooth), log);
            if (failed) {
                std::fprintf(stderr, "GlBackend: a shader material does not compile; its items are not drawn:\n%s\n",
                             log.c_str());
            }
        }
        return failed ? nullptr : &variants[v];
    }
};

GlPrograms::GlPrograms() : _builtin(std::make_unique<Program[]>(2)) {
    std::string log;
    for (const int v : {0, SMOOTH}) {
        if (!_builtin[v].link(default_fragment_source(v == SMOOTH), log)) {
            std::fprintf(stderr, "GlBackend: the built-in shaders do not compile: %s\n", log.c_str());
            return;
        }
    }
    _ok = true;
}

GlPrograms::~GlPrograms() {
    for (auto& [id, p] : _materials) {
        for (const Program& program : p->variants) {
            if (program.id != 0) glDeleteProgram(program.id);
        }
    }
    for (const int v : {0, SMOOTH}) {
        if (_builtin[v].id != 0) glDeleteProgram(_builtin[v].id);
    }
}

GlPrograms::Material* GlPrograms::of(const ShaderMaterial& material) {
    // A new id gets a null entry here, filled in below. The map owns each Material through a
    // pointer, so its address survives a rehash and runs can hold on to it.
    auto& entry = _materials[material.id()];
    if (!entry) {
        entry = std::make_unique<Material>();
        // Weak, so the cache does not keep the material alive; its expiry is what sweep() looks
        // for.
        entry->material = material.weak_from_this();
        entry->source = material.source();
    }
    return entry.get();
}

void GlPrograms::sweep() {
    std::erase_if(_materials, [this](const auto& entry) {
        const Material& material = *entry.second;
        if (!material.material.expired()) return false;
        for (const Program& program : material.variants) {
            // A variant that was never linked still has id 0 and owns nothing in GL.
            if (program.id != 0) _doomed.push_back(program.id);
        }
        return true;
    });
}

void GlPrograms::upload() {
    for (GLuint id : _doomed) glDeleteProgram(id);
    _doomed.clear();
}

bool GlPrograms::use(Material* material, bool smooth, const Params& params, Vec2 viewport, Vec2 drawable) {
    Program* program = &_builtin[smooth ? SMOOTH : 0];
    if (material != nullptr) {
        program = material->ready(smooth);
        // The program of the run before stays current, so the caller has to skip this run's draw
        // calls, as GlRuns::_draw does.
        if (program == nullptr) return false;
    }
    glUseProgram(program->id);
    glUniform1i(program->u_items, ITEM_UNIT);
    glUniform1i(program->u_texture, TEXTURE_UNIT);
    glUniform2f(program->u_viewport, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    if (material != nullptr) {
        glUniform2f(program->u_viewport_px, static_cast<float>(viewport.x), static_cast<float>(viewport.y));
        // Viewport units a drawable pixel: a viewport 800 wide on a drawable 1600 wide gives 0.5.
        glUniform2f(program->u_px_scale, static_cast<float>(viewport.x / drawable.x),
                    static_cast<float>(viewport.y / drawable.y));
        glUniform1f(program->u_drawable_h, static_cast<float>(drawable.y));
        program->set(params);
    }
    return true;
}

}  // namespace zk
