// The spectrum visualiser: bands folded from the spectrum, smoothed on the way down, normalised
// to each band's peak so far, and the bars, lines, light and ring of cubes that follow them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "audio/audio_controller.hpp"
#include "audio/audio_visual.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/mesh_shapes.hpp"
#include "run/run_state.hpp"
#include "support/scene_fixture.hpp"

namespace {

// A sine filling `seconds`, loud enough to register.
eng::ClipRef sine(double hz, double seconds = 4.0) {
    // One channel means one pcm value per sample, so pcm holds exactly samples entries: 4 s at
    // 48000 Hz is 192000. The rate also fixes the spectrum's top at 24 kHz, on which the bin
    // numbers in the tests depend.
    auto c = std::make_shared<eng::AudioClip>();
    c->name = "Sine";
    c->frequency = 48000;
    c->channels = 1;
    c->samples = static_cast<long long>(seconds * c->frequency);
    c->pcm.resize(static_cast<std::size_t>(c->samples));
    for (long long i = 0; i < c->samples; ++i)
        c->pcm[static_cast<std::size_t>(i)] =
            0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / c->frequency));
    return c;
}

class Visualiser : public SceneFixture {
protected:
    // The source starts with no clip and not playing, so the visualiser sees silence until a test
    // sets a clip and calls play(). Tests of a single stage instead fill runState(world).samples
    // or freqBand by hand and call that stage without stepping a frame.
    Visualiser() {
        eng::GameObject& speaker = makeObject("ArchiveMusic");
        source = &speaker.addComponent<eng::AudioSource>();
        eng::GameObject& o = makeObject("AudioVisualiser");
        visual = &o.addComponent<AudioVisual>();
        visual->aController = speaker;
    }

    eng::AudioSource* source = nullptr;
    AudioVisual* visual = nullptr;
};

TEST_F(Visualiser, BandsFoldDoublingRunsOfBinsWeightedByTheirIndex) {
    // With every bin at 1 only the index weights are left in the sums, so the expected values can
    // be worked out by hand.
    runState(world).samples.fill(1.0f);
    visual->MakeFrequencyBands();
    // Band b sums (k + 1) over its 2 << b bins and divides by the running count c.
    int c = 0;
    // The count c runs on from band to band, so a band is divided by all bins so far, not by its
    // own. Band 0 has bins 0 and 1: (1 + 2) / 2 * 10 = 15. Band 1 has bins 2 to 5: (3 + 4 + 5 + 6)
    // / 6 * 10 = 30.
    for (int b = 0; b < AudioVisual::kBands; ++b) {
        double sum = 0.0;
        for (int j = 0; j < (2 << b); ++j, ++c)
            sum += c + 1;
        EXPECT_FLOAT_EQ(visual->freqBand[static_cast<std::size_t>(b)],
                        static_cast<float>(sum / c * 10.0))
            << "band " << b;
    }
    // The eight bands take 2 + 4 + ... + 256 = 510 of the 512 bins, which leaves out bins 510 and
    // 511.
    EXPECT_EQ(c, 510);
    EXPECT_FLOAT_EQ(visual->freqBand[0], 15.0f);

    runState(world).samples.fill(0.0f);
    runState(world).samples[510] = runState(world).samples[511] = 1.0f;
    visual->MakeFrequencyBands();
    for (float band : visual->freqBand)
        EXPECT_EQ(band, 0.0f) << "the last two bins belong to no band";
}

TEST_F(Visualiser, APeakArrivesAtOnceAndFallsFasterEachFrame) {
    // A first value of 0.2 gives the buffer something to rise from, so the jump to 1 is tested
    // from a band already in use.
    visual->freqBand[2] = 0.2f;
    visual->BandBuffer();
    visual->freqBand[2] = 1.0f;
    visual->BandBuffer();
    EXPECT_FLOAT_EQ(visual->bandBuffer[2], 1.0f) << "the way up is not smoothed";
    visual->freqBand[2] = 0.0f;
    float expected = 1.0f;
    // The fall starts at 0.005 and grows by a fifth with each call: 0.005 * 1.2 = 0.006, then
    // 0.0072, then 0.00864. After four calls the buffer stands at 1 - 0.02684 = 0.97316. The step
    // is counted per call, not per second.
    for (float step : {0.005f, 0.006f, 0.0072f, 0.00864f}) {
        visual->BandBuffer();
        expected -= step;
        EXPECT_NEAR(visual->bandBuffer[2], expected, 1e-6f);
    }
}

