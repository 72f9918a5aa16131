/*
 * Turns the music into moving bars, lines, lights and a ring of cubes. AudioVisual chooses the
 * source to listen to, and each update reads its spectrum, folds it into bands and publishes the
 * results in RunState, where the other components pick them up. AudioLineRenderer also needs the
 * scaleVar that ParamCube leaves behind, and AudioRingMesh draws the cubes that
 * AudioVisualInstantiate has made.
 */
#include "audio/audio_visual.hpp"

#include <algorithm>
#include <string>

#include "audio/archive_music.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "run/run_state.hpp"

namespace {

// A band index from the scene, kept within the eight bands with one warning.
int checkedBand(int band, const eng::Component& owner) {
    if (band >= 0 && band < AudioVisual::kBands)
        return band;
    // The nearest existing band: -1 becomes 0, and 9 becomes 7.
    const int kept = std::clamp(band, 0, AudioVisual::kBands - 1);
    eng::log::warning(owner.typeName() + " on " + owner.gameObject().name() + ": band " +
                      std::to_string(band) + " does not exist; it follows band " +
                      std::to_string(kept) + ".");
    return kept;
}

// The music that moves the bars: the level's music source, or in a scene without one (the
// menu) the source the visualiser listens to.
bool musicPlays(eng::World& world) {
    const RunState& run = runState(world);
    // A level source decides alone: when it is stopped the answer is no, whatever the other source
    // does.
    if (const eng::AudioSource* bgm = run.BGM.get())
        return bgm->isPlaying();
    const eng::AudioSource* heard = run.audioSource.get();
    return heard != nullptr && heard->isPlaying();
}

} // namespace

// ---- AudioVisual

void AudioVisual::start() {
    eng::GameObject* controller = aController.get();
    // A menu's copy of the persistent music object goes as the scene starts; the one that
    // stays is the one that plays.
    if (controller == nullptr || controller->destroyPending())
        if (ArchiveMusic* music = world().findObjectOfType<ArchiveMusic>())
            controller = &music->gameObject();
    // A reference to the slot in RunState, so the assignment below is what publishes the source to
    // the other components.
    eng::Ref<eng::AudioSource>& audioSource = runState(world()).audioSource;
    audioSource = controller ? controller->getComponent<eng::AudioSource>() : nullptr;
    if (!audioSource)
        eng::log::warning("AudioVisual: no audio source to listen to; the visualiser rests.");
}

void AudioVisual::update() {
    GetSpectrumAudioSource();
    MakeFrequencyBands();
    BandBuffer();
    CreateAudioBands();
}

// Without a source the bins are zeroed, so the bands drop to 0 and the buffers sink instead of
// freezing at their last values.
void AudioVisual::GetSpectrumAudioSource() {
    RunState& run = runState(world());
    if (const eng::AudioSource* source = run.audioSource.get())
        source->getSpectrumData(run.samples, 0);
    else
        run.samples.fill(0.0f);
}

void AudioVisual::MakeFrequencyBands() {
    const std::array<float, kSamples>& samples = runState(world()).samples;
    int count = 0;
    for (int b = 0; b < kBands; ++b) {
        // The eight sizes add up to 510, so the last two of the 512 bins belong to no band. Each
        // bin is weighted by its position plus one, which lifts the higher bins. With every bin at
        // 0.01, band 0 gives 0.01 * (1 + 2) / 2 * 10 = 0.15, and band 1 gives 0.01 * (3 + 4 + 5 +
        // 6) / 6 * 10 = 0.3.
        const int size = 2 << b; // 2, 4, 8 ... 256
        float sum = 0.0f;
        for (int j = 0; j < size; ++j, ++count)
            sum += samples[static_cast<std::size_t>(count)] * static_cast<float>(count + 1);
        // Over the running count, not the band's own size, as the bands have always been.
        freqBand[static_cast<std::size_t>(b)] = sum / static_cast<float>(count) * 10.0f;
    }
}

