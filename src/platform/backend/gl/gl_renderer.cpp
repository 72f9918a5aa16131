/*
 * Draws a world with GL: for each camera a background, then the meshes, then particles and
 * ribbons, and last the UI over the whole window. init() must succeed first, with the context
 * current and the GL table loaded; it makes the programs, the vertex arrays and the font atlas.
 * render() gathers the scene once and then works camera by camera, uploading meshes and textures
 * when a batch first needs them or their version has changed. GL state is shared by all the
 * passes, so each sets what it needs and turns depth writes back on when it is done, because
 * clearing depth depends on them.
 */
#include "platform/backend/gl/gl_renderer.hpp"

#include <algorithm>
#include <chrono>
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
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    // In the particle program this slot carries the corner of the square.
    kUv = 3,
    // Three floats per vertex for a mesh, but a particle's single size in the particle program.
    kEdge = 4,
    kShape = 5,
    kKind = 6,
    // Per mesh instance.
    kRow0 = 7, // then kRow0 + 1, kRow0 + 2
    // The three rows before it take slots 7, 8 and 9.
    kTint = 10,
    kEmission = 11,
    kEdgeTint = 12,
    kTexTransform = 13
};

// The position in the list is the slot: "iRow0" stands at index 7, which is kRow0. An empty string
// leaves a slot unbound, and the null pointer ends the list, so a name added or removed shifts
// those after it.
constexpr const char* kMeshAttributes[] = {
    "aPosition", "aNormal", "aColor",    "aUv",   "aEdge",         "",     "", "iRow0", "iRow1",
    "iRow2",     "iTint",   "iEmission", "iEdge", "iTexTransform", nullptr};
constexpr const char* kParticleAttributes[] = {"aCentre", "",      "aLight",
                                               "aCorner", "aSize", nullptr};
constexpr const char* kRibbonAttributes[] = {"aPosition", "", "aColor", "aUv", nullptr};
constexpr const char* kUiAttributes[] = {"aPosition", "",       "aColor", "aUv",
                                         "",          "aShape", "aKind",  nullptr};

// A particle's square as two triangles, corners from -1 to 1.
constexpr float kQuadCorners[] = {-1, -1, -1, 1, 1, 1, 1, -1};
// Bytes, so the draw call must ask for GL_UNSIGNED_BYTE and 6 indices.
constexpr std::uint8_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};

// The hemisphere ambient: the night sky above, a faint violet bounce below.
constexpr float kAmbientTop[] = {0.3f, 0.34f, 0.48f};
constexpr float kAmbientBottom[] = {0.08f, 0.06f, 0.12f};

using SteadyClock = std::chrono::steady_clock;

// Seconds since `start`, on a clock that does not jump when the system time is changed.
double since(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Describes one attribute in the bound vertex array, read from the buffer bound to GL_ARRAY_BUFFER
// at this moment; both must be bound first. A divisor of 0 steps per vertex, 1 per instance.
// Integers reach the shader as floats without scaling, so a 2 arrives as 2.0.
void attribute(GLuint slot, GLint size, GLenum type, GLsizei stride, std::size_t at,
               GLuint divisor = 0) {
    const GlApi& gl = glApi();
    gl.EnableVertexAttribArray(slot);
    gl.VertexAttribPointer(slot, size, type, GL_FALSE, stride, offset(at));
    gl.VertexAttribDivisor(slot, divisor);
}

// The mesh instances from the `first` one on, read by the bound vertex array.
void pointInstances(std::size_t first) {
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // The draw call used here has no first-instance argument, so a batch that starts at instance
    // 10 is reached by moving each attribute 10 records into the buffer.
    const std::size_t base = first * sizeof(MeshInstance);
    const GlApi& gl = glApi();
    // One matrix row per slot, each a Vec4 lying right after the one before.
    for (GLuint r = 0; r < 3; ++r)
        gl.VertexAttribPointer(kRow0 + r, 4, GL_FLOAT, GL_FALSE, stride,
                               offset(base + offsetof(MeshInstance, row) + r * sizeof(Vec4)));
    gl.VertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride,
                           offset(base + offsetof(MeshInstance, color)));
    gl.VertexAttribPointer(kEmission, 4, GL_FLOAT, GL_FALSE, stride,
                           offset(base + offsetof(MeshInstance, emission)));
    gl.VertexAttribPointer(kEdgeTint, 4, GL_FLOAT, GL_FALSE, stride,
                           offset(base + offsetof(MeshInstance, edge)));
    gl.VertexAttribPointer(kTexTransform, 4, GL_FLOAT, GL_FALSE, stride,
                           offset(base + offsetof(MeshInstance, texTransform)));
}

} // namespace