TEST_F(Visualiser, BandsAreOverTheirHighestValueWhichNeverFalls) {
    // BandBuffer must come before CreateAudioBands, which divides both the raw band and the
    // buffered one by the band's highest value.
    visual->freqBand = {0, 2, 4, 0, 0, 0, 0, 0};
    visual->BandBuffer();
    visual->CreateAudioBands();
    EXPECT_FLOAT_EQ(runState(world).audioBand[1], 1.0f);
    EXPECT_EQ(runState(world).audioBand[0], 0.0f) << "a band never above 0 shows 0, not 0 / 0";
    EXPECT_EQ(runState(world).audioBandBuffer[0], 0.0f);
    EXPECT_FALSE(std::isnan(runState(world).audioBandBuffer[0]));
    // Band 1 drops from 2 to 1 while its highest stays 2. The raw band gives 1 / 2 = 0.5, while
    // the buffer has only fallen one step, to 1.995, and gives 0.9975.
    visual->freqBand[1] = 1.0f;
    visual->BandBuffer();
    visual->CreateAudioBands();
    EXPECT_FLOAT_EQ(visual->freqBandHighest[1], 2.0f);
    EXPECT_FLOAT_EQ(runState(world).audioBand[1], 0.5f);
    EXPECT_FLOAT_EQ(runState(world).audioBandBuffer[1], (2.0f - 0.005f) / 2.0f);
}

TEST_F(Visualiser, SilenceLeavesEveryBandAtZero) {
    // Whole frames run here with no clip on the source, so the full chain from spectrum to bands
    // has to hold at zero, including the division by a highest value of 0.
    stepFrames(10);
    for (int b = 0; b < AudioVisual::kBands; ++b) {
        EXPECT_EQ(visual->freqBand[static_cast<std::size_t>(b)], 0.0f);
        EXPECT_EQ(runState(world).audioBand[static_cast<std::size_t>(b)], 0.0f);
    }
}

TEST_F(Visualiser, ABarGrowsWithItsBandWhileMusicPlaysAndRestsOtherwise) {
    // 512 bins up to 24 kHz: 1.5 kHz is bin 32, in band 4 (bins 30 to 61).
    source->clip = sine(1500.0);
    eng::GameObject& o = makeObject("Bar");
    auto& bar = o.addComponent<ParamCube>();
    // The bar must watch the band that holds the tone, or its height would tell nothing about the
    // music.
    bar.band = 4;
    bar.startScale = 2.0f;
    bar.scaleMultiplier = 10.0f;
    bar.useBuffer = false;
    stepFrames(3);
    // The height is still the transform's own 1, not startScale, since a bar is left alone until
    // music plays.
    EXPECT_FLOAT_EQ(o.transform().localScale.y, 1.0f) << "no music, no change";

    source->play();
    stepFrames(4);
    EXPECT_GT(visual->freqBand[4], visual->freqBand[2]);
    EXPECT_GT(runState(world).audioBand[4], 0.5f) << "a steady tone stays near its peak";
    // Height is startScale plus the band times scaleMultiplier, so a band at 0.5 would give 2 +
    // 0.5 * 10 = 7. With useBuffer off the transform follows the raw band, while scaleVar still
    // follows the smoothed one.
    EXPECT_NEAR(o.transform().localScale.y, 2.0f + runState(world).audioBand[4] * 10.0f, 1e-4f);
    EXPECT_NEAR(bar.scaleVar, 2.0f + runState(world).audioBandBuffer[4] * 10.0f, 1e-4f);
    EXPECT_EQ(o.transform().localScale.x, 1.0f) << "only the height changes";

    // A stopped source freezes the bar at its last height; it does not sink back to startScale.
    source->stop();
    const float rest = o.transform().localScale.y;
    stepFrames(3);
    EXPECT_EQ(o.transform().localScale.y, rest);
}

TEST_F(Visualiser, LinesMirrorThroughTheBarsAndTakeTheirBandsGrey) {
    source->clip = sine(1500.0);
    source->play();
    // The two passes differ only in the names of their objects, so the name decides the side.
    // LineRendererR gets negative x and the smoothed band as its grey, LineRendererL positive x
    // and the raw band.
    for (const char* name : {"LineRendererL", "LineRendererR"}) {
        eng::GameObject& lineObject = makeObject(name);
        auto& line = lineObject.addComponent<eng::LineRenderer>();
        auto& lines = lineObject.addComponent<AudioLineRenderer>();
        for (int i = 0; i < 2; ++i) {
            eng::GameObject& barObject = makeObject(std::string(name) + std::to_string(i));
            // The bars stand at z = 1 and z = 4. Each line point takes its z from the bar and its
            // x from the bar's scaleVar, so point 1 is expected at z = 4.
            barObject.transform().localPosition.z = 3.0f * i + 1.0f;
            auto& cube = barObject.addComponent<ParamCube>();
            cube.band = 4;
            cube.startScale = 1.0f;
            cube.scaleMultiplier = 5.0f;
            lines.EQObj.emplace_back(barObject);
        }
        stepFrames(3);
        lines.update(); // after the bars have moved this frame
        ASSERT_EQ(line.positionCount(), 2);
        const float s = lines.EQObj[1]->getComponent<ParamCube>()->scaleVar;
        const bool right = std::string(name) == "LineRendererR";
        EXPECT_FLOAT_EQ(line.getPosition(1).x, right ? -s : s) << name;
        EXPECT_FLOAT_EQ(line.getPosition(1).z, 4.0f) << name;
        const float g = right ? runState(world).audioBandBuffer[4] : runState(world).audioBand[4];
        EXPECT_FLOAT_EQ(line.material.emissionColor.r, g) << name;
    }
}

