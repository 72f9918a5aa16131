/*
 * Turns a World into one GL frame. init() compiles four programs and makes the fixed buffers and
 * the glyph texture, and nothing draws until it has succeeded. render() gathers the scene once,
 * then runs sky, meshes and effects for each camera and paints the interface over the whole
 * window. Meshes and textures are uploaded on first use and again when their version changes. The
 * passes share one GL context, so each sets the depth, cull and blend state it depends on, and the
 * gathered items must stay untouched until the frame ends.
 */
#include "platform/backend/gl/gl_renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/backend/gl/gl_shaders.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/textures.hpp"
#include "platform/ui/ui_layout.hpp"

namespace eng {
namespace {

// Vertex attribute slots, the same in every program.
enum Slot : GLuint {
    // These numbers are also the positions in the name tables below, so a slot and its table entry
    // must move together.
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv = 3,
    kEdge = 4,
    kShape = 5,
    kKind = 6
};

// compile() binds entry i to slot i and stops at nullptr. The effect program uses this table too,
// though its shader lacks aNormal and aEdge: GL accepts bindings for names a program does not
// have.
constexpr const char* kMeshAttributes[] = {"aPosition", "aNormal", "aColor",
                                           "aUv",       "aEdge",   nullptr};
// An empty string holds the place of a slot the interface does not use, so that aShape still lands
// on 5 and aKind on 6.
constexpr const char* kUiAttributes[] = {"aPosition", "",       "aColor", "aUv",
                                         "",          "aShape", "aKind",  nullptr};

// The hemisphere ambient: the night sky above, a faint violet bounce below.
constexpr float kAmbientTop[] = {0.3f, 0.34f, 0.48f};
constexpr float kAmbientBottom[] = {0.08f, 0.06f, 0.12f};

// With a buffer bound, GL reads the pointer argument as a byte offset into it, hence the cast of a
// plain number.
const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Stores the layout in the bound vertex array, together with whatever buffer is bound to
// GL_ARRAY_BUFFER at that moment, so both must be bound first. Integer sources arrive in the
// shader as floats, unnormalised: 2 becomes 2.0.
void attribute(GLuint slot, GLint size, GLenum type, GLsizei stride, std::size_t at) {
    const GlApi& gl = glApi();
    gl.EnableVertexAttribArray(slot);
    gl.VertexAttribPointer(slot, size, type, GL_FALSE, stride, offset(at));
}

// Keeps normals perpendicular to their surface under uneven scale: a model stretched by 2 along x
// multiplies the normal's x by 0.5. The lengths come out wrong, which the fragment shader's
// normalize() repairs.
std::array<float, 9> normalMatrix(const Mat4& model) {
    const Mat4 inv = model.affineInverse();
    std::array<float, 9> n{};
    // Transpose of the inverse; column-major like every GL matrix.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            n[static_cast<std::size_t>(col * 3 + row)] = inv.at(col, row);
    return n;
}

} // namespace

// Caches the location by name, including the -1 GL gives for a uniform the linker dropped. Setting
// a uniform at -1 is silently ignored, so callers need no check. The cache holds only as long as
// id stays the same program.
GLint GlRenderer::Program::at(const char* name) {
    auto it = uniforms.find(name);
    if (it != uniforms.end())
        return it->second;
    const GLint loc = glApi().GetUniformLocation(id, name);
    uniforms.emplace(name, loc);
    return loc;
}

// Returns a linked program, or 0 after logging the reason. The attributes table may be null for a
// shader without vertex inputs, such as the sky.
GLuint GlRenderer::compile(const char* vertex, const char* fragment,
                           const char* const* attributes) {
    const GlApi& gl = glApi();
    // The version line must come before everything else in the source, so it is passed as the
    // first of two strings that GL joins.
    const char* header = settings_.desktopGl ? "#version 330 core\nprecision highp float;\n"
                                             : "#version 300 es\nprecision highp float;\n";
    auto stage = [&](GLenum type, const char* body) -> GLuint {
        const GLuint s = gl.CreateShader(type);
        const char* parts[] = {header, body};
        // Null lengths tell GL that both strings end at their terminating zero.
        gl.ShaderSource(s, 2, parts, nullptr);
        gl.CompileShader(s);
        GLint ok = 0;
        gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (ok == 0) {
            char text[2048] = {};
            gl.GetShaderInfoLog(s, sizeof text, nullptr, text);
            log::warning(std::string("Shader did not compile: ") + text);
            gl.DeleteShader(s);
            return 0;
        }
        return s;
    };
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    const GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    const GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0)
        return 0;
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    // Locations take effect at link time, so this has to come before LinkProgram. Fixing them lets
    // the vertex arrays be set up with the Slot numbers without asking the program.
    for (GLuint i = 0; attributes != nullptr && attributes[i] != nullptr; ++i)
        if (attributes[i][0] != '\0')
            gl.BindAttribLocation(p, i, attributes[i]);
    gl.LinkProgram(p);
    // A shader attached to a program is only marked here and lives on until the program lets go of
    // it.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char text[2048] = {};
        gl.GetProgramInfoLog(p, sizeof text, nullptr, text);
        log::warning(std::string("Shader did not link: ") + text);
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

bool GlRenderer::init(const Settings& settings) {
    settings_ = settings;
    const GlApi& gl = glApi();
    // One entry point stands for the whole table: if it is null, the loading step has not been
    // done and the calls below would jump to null.
    if (gl.CreateShader == nullptr) {
        log::warning("The GL entry points are not loaded.");
        return false;
    }
    sky_.id = compile(shaders::kSkyVertex, shaders::kSkyFragment, nullptr);
    mesh_.id = compile(shaders::kMeshVertex, shaders::kMeshFragment, kMeshAttributes);
    effect_.id = compile(shaders::kEffectVertex, shaders::kEffectFragment, kMeshAttributes);
    ui_.id = compile(shaders::kUiVertex, shaders::kUiFragment, kUiAttributes);
    if (sky_.id == 0 || mesh_.id == 0 || effect_.id == 0 || ui_.id == 0)
        return false;

    // The sky's vertex array stays without attributes, because its shader makes the corners from
    // gl_VertexID. Core contexts still demand that some vertex array be bound for a draw.
    gl.GenVertexArrays(1, &skyVao_);
    gl.GenVertexArrays(1, &effectVao_);
    gl.GenBuffers(1, &effectVbo_);
    gl.BindVertexArray(effectVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    constexpr auto es = static_cast<GLsizei>(sizeof(EffectVertex));
    // The layout is recorded once here; later frames only replace the buffer's contents, which
    // leaves the recorded offsets valid.
    attribute(kPosition, 3, GL_FLOAT, es, offsetof(EffectVertex, position));
    attribute(kUv, 2, GL_FLOAT, es, offsetof(EffectVertex, uv));
    attribute(kColor, 4, GL_FLOAT, es, offsetof(EffectVertex, color));

    gl.GenVertexArrays(1, &uiVao_);
    gl.GenBuffers(1, &uiVbo_);
    gl.BindVertexArray(uiVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    constexpr auto us = static_cast<GLsizei>(sizeof(UiVertex));
    attribute(kPosition, 2, GL_FLOAT, us, offsetof(UiVertex, position));
    attribute(kUv, 2, GL_FLOAT, us, offsetof(UiVertex, uv));
    attribute(kColor, 4, GL_FLOAT, us, offsetof(UiVertex, color));
    attribute(kShape, 4, GL_FLOAT, us, offsetof(UiVertex, shape));
    // aKind is a float in the shader, so the integer field goes through the converting pointer
    // call and is compared with 0.5 there.
    attribute(kKind, 1, GL_INT, us, offsetof(UiVertex, kind));
    gl.BindVertexArray(0);

    font_ = loadFont(settings_.fontPath); // warns when it falls back or finds none
    gl.GenTextures(1, &atlas_);
    gl.BindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per texel and its rows are packed. With GL's default alignment of 4,
    // a row of 510 texels would be read as 512 bytes and the picture would slant.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font_)
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->atlasWidth(), font_->atlasHeight(), 0, GL_RED,
                      GL_UNSIGNED_BYTE, font_->atlas().data());
    else {
        // Without a font a single texel stands in, so the interface program still has a complete
        // texture to sample and boxes draw as usual.
        const std::uint8_t none = 0;
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none);
    }
    // The atlas has no mipmaps, and the default minifying filter wants them: without this line the
    // texture would count as incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Set last, since render(), readPixels() and the destructor all take it as proof that every
    // object above exists.
    ready_ = true;
    return true;
}

// Makes no GL call unless init() succeeded, so a renderer that was never started can be destroyed
// without loaded entry points.
GlRenderer::~GlRenderer() {
    if (!ready_)
        return;
    const GlApi& gl = glApi();
    for (auto& [id, m] : meshes_) {
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
        gl.DeleteVertexArrays(1, &m.vao);
    }
    for (auto& [name, t] : textures_)
        gl.DeleteTextures(1, &t.id);
    gl.DeleteTextures(1, &atlas_);
    gl.DeleteBuffers(1, &effectVbo_);
    gl.DeleteBuffers(1, &uiVbo_);
    gl.DeleteVertexArrays(1, &skyVao_);
    gl.DeleteVertexArrays(1, &effectVao_);
    gl.DeleteVertexArrays(1, &uiVao_);
    for (Program* p : {&sky_, &mesh_, &effect_, &ui_})
        gl.DeleteProgram(p->id);
}

// Draws nothing before init() or for an empty window, such as a minimised one. In those cases the
// frame number and the triangle count stay as they were.
void GlRenderer::render(World& world, int width, int height) {
    if (!ready_ || width <= 0 || height <= 0)
        return;
    const GlApi& gl = glApi();
    // Kept for drawMesh(), which reads the screen height and looks up textures through it.
    world_ = &world;
    ++frame_;
    triangles_ = 0;
    gatherScene(world, items_);
    const SceneItems& items = items_;
    // Copied so that a default light can be added without touching the gathered items; a scene
    // with no lights would otherwise show only the ambient.
    lights_ = items.lights;
    if (lights_.empty())
        lights_.push_back(defaultLight());

    // Clearing obeys the scissor box and the depth mask, so both are reset before the whole window
    // is cleared.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, width, height);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Real time: the sky goes on twinkling while a level waits on its ready panel.
    const double t = std::fmod(world.time().unscaledTime, 3600.0);
    // With no camera the sky still fills the window, giving the interface a backdrop.
    if (items.cameras.empty())
        drawSky(nullptr, 0, 0, static_cast<float>(width), static_cast<float>(height), t);

    for (const Camera* camera : items.cameras) {
        const PixelRect r = camera->pixelRect();
        const auto x = static_cast<GLint>(std::lround(r.x)),
                   y = static_cast<GLint>(std::lround(r.y));
        const auto w = static_cast<GLsizei>(std::lround(r.width));
        const auto h = static_cast<GLsizei>(std::lround(r.height));
        // A viewport that rounds to nothing is skipped, so the passes below have at least one
        // pixel each way.
        if (w < 1 || h < 1)
            continue;
        gl.Viewport(x, y, w, h);
        // The viewport alone does not limit Clear. The scissor keeps one camera's clear from
        // wiping what another has drawn beside it.
        gl.Scissor(x, y, w, h);
        gl.Enable(GL_SCISSOR_TEST);
        gl.DepthMask(GL_TRUE);
        switch (camera->clearFlags) {
        case Camera::Clear::Sky:
            // Colour needs no clearing here, as the sky covers every pixel of the viewport.
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            drawSky(camera, r.x, r.y, r.width, r.height, t);
            break;
        case Camera::Clear::SolidColor: {
            const Color c = camera->backgroundColor;
            gl.ClearColor(c.r, c.g, c.b, 1);
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case Camera::Clear::Depth:
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        // Depth stays too, so this camera's meshes are tested against what earlier cameras left in
        // the same pixels.
        case Camera::Clear::Nothing:
            break;
        }
        // Read from right to left: world to camera space first, then to clip space.
        const Mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
        drawMeshes(items, *camera, viewProj);
        drawEffects(items, *camera, viewProj);
    }

    // The interface spans the window, not the last camera's rectangle.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, width, height);
    drawUi(world, width, height);
    gl.BindVertexArray(0);
    // Looking for dead meshes walks the whole map, so it is done once in 300 frames.
    if (frame_ % 300 == 0)
        prune();
}

// Fills the rectangle with a gradient derived from the camera's background colour, or from the
// night sky colour when camera is null. The rectangle is in window pixels, because the shader
// subtracts its corner from gl_FragCoord.
void GlRenderer::drawSky(const Camera* camera, float x, float y, float w, float h, double time) {
    const GlApi& gl = glApi();
    const Color bg = camera != nullptr ? camera->backgroundColor : Camera::kNightSky;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    gl.UseProgram(sky_.id);
    gl.Uniform2f(sky_.at("uOrigin"), x, y);
    gl.Uniform2f(sky_.at("uSize"), w, h);
    // The tighter of the two ratios sets the star size. The shader divides by it, so it is held at
    // 0.05 or more for tiny viewports.
    gl.Uniform1f(sky_.at("uScale"), std::max(0.05f, std::min(w / UiLayout::kReferenceWidth,
                                                             h / UiLayout::kReferenceHeight)));
    gl.Uniform1f(sky_.at("uTime"), static_cast<float>(time));
    // Brighter above, darker below: a blue of 0.1 gives 0.21 at the top and 0.035 at the bottom.
    const float top[] = {bg.r * 1.6f, bg.g * 1.6f + 0.01f, bg.b * 1.6f + 0.05f};
    const float bottom[] = {bg.r * 0.3f, bg.g * 0.3f, bg.b * 0.35f};
    gl.Uniform3fv(sky_.at("uTop"), 1, top);
    gl.Uniform3fv(sky_.at("uBottom"), 1, bottom);
    gl.BindVertexArray(skyVao_);
    // The three vertices land at (-1,-1), (3,-1) and (-1,3), so one triangle covers the whole
    // viewport and the excess is clipped.
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    triangles_ += 1;
    gl.DepthMask(GL_TRUE);
}

// Returns the GPU copy of a mesh, rebuilding it only when the version differs. The mesh must not
// be null. The result points into meshes_, where it stays valid until prune() erases the entry.
GlRenderer::GpuMesh* GlRenderer::upload(const std::shared_ptr<Mesh>& mesh) {
    const GlApi& gl = glApi();
    GpuMesh& g = meshes_[mesh->id()];
    // A fresh entry has version 0, which a mesh might have as well, so the vertex array name tells
    // whether anything was uploaded.
    if (g.vao != 0 && g.version == mesh->version())
        return &g;
    if (g.vao == 0) {
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ibo);
    }
    // A weak reference: the cache does not keep the mesh alive, and prune() sees when it has gone.
    g.owner = mesh;
    g.version = mesh->version();
    g.dynamic = mesh->dynamic;

    const Mesh& m = *mesh;
    // Floats per vertex: position 3, normal 3, colour 4, uv 2, edge 3. The byte offsets at the end
    // of this method follow the same order.
    constexpr std::size_t stride = 15;
    std::vector<float> data(m.vertices.size() * stride);
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        float* d = &data[i * stride];
        const Vec3 p = m.vertices[i];
        // Optional arrays may be shorter than the vertices, and the rest get neutral values:
        // normal up, white, uv zero. An edge coordinate of 1 is far from any crease, as creases
        // glow where a component nears 0.
        const Vec3 n = i < m.normals.size() ? m.normals[i] : Vec3{0, 1, 0};
        const Color c = i < m.colors.size() ? m.colors[i] : Color::white();
        const Vec2 uv = i < m.uv.size() ? m.uv[i] : Vec2{};
        const Vec3 e = i < m.edgeCoords.size() ? m.edgeCoords[i] : Vec3{1, 1, 1};
        const float v[stride] = {p.x, p.y, p.z,  n.x,  n.y, n.z, c.r, c.g,
                                 c.b, c.a, uv.x, uv.y, e.x, e.y, e.z};
        std::copy(v, v + stride, d);
    }
    // Drop indices that point past the vertices rather than let the GPU read past the buffer.
    std::vector<std::uint32_t> indices;
    indices.reserve(m.indices.size());
    // Whole triangles only: of 7 indices the last is ignored. With 4 vertices, 0 1 2 0 2 9 keeps
    // just 0 1 2, since dropping a lone index would shift all later triangles.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        if (m.indices[t] < m.vertices.size() && m.indices[t + 1] < m.vertices.size() &&
            m.indices[t + 2] < m.vertices.size())
            indices.insert(indices.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    const GLenum usage = m.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    gl.BindVertexArray(g.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                  data.data(), usage);
    // The index buffer binding belongs to the vertex array, so it must be made while g.vao is
    // bound; drawMesh() then binds only the array.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                  usage);
    constexpr auto bytes = static_cast<GLsizei>(stride * sizeof(float));
    attribute(kPosition, 3, GL_FLOAT, bytes, 0);
    attribute(kNormal, 3, GL_FLOAT, bytes, 3 * sizeof(float));
    attribute(kColor, 4, GL_FLOAT, bytes, 6 * sizeof(float));
    attribute(kUv, 2, GL_FLOAT, bytes, 10 * sizeof(float));
    attribute(kEdge, 3, GL_FLOAT, bytes, 12 * sizeof(float));
    gl.BindVertexArray(0);
    // Counts the indices that were kept, not those in the mesh, and may be 0.
    g.count = static_cast<GLsizei>(indices.size());
    return &g;
}