// Replaces the buffer's contents from the start and leaves it bound to `target`. An empty write
// just binds.
void GlRenderer::StreamBuffer::write(GLenum target, const void* data, std::size_t bytes) {
    const GlApi& gl = glApi();
    gl.BindBuffer(target, id);
    if (bytes > capacity) {
        // Doubling keeps a slowly growing scene from reallocating each frame: with 1000 bytes of
        // room, 1200 gives 2000, while 5000 gives exactly 5000. The buffer keeps its name, so
        // vertex arrays that refer to it stay valid.
        capacity = std::max(bytes, capacity * 2);
        gl.BufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0)
        gl.BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Builds a program from two shader bodies, or logs GL's message and returns 0. `attributes` is a
// list of names by slot, or null for a program without vertex inputs.
GLuint GlRenderer::compile(const char* vertex, const char* fragment,
                           const char* const* attributes) {
    const GlApi& gl = glApi();
    // GLSL wants the version line first, so the header is passed as the first of the two source
    // strings and the bodies carry none.
    const char* header = settings_.desktopGl ? "#version 330 core\nprecision highp float;\n"
                                             : "#version 300 es\nprecision highp float;\n";
    auto stage = [&](GLenum type, const char* body) -> GLuint {
        const GLuint s = gl.CreateShader(type);
        const char* parts[] = {header, body};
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
    const GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    const GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0)
        return 0;
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    // Slots take effect at link time, so they are bound before it. With them fixed, the vertex
    // arrays can be described without asking each program.
    for (GLuint i = 0; attributes != nullptr && attributes[i] != nullptr; ++i)
        if (attributes[i][0] != '\0')
            gl.BindAttribLocation(p, i, attributes[i]);
    gl.LinkProgram(p);
    // An attached shader is only marked for deletion and goes away with its program.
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
    // One entry stands for the whole table here: it is null until the table has been loaded.
    if (gl.CreateShader == nullptr) {
        log::warning("The GL entry points are not loaded.");
        return false;
    }
    sky_.id = compile(shaders::kSkyVertex, shaders::kSkyFragment, nullptr);
    mesh_.id = compile(shaders::kMeshVertex, shaders::kMeshFragment, kMeshAttributes);
    particle_.id = compile(shaders::kParticleVertex, shaders::kEffectFragment, kParticleAttributes);
    ribbon_.id = compile(shaders::kEffectVertex, shaders::kEffectFragment, kRibbonAttributes);
    ui_.id = compile(shaders::kUiVertex, shaders::kUiFragment, kUiAttributes);
    if (sky_.id == 0 || mesh_.id == 0 || particle_.id == 0 || ribbon_.id == 0 || ui_.id == 0)
        return false;
    // A name the program does not use gives -1, and GL ignores uniforms set at -1.
    const auto at = [&](GLuint program, const char* name) {
        return gl.GetUniformLocation(program, name);
    };
    sky_.origin = at(sky_.id, "uOrigin");
    sky_.size = at(sky_.id, "uSize");
    sky_.scale = at(sky_.id, "uScale");
    sky_.time = at(sky_.id, "uTime");
    sky_.top = at(sky_.id, "uTop");
    sky_.bottom = at(sky_.id, "uBottom");
    mesh_.viewProj = at(mesh_.id, "uViewProj");
    mesh_.eye = at(mesh_.id, "uEye");
    mesh_.ambientTop = at(mesh_.id, "uAmbientTop");
    mesh_.ambientBottom = at(mesh_.id, "uAmbientBottom");
    mesh_.lightCount = at(mesh_.id, "uLightCount");
    mesh_.lightVec = at(mesh_.id, "uLightVec");
    mesh_.lightColor = at(mesh_.id, "uLightColor");
    mesh_.texture = at(mesh_.id, "uTexture");
    mesh_.textured = at(mesh_.id, "uTextured");
    mesh_.edgeScale = at(mesh_.id, "uEdgeScale");
    // Both effect programs share one struct of locations; drawEffects() sets the right and up
    // vectors for the particles alone.
    for (EffectProgram* p : {&particle_, &ribbon_}) {
        p->viewProj = at(p->id, "uViewProj");
        p->right = at(p->id, "uRight");
        p->up = at(p->id, "uUp");
    }
    ui_.projection = at(ui_.id, "uProjection");
    ui_.atlas = at(ui_.id, "uAtlas");

    // Just names so far. Storage comes with the first write(), yet the vertex arrays below can
    // already refer to these buffers.
    for (StreamBuffer* b : {&instanceVbo_, &particleVbo_, &ribbonVbo_, &uiVbo_})
        gl.GenBuffers(1, &b->id);
    // Stays without attributes: the sky takes no vertex data, but a core profile draws nothing
    // unless a vertex array is bound.
    gl.GenVertexArrays(1, &skyVao_);

    gl.GenVertexArrays(1, &quadVao_);
    gl.GenBuffers(1, &quadVbo_);
    gl.GenBuffers(1, &quadIbo_);
    gl.BindVertexArray(quadVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof kQuadCorners, kQuadCorners, GL_STATIC_DRAW);
    attribute(kUv, 2, GL_FLOAT, 2 * sizeof(float), 0);
    // The index buffer binding is stored in the vertex array, so this has to happen while quadVao_
    // is bound.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kQuadIndices, kQuadIndices, GL_STATIC_DRAW);
    // From here on the attributes come from the particle records, one per instance, while kUv
    // above keeps reading the four corners.
    gl.BindBuffer(GL_ARRAY_BUFFER, particleVbo_.id);
    constexpr auto ps = static_cast<GLsizei>(sizeof(ParticleInstance));
    attribute(kPosition, 3, GL_FLOAT, ps, offsetof(ParticleInstance, position), 1);
    attribute(kColor, 3, GL_HALF_FLOAT, ps, offsetof(ParticleInstance, light), 1);
    attribute(kEdge, 1, GL_HALF_FLOAT, ps, offsetof(ParticleInstance, size), 1);

    gl.GenVertexArrays(1, &ribbonVao_);
    gl.BindVertexArray(ribbonVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, ribbonVbo_.id);
    constexpr auto es = static_cast<GLsizei>(sizeof(EffectVertex));
    attribute(kPosition, 3, GL_FLOAT, es, offsetof(EffectVertex, position));
    attribute(kUv, 2, GL_FLOAT, es, offsetof(EffectVertex, uv));
    attribute(kColor, 4, GL_FLOAT, es, offsetof(EffectVertex, color));

    gl.GenVertexArrays(1, &uiVao_);
    gl.BindVertexArray(uiVao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo_.id);
    constexpr auto us = static_cast<GLsizei>(sizeof(UiVertex));
    attribute(kPosition, 2, GL_FLOAT, us, offsetof(UiVertex, position));
    attribute(kUv, 2, GL_FLOAT, us, offsetof(UiVertex, uv));
    attribute(kColor, 4, GL_FLOAT, us, offsetof(UiVertex, color));
    attribute(kShape, 4, GL_FLOAT, us, offsetof(UiVertex, shape));
    attribute(kKind, 1, GL_INT, us, offsetof(UiVertex, kind));
    // Unbinds the last array so that later buffer work cannot change it by accident.
    gl.BindVertexArray(0);

    font_ = loadFont(settings_.fontPath); // warns when it falls back or finds none
    painter_ = UiPainter(font_.get());
    gl.GenTextures(1, &atlas_);
    gl.BindTexture(GL_TEXTURE_2D, atlas_);
    // Atlas rows are one byte per pixel and may have a width that is not a multiple of 4, GL's
    // default row alignment.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font_)
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_->atlasWidth(), font_->atlasHeight(), 0, GL_RED,
                      GL_UNSIGNED_BYTE, font_->atlas().data());
    else {
        // Without a font a single zero texel stands in, so the UI program still has a complete
        // texture to sample.
        const std::uint8_t none = 0;
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none);
    }
    // The default minifying filter wants mipmaps, which the atlas does not have; without this the
    // texture would count as incomplete.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Set last: render(), readPixels() and the destructor do nothing with GL until it is true.
    ready_ = true;
    return true;
}

