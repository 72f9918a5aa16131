#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/backend/gl/gl_api.hpp"
#include "platform/core/system.hpp"
#include "platform/render/font.hpp"
#include "platform/render/scene_draw.hpp"
#include "platform/render/ui_draw.hpp"

namespace eng {

class Camera;
class Mesh;
class World;

// Draws a world with OpenGL ES 3.0 / WebGL 2 (or desktop GL 3.3 core, same shaders with
// another version line): every active camera in depth order into its viewport - the sky,
// flat-shaded meshes with glowing creases, then additive particles and lines - and the
// interface on top. Meshes of one kind and texture are one instanced draw, all particles
// another; the per-frame data goes into buffers kept from frame to frame. A context must be
// current for every call, destruction included.
class GlRenderer {
public:
    struct Settings {
        bool desktopGl = false; // a desktop core context: "#version 330 core" shaders
        std::string fontPath = defaultFontPath();
    };

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shaders and the glyph atlas; false (with a warning) when the GL cannot.
    // The entry points must be loaded (glApi().load) first.
    bool init(const Settings& settings);
    // A frame into the default framebuffer of the given size in pixels.
    void render(World& world, int width, int height);
    // The framebuffer as RGBA rows from the top, after render().
    std::vector<std::uint8_t> readPixels(int width, int height) const;

    // What the last frame drew, for measurements.
    struct FrameCounts {
        std::size_t triangles = 0;
        std::size_t draws = 0;
        std::size_t meshes = 0, particles = 0;
        std::size_t particleBytes = 0; // the particles' data sent to the GPU
        double seconds = 0;            // the whole of render()
        // Of which the CPU's side of the picture: the scene gathered, the meshes batched,
        // the particles' records, the ribbons and the interface painted. The rest is GL calls.
        double pictureSeconds = 0;
    };
    const FrameCounts& lastFrame() const { return counts_; }
    std::size_t lastTriangleCount() const { return counts_.triangles; }

private:
    // Uniform locations, looked up once when the programs are linked.
    struct SkyProgram {
        GLuint id = 0;
        GLint origin = -1, size = -1, scale = -1, time = -1, top = -1, bottom = -1;
    };
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProj = -1, eye = -1, ambientTop = -1, ambientBottom = -1, lightCount = -1,
              lightVec = -1, lightColor = -1, texture = -1, textured = -1, edgeScale = -1;
    };
    struct EffectProgram {
        GLuint id = 0;
        GLint viewProj = -1, right = -1, up = -1;
    };
    struct UiProgram {
        GLuint id = 0;
        GLint projection = -1, atlas = -1;
    };
    // A buffer written every frame: grown by doubling when short, otherwise overwritten in
    // place.
    struct StreamBuffer {
        GLuint id = 0;
        std::size_t capacity = 0;
        void write(GLenum target, const void* data, std::size_t bytes);
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        std::uint64_t version = 0;
        std::weak_ptr<Mesh> owner;
        bool dynamic = false;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
    };

    GLuint compile(const char* vertex, const char* fragment, const char* const* attributes);
    void drawSky(const Camera* camera, float x, float y, float w, float h, double time);
    void drawMeshes(const SceneItems& items, const Camera& camera, const Mat4& viewProj);
    void drawBatch(const MeshBatch& batch);
    void drawEffects(const SceneItems& items, const Camera& camera, const Mat4& viewProj);
    void drawUi(World& world, int width, int height);
    GpuMesh* upload(const std::shared_ptr<Mesh>& mesh);
    GLuint texture(World& world, const std::string& name);
    void prune();

    bool ready_ = false;
    Settings settings_;
    std::unique_ptr<Font> font_;
    UiPainter painter_{nullptr}; // kept, with its working storage, from frame to frame
    SkyProgram sky_;
    MeshProgram mesh_;
    EffectProgram particle_, ribbon_;
    UiProgram ui_;
    GLuint skyVao_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0; // a particle's corners
    GLuint ribbonVao_ = 0, uiVao_ = 0;
    StreamBuffer instanceVbo_, particleVbo_, ribbonVbo_, uiVbo_;
    GLuint atlas_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::string, GpuTexture> textures_;
    // Kept from frame to frame, so a steady frame allocates nothing.
    SceneItems items_;
    MeshBatches batches_;
    std::vector<EffectVertex> ribbons_;
    std::vector<UiVertex> uiVertices_;
    std::vector<LightItem> lights_;
    FrameCounts counts_;
    std::uint64_t frame_ = 0;
    World* world_ = nullptr;
};

// Puts a renderer at the render point of World::step, sized by the world's Input screen.
class RenderSystem : public System {
public:
    void attach(GlRenderer* renderer) { renderer_ = renderer; }
    void render(World& world) override;

private:
    GlRenderer* renderer_ = nullptr;
};

} // namespace eng