// Returns the GL texture for a named image, or 0 when the image is missing, empty or has fewer
// than four bytes per pixel (a 2 by 2 image needs 16). The size check keeps TexImage2D from
// reading past the pixel data.
GLuint GlRenderer::texture(World& world, const std::string& name) {
    const TextureImage* image = world.system<Textures>().find(name);
    if (image == nullptr || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < static_cast<std::size_t>(image->width * image->height * 4))
        return 0;
    const GlApi& gl = glApi();
    GpuTexture& t = textures_[name];
    if (t.id != 0 && t.version == image->version)
        return t.id;
    if (t.id == 0)
        gl.GenTextures(1, &t.id);
    t.version = image->version;
    gl.BindTexture(GL_TEXTURE_2D, t.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA,
                  GL_UNSIGNED_BYTE, image->rgba.data());
    // Has to follow each upload, since the minifying filter below reads the smaller levels.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t.id;
}

// Draws opaque meshes first with depth writes, then blended ones sorted and without them. Uniforms
// that hold for the whole pass are set once here; drawMesh() adds those of each item and relies on
// this program being in use.
void GlRenderer::drawMeshes(const SceneItems& items, const Camera& camera, const Mat4& viewProj) {
    if (items.opaque.empty() && items.blended.empty())
        return;
    const GlApi& gl = glApi();
    gl.UseProgram(mesh_.id);
    gl.UniformMatrix4fv(mesh_.at("uViewProj"), 1, GL_FALSE, viewProj.m.data());
    const Vec3 eye = camera.transform().position();
    gl.Uniform4f(mesh_.at("uTexTransform"), 0, 0, 1, 1);
    const float eyeV[] = {eye.x, eye.y, eye.z};
    gl.Uniform3fv(mesh_.at("uEye"), 1, eyeV);
    gl.Uniform3fv(mesh_.at("uAmbientTop"), 1, kAmbientTop);
    gl.Uniform3fv(mesh_.at("uAmbientBottom"), 1, kAmbientBottom);
    // The shader's arrays hold four lights; later ones in the list are left out.
    const int count = static_cast<int>(std::min<std::size_t>(lights_.size(), 4));
    float vec[16] = {}, col[16] = {};
    for (int i = 0; i < count; ++i) {
        const LightItem& l = lights_[static_cast<std::size_t>(i)];
        const Vec3 v = l.directional ? l.direction : l.position;
        const auto k = static_cast<std::size_t>(i) * 4;
        vec[k] = v.x;
        vec[k + 1] = v.y;
        vec[k + 2] = v.z;
        // The fourth component tells the shader how to read the other three: 0 for a direction, 1
        // for a position.
        vec[k + 3] = l.directional ? 0.0f : 1.0f;
        col[k] = l.color.r;
        col[k + 1] = l.color.g;
        col[k + 2] = l.color.b;
        // The shader divides distance by this range, so it may not be zero. At distance 5 with
        // range 10 the light falls to (1 - 0.5) squared, 0.25.
        col[k + 3] = std::max(l.range, 1e-3f);
    }
    gl.Uniform1i(mesh_.at("uLightCount"), count);
    gl.Uniform4fv(mesh_.at("uLightVec"), 4, vec);
    gl.Uniform4fv(mesh_.at("uLightColor"), 4, col);
    // Mesh textures use unit 1, which leaves unit 0 to the glyph atlas and to uploads.
    gl.Uniform1i(mesh_.at("uTexture"), 1);

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW); // clockwise seen from outside, as the meshes are made
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    for (const MeshItem& item : items.opaque)
        drawMesh(item);

    if (items.blended.empty())
        return;
    // Far to near, so alpha layers blend in order.
    std::vector<std::pair<float, const MeshItem*>>& order = blendOrder_;
    order.clear();
    const Vec3 forward = camera.transform().forward();
    for (const MeshItem& item : items.blended) {
        // The translation column, so a mesh is sorted by its origin and not by its nearest point.
        const Vec3 p{item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)};
        // Depth is measured along the view direction, not as distance from the eye. The stored
        // pointer refers to this frame's items, hence the clear() above on every call.
        order.emplace_back(Vec3::dot(p - eye, forward), &item);
    }
    // Ties keep the gathering order (the items are contiguous): a stable sort without the
    // buffer std::stable_sort would allocate every frame.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    // Blended meshes are still hidden by opaque ones, but do not write depth, so they cannot cut
    // holes in each other.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    for (const auto& [depth, item] : order) {
        if (item->renderer->material.blend == BlendMode::Additive)
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawMesh(*item);
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