// The context that init() used must still be current here, since the objects are deleted through
// it.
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
    for (StreamBuffer* b : {&instanceVbo_, &particleVbo_, &ribbonVbo_, &uiVbo_})
        gl.DeleteBuffers(1, &b->id);
    gl.DeleteBuffers(1, &quadVbo_);
    gl.DeleteBuffers(1, &quadIbo_);
    for (GLuint* vao : {&skyVao_, &quadVao_, &ribbonVao_, &uiVao_})
        gl.DeleteVertexArrays(1, vao);
    for (GLuint program : {sky_.id, mesh_.id, particle_.id, ribbon_.id, ui_.id})
        gl.DeleteProgram(program);
}

// Draws one frame into the bound framebuffer. An unready renderer or an empty window, such as a
// minimised one, is skipped without counting a frame.
void GlRenderer::render(World& world, int width, int height) {
    if (!ready_ || width <= 0 || height <= 0)
        return;
    const GlApi& gl = glApi();
    // Kept for drawMeshes() and drawBatch(), which need the input and the textures but are not
    // handed the world.
    world_ = &world;
    ++frame_;
    counts_ = {};
    const SteadyClock::time_point start = SteadyClock::now();
    gatherScene(world, items_);
    counts_.pictureSeconds += since(start);
    const SceneItems& items = items_;
    // Copied so that a default light can be added without touching the gathered scene.
    lights_ = items.lights;
    if (lights_.empty())
        lights_.push_back(defaultLight());

    // Scissor and depth mask also limit glClear, so both are reset before the whole window is
    // cleared.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, width, height);
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Real time: the sky goes on twinkling while a level waits on its ready panel.
    const double t = std::fmod(world.time().unscaledTime, 3600.0);
    // With no camera the sky still fills the window, and the UI is drawn over it.
    if (items.cameras.empty())
        drawSky(nullptr, 0, 0, static_cast<float>(width), static_cast<float>(height), t);

    for (const Camera* camera : items.cameras) {
        const PixelRect r = camera->pixelRect();
        const auto x = static_cast<GLint>(std::lround(r.x)),
                   y = static_cast<GLint>(std::lround(r.y));
        const auto w = static_cast<GLsizei>(std::lround(r.width));
        const auto h = static_cast<GLsizei>(std::lround(r.height));
        // A view that rounds to less than a pixel is left out.
        if (w < 1 || h < 1)
            continue;
        // The viewport alone does not confine a clear; the scissor keeps this camera from wiping
        // the parts of the window that belong to others.
        gl.Viewport(x, y, w, h);
        gl.Scissor(x, y, w, h);
        gl.Enable(GL_SCISSOR_TEST);
        gl.DepthMask(GL_TRUE);
        switch (camera->clearFlags) {
        case Camera::Clear::Sky:
            // Colour needs no clearing, as the sky covers each pixel of the view.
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
            // Keeps the colours drawn so far, so this camera's objects go on top of an earlier
            // camera's picture.
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::Clear::Nothing:
            break;
        }
        // Read from right to left: world to camera space, then to clip space.
        const Mat4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
        drawMeshes(items, *camera, viewProj);
        drawEffects(items, *camera, viewProj);
    }

    // The UI spans the window, not the last camera's rectangle.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, width, height);
    drawUi(world, width, height);
    gl.BindVertexArray(0);
    // Looking for dead meshes each frame is not worth it, so their buffers may linger for up to
    // 300 frames.
    if (frame_ % 300 == 0)
        prune();
    // Time spent on the CPU, including the issuing of GL calls; nothing here waits for the GPU to
    // finish.
    counts_.seconds = since(start);
}