TEST_F(Visualiser, TheLightSpansItsRangeWithTheSmoothedBand) {
    eng::GameObject& o = makeObject("Light");
    auto& light = o.addComponent<eng::Light>();
    auto& pulse = o.addComponent<AudioOnLights>();
    pulse.band = 3;
    pulse.minIntensity = 1.0f;
    pulse.maxIntensity = 3.0f;
    stepFrames(1);
    // In silence the smoothed band is 0, which puts the light at minIntensity.
    EXPECT_FLOAT_EQ(light.intensity, 1.0f);
    // The band is written straight into the shared state and only the light is updated, because a
    // whole frame would let the visualiser work the bands out again. A quarter of the way from 1
    // to 3 is 1 + 0.25 * 2 = 1.5.
    runState(world).audioBandBuffer[3] = 0.25f;
    pulse.update();
    EXPECT_FLOAT_EQ(light.intensity, 1.5f);
}

TEST_F(Visualiser, TheRingHasACubePerBinAndNoMore) {
    struct Case {
        int asked;
        int made;
        bool warned;
    };
    // The spectrum has 512 bins, so a request for 600 is cut to 512 with a warning, while 512 and
    // 16 are made as asked without one.
    for (const Case c : {Case{512, 512, false}, Case{600, 512, true}, Case{16, 16, false}}) {
        // A new capture for each case keeps the warning of the 600 case from counting against the
        // next.
        eng::log::Capture capture;
        eng::GameObject& o = makeObject("Ring");
        o.transform().localPosition = {5.0f, 0.0f, 0.0f};
        auto& ring = o.addComponent<AudioVisualInstantiate>();
        ring.sampleRate = c.asked;
        ring.radius = 10.0f;
        ring.sampleCubePrefab = {
            "Cube", [](eng::World& w) -> eng::GameObject& { return w.createObject("Cube"); }};
        stepFrames(1);
        EXPECT_EQ(ring.cubeCount(), c.made) << c.asked;
        EXPECT_EQ(o.transform().childCount(), static_cast<std::size_t>(c.made)) << c.asked;
        EXPECT_EQ(!capture.warnings().empty(), c.warned) << c.asked;
        eng::GameObject* last = ring.sampleCube[static_cast<std::size_t>(c.made - 1)].get();
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->name(), "SampleCube" + std::to_string(c.made - 1));
        for (int i = 0; i < c.made; ++i) {
            const eng::Vec3 p =
                ring.sampleCube[static_cast<std::size_t>(i)]->transform().position();
            // The cubes lie on a flat circle around the ring object, not around the world's
            // origin, which is why the ring was moved to x = 5.
            EXPECT_NEAR(eng::Vec3::distance(p, {5.0f, 0.0f, 0.0f}), 10.0f, 1e-3f) << i;
            EXPECT_NEAR(p.y, 0.0f, 1e-3f) << i;
        }
        // The ring is destroyed and a frame stepped before the next case builds another object of
        // the same name.
        world.destroy(o);
        stepFrames(1);
    }
}

TEST_F(Visualiser, EachCubeIsAsTallAsItsBin) {
    eng::GameObject& o = makeObject("Ring");
    auto& ring = o.addComponent<AudioVisualInstantiate>();
    ring.sampleCubePrefab = {
        "Cube", [](eng::World& w) -> eng::GameObject& { return w.createObject("Cube"); }};
    ring.maxScale = 4.0f;
    ring.cubeScale = 0.5f;
    source->clip = sine(1500.0);
    source->play();
    stepFrames(3);
    // Bin 32 holds the 1.5 kHz tone, and bins 0 and 300 lie well away from it. Only y follows the
    // spectrum, at the bin's value times maxScale; x and z keep cubeScale.
    for (int i : {0, 32, 300}) {
        const eng::Vec3 s = ring.sampleCube[static_cast<std::size_t>(i)]->transform().localScale;
        EXPECT_FLOAT_EQ(s.y, runState(world).samples[static_cast<std::size_t>(i)] * 4.0f) << i;
        EXPECT_FLOAT_EQ(s.x, 0.5f);
        EXPECT_FLOAT_EQ(s.z, 0.5f);
    }
    // Without this the height checks could pass on a spectrum of zeros.
    EXPECT_GT(runState(world).samples[32], 10.0f * runState(world).samples[300]);
}