// Expects the mesh program to be in use and world_ to be set, as drawMeshes() has it within
// render().
void GlRenderer::drawMesh(const MeshItem& item) {
    const GlApi& gl = glApi();
    const MeshRenderer& r = *item.renderer;
    GpuMesh* g = upload(r.mesh);
    // A mesh whose triangles were all dropped has nothing to draw.
    if (g == nullptr || g->count == 0)
        return;
    const Material& m = r.material;
    gl.UniformMatrix4fv(mesh_.at("uModel"), 1, GL_FALSE, item.model.m.data());
    const auto n = normalMatrix(item.model);
    gl.UniformMatrix3fv(mesh_.at("uNormalMatrix"), 1, GL_FALSE, n.data());
    gl.Uniform4f(mesh_.at("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    gl.Uniform4f(mesh_.at("uEmission"), m.emissionColor.r, m.emissionColor.g, m.emissionColor.b, 1);
    gl.Uniform4f(mesh_.at("uEdgeColor"), m.edgeColor.r, m.edgeColor.g, m.edgeColor.b, 1);
    // Thin lines vanish on a small window; keep them about as wide on every screen.
    const float pixelScale =
        std::max(1.0f, static_cast<float>(world_->input().screenHeight) / 960.0f);
    gl.Uniform1f(mesh_.at("uEdgeWidth"), m.edgeWidth * pixelScale);
    // Fetched before unit 1 is selected, because an upload binds to the active unit. A result of 0
    // draws the mesh in its plain colours.
    GLuint tex = m.texture.empty() ? 0 : texture(*world_, m.texture);
    gl.Uniform1i(mesh_.at("uTextured"), tex != 0 ? 1 : 0);
    if (tex != 0) {
        gl.ActiveTexture(GL_TEXTURE1);
        gl.BindTexture(GL_TEXTURE_2D, tex);
        gl.ActiveTexture(GL_TEXTURE0);
        gl.Uniform4f(mesh_.at("uTexTransform"), m.textureOffset.x, m.textureOffset.y,
                     m.textureScale.x, m.textureScale.y);
    }
    // Bound only now, since upload() leaves no vertex array bound.
    gl.BindVertexArray(g->vao);
    gl.DrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    triangles_ += static_cast<std::size_t>(g->count / 3);
}

void GlRenderer::drawEffects(const SceneItems& items, const Camera& camera, const Mat4& viewProj) {
    if (items.particles.empty() && items.lines.empty())
        return;
    // The vertices depend on the camera, so they are rebuilt for each one. They are already in
    // world space, and the program has no model matrix.
    buildEffects(items, camera, effectVertices_);
    if (effectVertices_.empty())
        return;
    const GlApi& gl = glApi();
    gl.UseProgram(effect_.id);
    gl.UniformMatrix4fv(effect_.at("uViewProj"), 1, GL_FALSE, viewProj.m.data());
    gl.Enable(GL_DEPTH_TEST);
    // Meshes hide effects, but effects do not hide each other. Adding gives the same sum in any
    // order, so no sorting is needed.
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // The shader has already multiplied the colour by its alpha, so it is added as it is.
    gl.BlendFunc(GL_ONE, GL_ONE);
    gl.BindVertexArray(effectVao_);
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, and BufferData writes to
    // whatever is bound there.
    gl.BindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    gl.BufferData(GL_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(effectVertices_.size() * sizeof(EffectVertex)),
                  effectVertices_.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effectVertices_.size()));
    triangles_ += effectVertices_.size() / 3;
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

// Paints all boxes and glyphs as one vertex list in a single draw. Depth testing is off, so later
// triangles cover earlier ones and the order in the list is the stacking order.
void GlRenderer::drawUi(World& world, int width, int height) {
    UiPainter(font_.get()).paint(world, width, height, uiVertices_);
    if (uiVertices_.empty())
        return;
    const GlApi& gl = glApi();
    gl.UseProgram(ui_.id);
    const Mat4 projection = uiProjection(width, height);
    gl.UniformMatrix4fv(ui_.at("uProjection"), 1, GL_FALSE, projection.m.data());
    gl.Uniform1i(ui_.at("uAtlas"), 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, atlas_);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(uiVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)),
                  uiVertices_.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size()));
    triangles_ += uiVertices_.size() / 3;
    gl.Disable(GL_BLEND);
}

// Frees the GL objects of meshes whose last owner has gone. erase() returns the next entry, so the
// loop steps forward by itself only when it keeps one.
void GlRenderer::prune() {
    const GlApi& gl = glApi();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            gl.DeleteBuffers(1, &it->second.vbo);
            gl.DeleteBuffers(1, &it->second.ibo);
            gl.DeleteVertexArrays(1, &it->second.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Before init() has succeeded the result has the right size but holds only zeros.
std::vector<std::uint8_t> GlRenderer::readPixels(int width, int height) const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 4);
    if (!ready_ || rows.empty())
        return rows;
    const GlApi& gl = glApi();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; pictures start at the top.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Swaps rows in place from both ends: with 5 rows, 0 trades with 4 and 1 with 3, while the
    // middle one stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
    for (std::size_t i = 3; i < rows.size(); i += 4)
        rows[i] = 255; // the window is opaque whatever alpha the blending left
    return rows;
}

// Does nothing until attach() has supplied a renderer. The pointer is not owned, so the renderer
// has to outlive its use here or be detached with nullptr.
void RenderSystem::render(World& world) {
    if (renderer_ != nullptr)
        renderer_->render(world, world.input().screenWidth, world.input().screenHeight);
}

} // namespace eng