// Fills a rectangle, given in window pixels, with the sky. A null camera means the default night
// colour.
void GlRenderer::drawSky(const Camera* camera, float x, float y, float w, float h, double time) {
    const GlApi& gl = glApi();
    const Color bg = camera != nullptr ? camera->backgroundColor : Camera::kNightSky;
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_FALSE);
    gl.UseProgram(sky_.id);
    gl.Uniform2f(sky_.origin, x, y);
    gl.Uniform2f(sky_.size, w, h);
    // The tighter side decides: half the reference width at full reference height gives 0.5. The
    // floor of 0.05 keeps the scale away from zero in a tiny view.
    gl.Uniform1f(sky_.scale, std::max(0.05f, std::min(w / UiLayout::kReferenceWidth,
                                                      h / UiLayout::kReferenceHeight)));
    // The caller wraps the time at an hour, so a float still resolves it to about a quarter of a
    // millisecond.
    gl.Uniform1f(sky_.time, static_cast<float>(time));
    // The gradient comes from the one background colour, brighter above and darker below: a blue
    // of 0.1 gives 0.21 at the top and 0.035 at the bottom.
    const float top[] = {bg.r * 1.6f, bg.g * 1.6f + 0.01f, bg.b * 1.6f + 0.05f};
    const float bottom[] = {bg.r * 0.3f, bg.g * 0.3f, bg.b * 0.35f};
    gl.Uniform3fv(sky_.top, 1, top);
    gl.Uniform3fv(sky_.bottom, 1, bottom);
    gl.BindVertexArray(skyVao_);
    // Three vertices without any buffer; the vertex shader has to place them from the vertex
    // index.
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    counts_.triangles += 1;
    ++counts_.draws;
    gl.DepthMask(GL_TRUE);
}

