/*
 * Splices C++ constants into GLSL ES 3.00 text and links it into canvas programs. Both fragment
 * builders put the stage chosen by edge_stage first, which defines zk_coverage and zk_texture_uv,
 * and then append a main that calls them and scales the alpha by the coverage. link_canvas_program
 * pairs either text with the one vertex stage, so the varyings must be declared alike in
 * vertex_source, plain_stage and edge_stage. The attribute locations are written as digits in the
 * vertex text and have to stay equal to the ATTR_ constants of the header.
 */
#include "engine/render/GlShaders.h"

#include "engine/render/DrawList.h"

#include <GLES3/gl3.h>

namespace zk {

namespace {

// The low SLOT_BITS of a_slot select the item's three texels and the bits above them carry the
// EdgeKind. Slot 300, for example, reads from column (300 % 256) * 3 = 132 in row 300 / 256 = 1.
// Positions are in viewport pixels with y pointing down, so y is flipped for clip space: (200,
// 150) in an 800 by 600 viewport becomes (-0.5, 0.5).
std::string vertex_source() {
    return R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in uint a_slot;
layout(location = 4) in vec4 a_edge;
uniform highp sampler2D u_items;
uniform vec2 u_viewport;
out vec2 v_uv;
out vec4 v_color;
flat out int v_kind;
flat out vec4 v_edge;
void main() {
    int slot = int(a_slot & )" + std::to_string((1U << SLOT_BITS) - 1U) + R"(u);
    ivec2 at = ivec2((slot % )" + std::to_string(ITEMS_PER_ROW) + ") * " + std::to_string(TEXELS_PER_ITEM) +
           ", slot / " + std::to_string(ITEMS_PER_ROW) + R"();
    vec4 basis = texelFetch(u_items, at, 0);
    vec4 origin = texelFetch(u_items, at + ivec2(1, 0), 0);
    vec4 modulate = texelFetch(u_items, at + ivec2(2, 0), 0);
    vec2 p = basis.xy * a_pos.x + basis.zw * a_pos.y + origin.xy;
    gl_Position = vec4(p.x / u_viewport.x * 2.0 - 1.0, 1.0 - p.y / u_viewport.y * 2.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color * modulate;
    v_kind = int(a_slot >> )" + std::to_string(SLOT_BITS) + R"(u);
    v_edge = a_edge;
}
)";
}

// The stage of a run whose shapes all come as plain triangles (EdgeKind::NONE): the same inputs
// and the same answers as edge_stage gives them, without the smoothing of the other kinds, which
// a rasterizer on the CPU would work out for every pixel, needed or not.
std::string plain_stage() {
    // Both functions need the same signatures as in the smoothing stage, because the mains
    // appended later call them whichever stage was picked.
    return R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_kind;
flat in vec4 v_edge;
float zk_coverage() { return 1.0; }
vec2 zk_texture_uv() { return v_uv; }
)";
}

// Every fragment stage starts with this. Distances are measured in the shape's own units and
// turned into pixels by how fast they change from one pixel to the next, so the fade is one
// pixel wide under any transform; a shape thinner than a pixel covers no more than it is wide.
std::string edge_stage(bool smooth) {
    // The full stage takes dFdx and dFdy before it branches on v_kind, since derivatives are
    // undefined inside control flow that differs between pixels. zk_cover then gives 0.5 exactly
    // on the outline, 1 from half a pixel inside and 0 from half a pixel outside.
    if (!smooth) return plain_stage();
    // Only NONE and BOX have texture coordinates to sample with. For the other kinds v_uv holds a
    // position within the shape, so zk_texture_uv answers PLAIN_UV for them.
    const int none = static_cast<int>(EdgeKind::NONE);
    // Each kind reads the varyings its own way. ROUND has the outer rim at length 1, the inner
    // radius in v_edge.x and, when v_edge.w is set, the cosine and sine of the arc's half angle in
    // y and z. STROKE runs from -1 to 1 across in v_uv.x and along its length in v_uv.y, with the
    // length in v_edge.x and flags in y and z for fading the start and the end. BOX spans 0 to 1
    // both ways and keeps its texture corners in v_edge.
    return R"(
in vec2 v_uv;
in vec4 v_color;
flat in int v_kind;
flat in vec4 v_edge;
const vec2 ZK_PLAIN_UV = vec2()" + std::to_string(PLAIN_UV.x) + ", " + std::to_string(PLAIN_UV.y) + R"();
float zk_cover(float outside, float per_px) { return clamp(0.5 - outside / max(per_px, 1e-6), 0.0, 1.0); }
float zk_coverage() {
    vec2 dx = dFdx(v_uv);
    vec2 dy = dFdy(v_uv);
    if (v_kind == )" + std::to_string(static_cast<int>(EdgeKind::ROUND)) + R"() {
        float r = length(v_uv);
        vec2 n = v_uv / max(r, 1e-6);
        float per_px = length(vec2(dot(n, dx), dot(n, dy)));
        float outside = r - 1.0;
        float width_px = 2.0 / max(per_px, 1e-6);
        if (v_edge.x > 0.0) {
            outside = max(outside, v_edge.x - r);
            width_px = (1.0 - v_edge.x) / max(per_px, 1e-6);
        }
        if (v_edge.w > 0.5) {
            // r sin and r cos of how far the angle is past the arc's end: beyond a right angle
            // the end line no longer is the nearest edge.
            vec2 q = vec2(v_uv.x, abs(v_uv.y));
            float past = q.y * v_edge.y - q.x * v_edge.z;
            float ahead = q.x * v_edge.y + q.y * v_edge.z;
            outside = max(outside, ahead >= 0.0 ? past : sign(past) * r);
        }
        return min(zk_cover(outside, per_px), width_px);
    }
    if (v_kind == )" + std::to_string(static_cast<int>(EdgeKind::STROKE)) + R"() {
        float per_px = length(vec2(dx.x, dy.x));
        float past_end = max(v_edge.y > 0.5 ? -v_uv.y : -1e9, v_edge.z > 0.5 ? v_uv.y - v_edge.x : -1e9);
        return min(zk_cover(abs(v_uv.x) - 1.0, per_px), 2.0 / max(per_px, 1e-6)) *
               zk_cover(past_end, length(vec2(dx.y, dy.y)));
    }
    if (v_kind == )" + std::to_string(static_cast<int>(EdgeKind::BOX)) + R"() {
        vec2 per_px = vec2(length(vec2(dx.x, dy.x)), length(vec2(dx.y, dy.y)));
        vec2 inside = min(v_uv, 1.0 - v_uv);
        return min(zk_cover(-inside.x, per_px.x), 1.0 / max(per_px.x, 1e-6)) *
               min(zk_cover(-inside.y, per_px.y), 1.0 / max(per_px.y, 1e-6));
    }
    return 1.0;
}
vec2 zk_texture_uv() {
    if (v_kind == )" + std::to_string(static_cast<int>(EdgeKind::BOX)) + R"() return mix(v_edge.xy, v_edge.zw, clamp(v_uv, 0.0, 1.0));
    return v_kind == )" + std::to_string(none) + R"( ? v_uv : ZK_PLAIN_UV;
}
)";
}

