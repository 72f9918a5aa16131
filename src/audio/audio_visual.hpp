#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/template.hpp"
#include "platform/render/material.hpp"
#include "run/run_state.hpp"

namespace eng {
class AudioSource;
class Camera;
class GameObject;
class Light;
class LineRenderer;
class Mesh;
class Transform;
} // namespace eng

// The spectrum analysis behind the visualiser: once per frame a 512-bin spectrum of the music
// is folded into 8 bands of doubling width, smoothed on the way down, and published in the
// world's RunState (audioSource, samples, audioBand, audioBandBuffer), each band over its
// highest value so far. Fixed arrays: nothing is allocated per frame.
class AudioVisual : public eng::Component {
public:
    static constexpr int kSamples = RunState::kSamples;
    static constexpr int kBands = RunState::kBands;

    eng::Ref<eng::GameObject> aController;
    std::array<float, kBands> freqBand{};
    std::array<float, kBands> bandBuffer{};
    std::array<float, kBands> bufferDecrease{};
    std::array<float, kBands> freqBandHighest{};

    void start() override;
    void update() override;

    // The frame's steps, in their order.
    void GetSpectrumAudioSource();
    void MakeFrequencyBands();
    void BandBuffer();
    void CreateAudioBands();
};

// A bar that follows one band: its height (y scale) is startScale plus the band times
// scaleMultiplier, while music plays.
class ParamCube : public eng::Component {
public:
    int band = 0;
    float startScale = 1.0f;
    float scaleMultiplier = 10.0f;
    bool useBuffer = true;
    float scaleVar = 0.0f;

    void start() override;
    void update() override;
};

// A line through the tops of the bars, mirrored by its object's name ("LineRendererL" or
// "LineRendererR"), its glow the grey of a band.
class AudioLineRenderer : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> EQObj;
    eng::Ref<eng::LineRenderer> line;

    void start() override;
    void update() override;

private:
    enum class Side { None, Left, Right };
    Side side_ = Side::None;
    std::vector<eng::Ref<ParamCube>> cubes_; // EQObj's bars, found once
};

// A light whose intensity follows one smoothed band.
class AudioOnLights : public eng::Component {
public:
    int band = 0;
    float maxIntensity = 1.0f;
    float minIntensity = 0.0f;
    eng::Ref<eng::Light> nlight;

    void start() override;
    void update() override;
};

// A ring of thin cubes, one per spectrum bin, each as tall as its bin.
class AudioVisualInstantiate : public eng::Component {
public:
    int sampleRate = AudioVisual::kSamples;
    eng::Template sampleCubePrefab;
    std::array<eng::Ref<eng::GameObject>, AudioVisual::kSamples> sampleCube{};
    float screenxMin = -22.0f;
    float screenxMax = 22.0f;
    float maxScale = 10.0f;
    float cubeScale = 10.0f;
    float radius = 10.0f;

    void start() override;
    void update() override;

    // How many cubes the ring holds.
    int cubeCount() const { return count_; }

private:
    int count_ = 0;
};

// Draws every cube of a ring as one mesh on its own object (the ring's), so 512 cubes cost
// one draw: the cubes stay scene objects with their scales, and their template needs no
// renderer. The mesh is rewritten in place each frame.
class AudioRingMesh : public eng::Component {
public:
    eng::Ref<AudioVisualInstantiate> ring;
    // One cube at scale 1, in the cube's own frame.
    std::shared_ptr<eng::Mesh> cube;
    eng::Material material;

    void start() override;
    void lateUpdate() override;

private:
    void build();
    std::shared_ptr<eng::Mesh> mesh_;
    int built_ = 0; // cubes in the mesh
};

// Puts the visualiser's two halves at the left and right edges of its camera's view, once.
class AudioScreenPosition : public eng::Component {
public:
    eng::Ref<eng::Camera> mCamera;
    eng::Ref<eng::GameObject> aVLeft;
    eng::Ref<eng::GameObject> aVRight;
    eng::Vec3 leftAnchor;
    eng::Vec3 rightAnchor;
    // How far in from each edge the halves stand, in world units.
    float margin = 0.0f;

    void start() override;
};