// Gives the GPU copy of a mesh, refilled only when its version has changed. A change to the mesh
// data that leaves the version as it was is therefore not seen.
GlRenderer::GpuMesh* GlRenderer::upload(const std::shared_ptr<Mesh>& mesh) {
    const GlApi& gl = glApi();
    GpuMesh& g = meshes_[mesh->id()];
    if (g.vao != 0 && g.version == mesh->version())
        return &g;
    // The GL names are made once and reused by later versions of the same mesh.
    if (g.vao == 0) {
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ibo);
    }
    // Does not keep the mesh alive; prune() uses it to find copies whose mesh is gone.
    g.owner = mesh;
    g.version = mesh->version();
    g.dynamic = mesh->dynamic;

    const Mesh& m = *mesh;
    // Floats per vertex: position 3, normal 3, colour 4, uv 2 and edge 3. The offsets given to
    // attribute() below must follow the same order.
    constexpr std::size_t stride = 15;
    std::vector<float> data(m.vertices.size() * stride);
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        float* d = &data[i * stride];
        const Vec3 p = m.vertices[i];
        // The optional arrays may be shorter than the vertices. Missing entries become an upward
        // normal, white, a zero uv and an edge of all ones.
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
    // Works in whole triangles, so leftovers are dropped too: 7 indices give at most 2 triangles.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3)
        if (m.indices[t] < m.vertices.size() && m.indices[t + 1] < m.vertices.size() &&
            m.indices[t + 2] < m.vertices.size())
            indices.insert(indices.end(), {m.indices[t], m.indices[t + 1], m.indices[t + 2]});
    const GLenum usage = m.dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Bound before the index buffer, whose binding is recorded in it.
    gl.BindVertexArray(g.vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                  data.data(), usage);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                  static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                  usage);
    // 15 floats make 60 bytes, with the parts at bytes 0, 12, 24, 40 and 48.
    constexpr auto bytes = static_cast<GLsizei>(stride * sizeof(float));
    attribute(kPosition, 3, GL_FLOAT, bytes, 0);
    attribute(kNormal, 3, GL_FLOAT, bytes, 3 * sizeof(float));
    attribute(kColor, 4, GL_FLOAT, bytes, 6 * sizeof(float));
    attribute(kUv, 2, GL_FLOAT, bytes, 10 * sizeof(float));
    attribute(kEdge, 3, GL_FLOAT, bytes, 12 * sizeof(float));
    // The instance attributes' places are set for each batch (pointInstances).
    for (GLuint slot = kRow0; slot <= kTexTransform; ++slot) {
        gl.EnableVertexAttribArray(slot);
        gl.VertexAttribDivisor(slot, 1);
    }
    gl.BindVertexArray(0);
    // Counts the indices that were kept. It may be 0, in which case drawBatch() draws nothing.
    g.count = static_cast<GLsizei>(indices.size());
    return &g;
}