// Returns a shader the caller must delete, or 0 with the compiler's message in log, cut to 1023
// characters. On success log is left as it was.
GLuint compile(GLenum type, const std::string& source, std::string& log) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char buffer[1024] = {};
    glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
    log = buffer;
    glDeleteShader(shader);
    return 0;
}

GLuint link(const std::string& vertex, const std::string& fragment, std::string& log) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, log);
    // The fragment stage is not tried once the vertex stage has failed, so log keeps the first
    // reason.
    const GLuint fs = vs != 0 ? compile(GL_FRAGMENT_SHADER, fragment, log) : 0;
    GLuint program = 0;
    if (vs != 0 && fs != 0) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char buffer[1024] = {};
            glGetProgramInfoLog(program, sizeof buffer, nullptr, buffer);
            log = buffer;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A shader still attached to a program is only marked here and goes when the program does, so
    // this suits both success and failure.
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return program;
}


}  // namespace

std::string default_fragment_source(bool smooth) {
    // The version directive has to open the text, and fragment stages have no default precision
    // for float, so both come before anything else.
    return "#version 300 es\nprecision highp float;\n" + edge_stage(smooth) + R"(
uniform sampler2D u_texture;
out vec4 out_color;
void main() {
    out_color = texture(u_texture, zk_texture_uv()) * v_color;
    out_color.a *= zk_coverage();
}
)";
}

// The macro renames the material's main to zk_material_main, and #undef frees the name for the
// real one, which sets zk_frag_uv before the call. The #line directive restarts the numbering so
// that compile errors count lines of the material itself. frag_px turns GL's bottom-up rows
// top-down: with a drawable 1200 high and a scale of 0.5, gl_FragCoord.y of 0.5 becomes 599.75.
std::string material_fragment_source(const std::string& material, bool smooth) {
    // The material's main runs inside the one that cuts its colour to the outline.
    return "#version 300 es\nprecision highp float;\n" + edge_stage(smooth) + R"(
uniform sampler2D u_texture;
uniform vec2 viewport_px;
uniform vec2 zk_px_scale;
uniform float zk_drawable_height;
out vec4 out_color;
vec2 zk_frag_uv;
#define frag_uv zk_frag_uv
#define frag_color v_color
#define tex u_texture
#define frag_px (vec2(gl_FragCoord.x, zk_drawable_height - gl_FragCoord.y) * zk_px_scale)
#define main zk_material_main
#line 1
)" + material + R"(
#undef main
void main() {
    zk_frag_uv = zk_texture_uv();
    zk_material_main();
    out_color.a *= zk_coverage();
}
)";
}

unsigned link_canvas_program(const std::string& fragment, std::string& log) {
    return link(vertex_source(), fragment, log);
}

}  // namespace zk