// The buffer jumps up with its band at once but falls in growing steps: 0.005, then 0.006, then
// 0.0072. The steps count updates, not seconds, so the fall is quicker at a higher frame rate. A
// step that lands below the band is undone by the first test of the next update.
void AudioVisual::BandBuffer() {
    for (std::size_t b = 0; b < kBands; ++b) {
        if (freqBand[b] > bandBuffer[b]) {
            bandBuffer[b] = freqBand[b];
            bufferDecrease[b] = 0.005f;
        }
        if (freqBand[b] < bandBuffer[b]) {
            bandBuffer[b] -= bufferDecrease[b];
            bufferDecrease[b] *= 1.2f;
        }
    }
}

void AudioVisual::CreateAudioBands() {
    RunState& run = runState(world());
    for (std::size_t b = 0; b < kBands; ++b) {
        // Raised before the division, so a band's published value does not exceed 1. The peak is
        // not lowered again: after a peak of 4, a band at 1 shows as 0.25.
        if (freqBand[b] > freqBandHighest[b])
            freqBandHighest[b] = freqBand[b];
        // A band that has never had a positive value shows 0 rather than 0 / 0.
        const float highest = freqBandHighest[b];
        run.audioBand[b] = highest > 0.0f ? freqBand[b] / highest : 0.0f;
        run.audioBandBuffer[b] = highest > 0.0f ? bandBuffer[b] / highest : 0.0f;
    }
}

// ---- ParamCube

void ParamCube::start() {
    band = checkedBand(band, *this);
}

void ParamCube::update() {
    // Returning before any write leaves the bar at its last height while the music is stopped.
    if (!musicPlays(world()))
        return;
    const RunState& run = runState(world());
    // Clamped again because band is public and may have been changed since start.
    const auto b = static_cast<std::size_t>(std::clamp(band, 0, AudioVisual::kBands - 1));
    // With startScale 1, scaleMultiplier 10 and a band at 0.25, the height is 3.5.
    const float smooth = startScale + run.audioBandBuffer[b] * scaleMultiplier;
    eng::Vec3& scale = transform().localScale;
    scale.y = useBuffer ? smooth : startScale + run.audioBand[b] * scaleMultiplier;
    // The smoothed height is stored even when the bar itself shows the raw band, as
    // AudioLineRenderer draws from it.
    scaleVar = smooth;
}

// ---- AudioLineRenderer

void AudioLineRenderer::start() {
    if (!line)
        line = getComponent<eng::LineRenderer>();
    const std::string& name = gameObject().name();
    side_ = name == "LineRendererR"   ? Side::Right
            : name == "LineRendererL" ? Side::Left
                                      : Side::None;
    if (side_ == Side::None)
        eng::log::warning("AudioLineRenderer on " + name +
                          ": the object is neither LineRendererL nor LineRendererR; no line.");
    // Rebuilt with one entry per EQObj, null where there is no bar, so both lists share an index.
    // update walks EQObj and reads cubes_ at the same place, so EQObj must not grow after start.
    cubes_.clear();
    for (const eng::Ref<eng::GameObject>& o : EQObj)
        cubes_.emplace_back(o ? o->getComponent<ParamCube>() : nullptr);
    if (eng::LineRenderer* l = line.get())
        l->setPositionCount(static_cast<int>(EQObj.size()));
}

void AudioLineRenderer::update() {
    const RunState& run = runState(world());
    const eng::AudioSource* heard = run.audioSource.get();
    eng::LineRenderer* l = line.get();
    if (heard == nullptr || !heard->isPlaying() || l == nullptr || side_ == Side::None)
        return;
    for (std::size_t i = 0; i < EQObj.size(); ++i) {
        const ParamCube* cube = cubes_[i].get();
        const eng::GameObject* bar = EQObj[i].get();
        // The point of a missing bar is left where it was; the other points keep their numbers.
        if (cube == nullptr || bar == nullptr)
            continue;
        const float s = cube->scaleVar;
        const float z = bar->transform().localPosition.z;
        const auto b = static_cast<std::size_t>(std::clamp(cube->band, 0, AudioVisual::kBands - 1));
        const bool right = side_ == Side::Right;
        // The right line glows with the smoothed band, the left one with the raw band.
        const float g = right ? run.audioBandBuffer[b] : run.audioBand[b];
        l->setPosition(static_cast<int>(i), {right ? -s : s, 0.0f, z});
        // The line has one material, so the last bar handled in the loop settles its colour for
        // the frame.
        l->material.emissionColor = {g, g, g, 1.0f};
    }
}