// The GL texture for a name, uploaded when first used or when the image's version changes. Returns
// 0 when there is no image or too few bytes for its size, and the batch is then drawn untextured.
// An upload binds on the active texture unit.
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
    // Has to follow each upload, since the smaller levels are computed from the new pixels and the
    // minifying filter reads them.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeats the picture for coordinates outside 0 to 1.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t.id;
}

// Draws one camera's meshes, first the opaque batches with depth writes, then the blended ones
// without.
void GlRenderer::drawMeshes(const SceneItems& items, const Camera& camera, const Mat4& viewProj) {
    if (items.opaque.empty() && items.blended.empty())
        return;
    const GlApi& gl = glApi();
    const Vec3 eye = camera.transform().position();
    const SteadyClock::time_point start = SteadyClock::now();
    // Yields one array of instances and the batches that point into it, with the opaque ones in
    // front up to opaqueBatches.
    batchMeshes(items, eye, camera.transform().forward(), batches_);
    counts_.pictureSeconds += since(start);
    // One upload serves all batches of this camera; each draw then points at its own stretch.
    instanceVbo_.write(GL_ARRAY_BUFFER, batches_.instances.data(),
                       batches_.instances.size() * sizeof(MeshInstance));
    counts_.meshes += batches_.instances.size();

    gl.UseProgram(mesh_.id);
    gl.UniformMatrix4fv(mesh_.viewProj, 1, GL_FALSE, viewProj.m.data());
    const float eyeV[] = {eye.x, eye.y, eye.z};
    gl.Uniform3fv(mesh_.eye, 1, eyeV);
    gl.Uniform3fv(mesh_.ambientTop, 1, kAmbientTop);
    gl.Uniform3fv(mesh_.ambientBottom, 1, kAmbientBottom);
    // The uniform arrays hold four lights, so further ones in the list are ignored.
    const int count = static_cast<int>(std::min<std::size_t>(lights_.size(), 4));
    float vec[16] = {}, col[16] = {};
    for (int i = 0; i < count; ++i) {
        const LightItem& l = lights_[static_cast<std::size_t>(i)];
        const Vec3 v = l.directional ? l.direction : l.position;
        const auto k = static_cast<std::size_t>(i) * 4;
        vec[k] = v.x;
        vec[k + 1] = v.y;
        vec[k + 2] = v.z;
        // The fourth component tells the kinds apart: 0 marks a direction, 1 a position.
        vec[k + 3] = l.directional ? 0.0f : 1.0f;
        col[k] = l.color.r;
        col[k + 1] = l.color.g;
        col[k + 2] = l.color.b;
        // Keeps the range above zero, whatever the light says.
        col[k + 3] = std::max(l.range, 1e-3f);
    }
    gl.Uniform1i(mesh_.lightCount, count);
    gl.Uniform4fv(mesh_.lightVec, 4, vec);
    gl.Uniform4fv(mesh_.lightColor, 4, col);
    // Mesh textures live on unit 1, which leaves unit 0 to the UI atlas.
    gl.Uniform1i(mesh_.texture, 1);
    // Thin lines vanish on a small window; keep them about as wide on every screen.
    gl.Uniform1f(mesh_.edgeScale,
                 std::max(1.0f, static_cast<float>(world_->input().screenHeight) / 960.0f));

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CW); // clockwise seen from outside, as the meshes are made
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    const std::vector<MeshBatch>& batches = batches_.batches;
    for (std::size_t i = 0; i < batches_.opaqueBatches; ++i)
        drawBatch(batches[i]);

    // Nothing blended to draw, and the state is already as the next pass expects it.
    if (batches_.opaqueBatches == batches.size())
        return;
    // Blended surfaces are still hidden by solid ones, but do not write depth, so they cannot cut
    // out others drawn after them.
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_BLEND);
    for (std::size_t i = batches_.opaqueBatches; i < batches.size(); ++i) {
        if (batches[i].blend == BlendMode::Additive)
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawBatch(batches[i]);
    }
    // Left off, this would stop the next camera's depth clear from working.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