TEST_F(Visualiser, TheHalvesGoToTheEdgesOfTheView) {
    eng::GameObject& cameraObject = makeObject("Camera");
    auto& camera = cameraObject.addComponent<eng::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 10.0f;
    cameraObject.transform().localPosition = {0.0f, 0.0f, -10.0f};
    world.input().screenWidth = 1000;
    world.input().screenHeight = 2000;
    eng::GameObject& left = makeObject("Left");
    eng::GameObject& right = makeObject("Right");
    // Both halves start at x = 0 with different y and z, so the checks can tell that only x is
    // moved.
    left.transform().localPosition = {0.0f, 3.0f, 2.0f};
    right.transform().localPosition = {0.0f, -3.0f, 2.0f};
    auto& placing = cameraObject.addComponent<AudioScreenPosition>();
    placing.aVLeft = left;
    placing.aVRight = right;
    stepFrames(1);
    // Ten units up and down at 1:2 is five units left and right.
    EXPECT_NEAR(left.transform().position().x, -5.0f, 1e-4f);
    EXPECT_NEAR(right.transform().position().x, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(left.transform().position().y, 3.0f);
    EXPECT_FLOAT_EQ(right.transform().position().z, 2.0f);
    // The anchors give the same edges as -1 and 1, not in world units, where they are -5 and 5.
    EXPECT_NEAR(placing.leftAnchor.x, -1.0f, 1e-5f);
    EXPECT_NEAR(placing.rightAnchor.x, 1.0f, 1e-5f);
}

TEST_F(Visualiser, ABandOutsideTheEightIsOneWarningAndTheNearestBand) {
    eng::log::Capture capture;
    auto& bar = makeObject("Bar").addComponent<ParamCube>();
    // Bands run from 0 to 7, so 9 becomes 7. The corrected number is stored in the bar, and the
    // second frame shows that the warning is not repeated.
    bar.band = 9;
    stepFrames(2);
    EXPECT_EQ(bar.band, 7);
    EXPECT_EQ(capture.warnings().size(), 1u);
}

} // namespace

namespace {

TEST_F(Visualiser, TheRingIsDrawnAsOneMeshThatFollowsTheCubes) {
    eng::GameObject& o = makeObject("Ring");
    auto& ring = o.addComponent<AudioVisualInstantiate>();
    ring.sampleCubePrefab = {
        "Cube", [](eng::World& w) -> eng::GameObject& { return w.createObject("Cube"); }};
    ring.maxScale = 4.0f;
    auto& drawn = o.addComponent<AudioRingMesh>();
    drawn.ring = ring;
    // A unit cube standing on its base.
    auto cube = std::make_shared<eng::Mesh>(eng::shapes::box({1, 1, 1}));
    // Moving the box up by half its height makes it span y from 0 to 1, so a cube scaled to height
    // s reaches exactly s. Left centred, it would reach only s / 2.
    for (eng::Vec3& v : cube->vertices)
        v.y += 0.5f;
    drawn.cube = cube;
    source->clip = sine(1500.0);
    source->play();
    stepFrames(3);
    auto* renderer = o.getComponent<eng::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const eng::Mesh& mesh = *renderer->mesh;
    // sampleRate keeps its default here, which gives 512 cubes. All of them share one vertex
    // array, so the mesh has 512 times the vertices of a single cube.
    ASSERT_EQ(mesh.vertices.size(), 512 * cube->vertices.size());
    // Cube 32's corners reach as high as its scale.
    float top = 0.0f;
    const std::size_t n = cube->vertices.size();
    // Cube i owns the vertices from i * n up to (i + 1) * n, in the order of sampleCube. Cube 32
    // is the one for the tone's bin, so it is tall enough to show that the mesh follows the
    // scales.
    for (std::size_t k = 0; k < n; ++k)
        top = std::max(top, mesh.vertices[32 * n + k].y);
    EXPECT_NEAR(top, ring.sampleCube[32]->transform().localScale.y, 1e-3f);
    EXPECT_GT(top, 0.1f);
}

} // namespace