// ---- AudioOnLights

void AudioOnLights::start() {
    if (!nlight)
        nlight = getComponent<eng::Light>();
    band = checkedBand(band, *this);
}

// Runs from minIntensity at band 0 to maxIntensity at band 1: with 1 and 3, a band at 0.25 gives
// 1.5. The index is used as start left it, so a band set later must stay within 0 to 7.
void AudioOnLights::update() {
    if (eng::Light* l = nlight.get())
        l->intensity =
            minIntensity + runState(world()).audioBandBuffer[static_cast<std::size_t>(band)] *
                               (maxIntensity - minIntensity);
}

// ---- AudioVisualInstantiate

void AudioVisualInstantiate::start() {
    // Here sampleRate is a number of cubes; it may not pass the size of sampleCube or of the
    // spectrum.
    count_ = std::clamp(sampleRate, 0, AudioVisual::kSamples);
    if (count_ != sampleRate)
        eng::log::warning("AudioVisualInstantiate: " + std::to_string(sampleRate) +
                          " cubes asked for, the ring holds " + std::to_string(count_) + ".");
    if (!sampleCubePrefab) {
        eng::log::warning("AudioVisualInstantiate: no cube template; no ring.");
        // A count of 0 keeps update idle and tells AudioRingMesh that there is nothing to build.
        count_ = 0;
        return;
    }
    eng::Transform& self = transform();
    // The ring's plane is this object's parent's frame, so the ring can be tilted as a whole.
    const eng::Quat frame =
        self.parent() != nullptr ? self.parent()->rotation() : eng::Quat::identity();
    for (int i = 0; i < count_; ++i) {
        eng::GameObject& cube =
            world().instantiate(sampleCubePrefab, self.position(), eng::Quat::identity(), &self);
        cube.setName("SampleCube" + std::to_string(i));
        // Turning this object carries the cubes already placed, its children, round with it, while
        // each new cube is put at the same spot ahead. Neighbours in the list thus stand 312.5
        // degrees apart, and the angles repeat after 144 steps, which make 125 whole turns.
        self.localRotation = eng::Quat::euler(0.0f, static_cast<float>(i) * 312.5f, 0.0f);
        cube.transform().setPosition(self.position() + frame * (eng::Vec3::forward() * radius));
        sampleCube[static_cast<std::size_t>(i)] = cube;
    }
}

void AudioVisualInstantiate::update() {
    const std::array<float, AudioVisual::kSamples>& samples = runState(world()).samples;
    // Slot i shows bin i: a sample of 0.5 with maxScale 10 gives a height of 5, and silence
    // flattens the cube.
    for (int i = 0; i < count_; ++i)
        if (eng::GameObject* cube = sampleCube[static_cast<std::size_t>(i)].get())
            cube->transform().localScale = {
                cubeScale, samples[static_cast<std::size_t>(i)] * maxScale, cubeScale};
}

// ---- AudioRingMesh

void AudioRingMesh::start() {
    // Tries to build at once; if the ring has not started yet, lateUpdate tries again each frame.
    lateUpdate();
}

