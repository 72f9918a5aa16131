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
// interface on top. A context must be current for every call, destruction included.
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

    // Triangles drawn in the last frame, for measurements.
    std::size_t lastTriangleCount() const { return triangles_; }

private:
    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint at(const char* name);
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
    void drawMesh(const MeshItem& item);
    void drawEffects(const SceneItems& items, const Camera& camera, const Mat4& viewProj);
    void drawUi(World& world, int width, int height);
    GpuMesh* upload(const std::shared_ptr<Mesh>& mesh);
    GLuint texture(World& world, const std::string& name);
    void prune();

    bool ready_ = false;
    Settings settings_;
    std::unique_ptr<Font> font_;
    Program sky_, mesh_, effect_, ui_;
    GLuint skyVao_ = 0;
    GLuint effectVao_ = 0, effectVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0;
    GLuint atlas_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::string, GpuTexture> textures_;
    std::vector<EffectVertex> effectVertices_;
    std::vector<UiVertex> uiVertices_;
    std::vector<LightItem> lights_;
    // Kept from frame to frame, so a steady frame allocates nothing.
    SceneItems items_;
    std::vector<std::pair<float, const MeshItem*>> blendOrder_;
    std::size_t triangles_ = 0;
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