// One mesh and one material, taken from the batch's renderer, serve all its instances; what
// differs between them is in the instance records.
void GlRenderer::drawBatch(const MeshBatch& batch) {
    const GlApi& gl = glApi();
    GpuMesh* g = upload(batch.renderer->mesh);
    if (g == nullptr || g->count == 0)
        return;
    const Material& m = batch.renderer->material;
    const GLuint tex = m.texture.empty() ? 0 : texture(*world_, m.texture);
    gl.Uniform1i(mesh_.textured, tex != 0 ? 1 : 0);
    if (tex != 0) {
        gl.ActiveTexture(GL_TEXTURE1);
        gl.BindTexture(GL_TEXTURE_2D, tex);
        // Back to unit 0, so that the next upload in texture() does not disturb the mesh unit.
        gl.ActiveTexture(GL_TEXTURE0);
    }
    gl.BindVertexArray(g->vao);
    // upload() may have left the mesh's vertex buffer bound, and the instance pointers take
    // whatever buffer is bound when they are set.
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_.id);
    pointInstances(batch.first);
    gl.DrawElementsInstanced(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr,
                             static_cast<GLsizei>(batch.count));
    // 36 indices in 10 instances count as 12 * 10 = 120 triangles.
    counts_.triangles += static_cast<std::size_t>(g->count / 3) * batch.count;
    ++counts_.draws;
}