void AudioRingMesh::build() {
    const AudioVisualInstantiate* r = ring.get();
    // Leaving before mesh_ is set is what lets the next lateUpdate try again.
    if (r == nullptr || !cube || r->cubeCount() == 0)
        return;
    built_ = r->cubeCount();
    mesh_ = std::make_shared<eng::Mesh>();
    const std::size_t corners = cube->vertices.size();
    mesh_->vertices.resize(corners * static_cast<std::size_t>(built_));
    mesh_->normals.resize(mesh_->vertices.size());
    mesh_->indices.resize(cube->indices.size() * static_cast<std::size_t>(built_));
    if (!cube->colors.empty())
        mesh_->colors.resize(mesh_->vertices.size());
    for (int i = 0; i < built_; ++i) {
        const std::size_t at = corners * static_cast<std::size_t>(i);
        const eng::GameObject* o = r->sampleCube[static_cast<std::size_t>(i)].get();
        const eng::Quat turn = o != nullptr ? o->transform().localRotation : eng::Quat::identity();
        for (std::size_t k = 0; k < corners; ++k) {
            // Normals are turned but not scaled, since stretching a box along its own axes leaves
            // its faces pointing the same way. They are written only here, so a cube turned later
            // would keep its old shading.
            mesh_->normals[at + k] = turn * cube->normals[k];
            if (!cube->colors.empty())
                mesh_->colors[at + k] = cube->colors[k];
        }
        // Each copy's indices are shifted to its own block of corners: with 24 corners per cube,
        // index 5 of cube 2 becomes 48 + 5 = 53.
        for (std::size_t k = 0; k < cube->indices.size(); ++k)
            mesh_->indices[cube->indices.size() * static_cast<std::size_t>(i) + k] =
                static_cast<std::uint32_t>(at + cube->indices[k]);
    }
    mesh_->dynamic = true;
    gameObject().addComponent<eng::MeshRenderer>(mesh_, material);
}

void AudioRingMesh::lateUpdate() {
    if (!mesh_)
        build(); // once the ring has made its cubes
    const AudioVisualInstantiate* r = ring.get();
    if (r == nullptr || !mesh_)
        return;
    // The blocks were laid out with this corner count, so cube must keep the same number of
    // vertices after the build.
    const std::size_t corners = cube->vertices.size();
    for (int i = 0; i < built_; ++i) {
        const eng::GameObject* o = r->sampleCube[static_cast<std::size_t>(i)].get();
        if (o == nullptr)
            continue;
        // Local values put the corners in the ring object's own space, where the renderer sits;
        // that object's transform must not be applied here too. Each corner is scaled, then
        // turned, then moved.
        const eng::Transform& t = o->transform();
        const std::size_t at = corners * static_cast<std::size_t>(i);
        for (std::size_t k = 0; k < corners; ++k)
            mesh_->vertices[at + k] =
                t.localPosition +
                t.localRotation * eng::Vec3::scale(t.localScale, cube->vertices[k]);
    }
    // The heights have changed, so the old bounds no longer fit; this has to follow the vertex
    // writes.
    mesh_->recalculateBounds();
    mesh_->markChanged();
}

// ---- AudioScreenPosition

void AudioScreenPosition::start() {
    if (!mCamera)
        mCamera = getComponent<eng::Camera>();
    const eng::Camera* camera = mCamera.get();
    if (camera == nullptr) {
        eng::log::warning("AudioScreenPosition: no camera; the visualiser stays where it is.");
        return;
    }
    const eng::Input& in = world().input();
    const auto w = static_cast<float>(in.screenWidth);
    const auto h = static_cast<float>(in.screenHeight);
    leftAnchor = camera->screenToViewportPoint({-w, h, 0.0f});
    rightAnchor = camera->screenToViewportPoint({w, h, 0.0f});
    // The anchors lie one screen width either side of the left edge; halfway back from each is
    // an edge of the view. Each half keeps its height and depth.
    auto place = [&](eng::GameObject* half, float anchorX, float inward) {
        if (half == nullptr)
            return;
        eng::Transform& t = half->transform();
        const eng::Vec3 at = t.position();
        // Depth is measured along the view direction, not as a straight distance, because in a
        // perspective view the edge lies further out the deeper the half stands.
        const float depth =
            eng::Vec3::dot(at - camera->transform().position(), camera->transform().forward());
        // Maps the anchors to the view's edges: -1 becomes 0, the left edge, and 1 stays 1, the
        // right edge.
        const eng::Vec3 edge = camera->viewportToWorldPoint({(anchorX + 1.0f) * 0.5f, 0.5f, depth});
        t.setPosition({edge.x + inward, at.y, at.z});
    };
    place(aVLeft.get(), leftAnchor.x, margin);
    // The margin is negated on this side so that a positive value moves both halves inward.
    place(aVRight.get(), rightAnchor.x, -margin);
}