void GlRenderer::drawEffects(const SceneItems& items, const Camera& camera, const Mat4& viewProj) {
    if (items.particles.empty() && items.lines.empty())
        return;
    const SteadyClock::time_point start = SteadyClock::now();
    // Built again for each camera, as the camera is one of its inputs.
    buildRibbons(items, camera, ribbons_);
    counts_.pictureSeconds += since(start);
    const std::vector<ParticleInstance>& particles = items.particleRecords;
    if (particles.empty() && ribbons_.empty())
        return;
    const GlApi& gl = glApi();
    // Solid things drawn before still hide the effects, but effects do not hide each other.
    // Culling is off so that both sides show.
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_ONE, GL_ONE); // added light: the order of the dots does not matter
    if (!particles.empty()) {
        const std::size_t bytes = particles.size() * sizeof(ParticleInstance);
        particleVbo_.write(GL_ARRAY_BUFFER, particles.data(), bytes);
        counts_.particles += particles.size();
        counts_.particleBytes += bytes;
        const Quat r = camera.transform().rotation();
        // The camera's own axes in world space, with which the shader can turn each square towards
        // the viewer.
        const Vec3 right = r * Vec3::right(), up = r * Vec3::up();
        const float rightV[] = {right.x, right.y, right.z}, upV[] = {up.x, up.y, up.z};
        gl.UseProgram(particle_.id);
        gl.UniformMatrix4fv(particle_.viewProj, 1, GL_FALSE, viewProj.m.data());
        gl.Uniform3fv(particle_.right, 1, rightV);
        gl.Uniform3fv(particle_.up, 1, upV);
        gl.BindVertexArray(quadVao_);
        // One small square drawn once per particle record; the 6 is the length of kQuadIndices.
        gl.DrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, nullptr,
                                 static_cast<GLsizei>(particles.size()));
        counts_.triangles += particles.size() * 2;
        ++counts_.draws;
    }
    if (!ribbons_.empty()) {
        // Ribbons are plain triangles with three vertices each and no indices, so they go out in a
        // single draw.
        ribbonVbo_.write(GL_ARRAY_BUFFER, ribbons_.data(), ribbons_.size() * sizeof(EffectVertex));
        gl.UseProgram(ribbon_.id);
        gl.UniformMatrix4fv(ribbon_.viewProj, 1, GL_FALSE, viewProj.m.data());
        gl.BindVertexArray(ribbonVao_);
        gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbons_.size()));
        counts_.triangles += ribbons_.size() / 3;
        ++counts_.draws;
    }
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
}

// Paints the UI into one list of triangles and draws it in a single call. There is no depth test,
// so what comes later in the list lies on top.
void GlRenderer::drawUi(World& world, int width, int height) {
    const SteadyClock::time_point start = SteadyClock::now();
    painter_.paint(world, width, height, uiVertices_);
    counts_.pictureSeconds += since(start);
    if (uiVertices_.empty())
        return;
    const GlApi& gl = glApi();
    gl.UseProgram(ui_.id);
    const Mat4 projection = uiProjection(width, height);
    gl.UniformMatrix4fv(ui_.projection, 1, GL_FALSE, projection.m.data());
    gl.Uniform1i(ui_.atlas, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    // Bound anew each frame, because texture uploads during the mesh pass also bind on unit 0.
    gl.BindTexture(GL_TEXTURE_2D, atlas_);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(uiVao_);
    uiVbo_.write(GL_ARRAY_BUFFER, uiVertices_.data(), uiVertices_.size() * sizeof(UiVertex));
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size()));
    counts_.triangles += uiVertices_.size() / 3;
    ++counts_.draws;
    gl.Disable(GL_BLEND);
}

// Frees the buffers of meshes that no longer exist. The GL objects go first, as erasing the entry
// loses their names.
void GlRenderer::prune() {
    const GlApi& gl = glApi();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            gl.DeleteBuffers(1, &it->second.vbo);
            gl.DeleteBuffers(1, &it->second.ibo);
            gl.DeleteVertexArrays(1, &it->second.vao);
            // erase() gives the next entry, so the loop steps forward by itself only when it keeps
            // one.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// The picture as RGBA bytes, top row first. Width and height must not be negative, as they are
// converted to unsigned sizes. Before init() has succeeded the result is all zeros. Call it before
// the window's buffers are swapped, since the back buffer's contents are not kept reliably after
// that.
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
    // Swaps rows from the outside in: with a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places, while row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rows.begin() + static_cast<std::ptrdiff_t>(y * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                         rows.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * stride));
    for (std::size_t i = 3; i < rows.size(); i += 4)
        rows[i] = 255; // the window is opaque whatever alpha the blending left
    return rows;
}

// Without a renderer, as in a run with no window, this does nothing.
void RenderSystem::render(World& world) {
    if (renderer_ != nullptr)
        renderer_->render(world, world.input().screenWidth, world.input().screenHeight);
}

} // namespace eng
