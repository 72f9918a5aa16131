// The synthesiser's building blocks.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "dsp/buffer.hpp"
#include "dsp/effects.hpp"
#include "dsp/encoder.hpp"
#include "dsp/envelopes.hpp"
#include "dsp/filters.hpp"
#include "dsp/oscillators.hpp"
#include "dsp/sequencer.hpp"

namespace {

using namespace synth;

// Starts at phase 0, so the first sample is 0, and the length is rounded to the nearest frame.
std::vector<float> sine(double hz, double seconds, float amplitude) {
    std::vector<float> out(static_cast<std::size_t>(framesOf(seconds)));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = amplitude * static_cast<float>(
                                 std::sin(2.0 * kPi * hz * static_cast<double>(i) / kSampleRate));
    return out;
}

// Largest absolute value in [from, to). A `to` of 0 stands for the end of the vector.
float peakOf(const std::vector<float>& v, std::size_t from = 0, std::size_t to = 0) {
    float p = 0.0f;
    for (std::size_t i = from; i < (to == 0 ? v.size() : to); ++i)
        p = std::max(p, std::fabs(v[i]));
    return p;
}

TEST(SynthOscillator, RunsAtItsFrequency) {
    // Counts upward zero crossings over one second of samples, which equals the frequency in
    // hertz. One crossing either way is allowed because the second may begin or end right at one.
    for (Wave w : {Wave::Sine, Wave::Saw, Wave::Square, Wave::Triangle}) {
        Oscillator osc(w, 0.25);
        int rising = 0;
        float previous = osc.next(440.0);
        for (int i = 1; i < kSampleRate; ++i) {
            const float v = osc.next(440.0);
            if (previous < 0.0f && v >= 0.0f)
                ++rising;
            previous = v;
        }
        EXPECT_NEAR(rising, 440, 1) << static_cast<int>(w);
    }
}

TEST(SynthOscillator, BandLimitedSawSoftensItsStep) {
    // At 5 kHz a naive saw jumps by 2 at every wrap; the polyBLEP one spreads the step out.
    Oscillator osc(Wave::Saw);
    // 4410 samples at 5000 Hz cover 500 cycles of about 8.8 samples each, so the wrap meets many
    // different positions between samples.
    float previous = osc.next(5000.0), largest = 0.0f, peak = 0.0f;
    for (int i = 0; i < 4410; ++i) {
        const float v = osc.next(5000.0);
        largest = std::max(largest, std::fabs(v - previous));
        peak = std::max(peak, std::fabs(v));
        previous = v;
    }
    EXPECT_LT(largest, 1.5f);
    // The smoothing may overshoot full scale slightly, but not by more than 5 percent.
    EXPECT_LE(peak, 1.05f);
}

TEST(SynthEnvelope, RisesHoldsAndReleasesWithoutSteps) {
    // Attack 0.01 s, decay 0.1 s, sustain level 0.5, release 0.2 s. The second argument of at() is
    // the moment of release, so a note held for 1.0 s is silent from 1.2 s on.
    const Adsr e{0.01, 0.1, 0.5, 0.2};
    EXPECT_EQ(e.at(0.0, 1.0), 0.0);
    EXPECT_NEAR(e.at(0.0099999, 1.0), 1.0, 1e-3);
    EXPECT_NEAR(e.at(0.5, 1.0), 0.5, 1e-9);
    // Just before and just after the release the level must match, or the note would click.
    EXPECT_NEAR(e.at(1.0 - 1e-7, 1.0), e.at(1.0 + 1e-7, 1.0), 1e-5);
    EXPECT_NEAR(e.at(1.2, 1.0), 0.0, 1e-9);
    EXPECT_EQ(e.at(1.3, 1.0), 0.0);
    // Released before the attack finished: falls from where it was.
    EXPECT_LT(e.at(0.006, 0.005), e.at(0.005, 0.005));
    EXPECT_NEAR(decayCurve(0.0, 1.0), 1.0, 1e-12);
    EXPECT_NEAR(decayCurve(0.999999, 1.0), 0.0, 1e-4);
}

TEST(SynthFilter, LowPassKeepsTheBassAndCutsTheTreble) {
    auto through = [](double hz) {
        Svf f;
        f.set(500.0, 0.707);
        std::vector<float> x = sine(hz, 0.5, 1.0f);
        for (float& v : x)
            v = f.lowpass(v);
        // Only the second half is measured, after the filter's response to the sudden start has
        // died away.
        return peakOf(x, x.size() / 2);
    };
    EXPECT_NEAR(through(100.0), 1.0f, 0.1f);
    // A second-order low-pass falls with the square of the frequency: at 20 times the cutoff about
    // 1/400, or 0.0025, is left.
    EXPECT_LT(through(10000.0), 0.01f);
}

TEST(SynthLimiter, NothingPassesTheCeilingAndQuietSignalsAreUntouched) {
    std::vector<std::vector<float>> loud = {sine(220.0, 1.0, 3.0f), sine(330.0, 1.0, 0.2f)};
    loud[1][20000] = 5.0f; // a lone spike on one side
    // Works in place. The last argument says whether the signal loops.
    limit(loud, 0.84f, 0.1, false);
    EXPECT_LE(peakOf(loud[0]), 0.84f + 1e-6f);
    EXPECT_LE(peakOf(loud[1]), 0.84f + 1e-6f);

    const std::vector<float> original = sine(220.0, 1.0, 0.5f);
    std::vector<std::vector<float>> quiet = {original};
    limit(quiet, 0.84f, 0.1, false);
    // Exact equality: below the ceiling the samples must come back bit for bit, not merely close.
    EXPECT_EQ(quiet[0], original);
}

TEST(SynthLimiter, ALoopIsTurnedDownAheadOfAPeakAcrossItsSeam) {
    // A steady 0.5 with a peak of 2.0 in the first 200 frames. Holding that peak to 0.84 takes a
    // gain of 0.42, so the loop's end must already be on its way down, while the one-shot has
    // nearly a second to recover.
    std::vector<float> signal(44100, 0.5f);
    for (int i = 0; i < 200; ++i)
        signal[static_cast<std::size_t>(i)] = 2.0f;
    std::vector<std::vector<float>> loop = {signal}, once = {signal};
    limit(loop, 0.84f, 0.1, true);
    limit(once, 0.84f, 0.1, false);
    EXPECT_LT(loop[0].back(), 0.45f) << "the end leads into the peak at the start";
    EXPECT_GT(once[0].back(), 0.499f) << "a one-shot recovers after its peak";
    EXPECT_LE(peakOf(loop[0]), 0.84f + 1e-6f);
}

TEST(SynthLoop, FoldingAddsTheTailToTheStart) {
    Stereo s(150);
    for (std::size_t i = 0; i < 150; ++i)
        s.left[i] = s.right[i] = static_cast<float>(i);
    // Frames 100 to 149 are added onto 0 to 49 and the buffer is cut to 100, so frame 49 becomes
    // 49 + 149 and frame 50 stays as it was.
    foldLoop(s, 100);
    ASSERT_EQ(s.frames(), 100u);
    EXPECT_EQ(s.left[0], 0.0f + 100.0f);
    EXPECT_EQ(s.left[49], 49.0f + 149.0f);
    EXPECT_EQ(s.left[50], 50.0f);
}

TEST(SynthSequencer, ReadsPitchesMelodiesAndChords) {
    EXPECT_EQ(parsePitch("c4"), 60);
    EXPECT_EQ(parsePitch("a4"), 69);
    EXPECT_EQ(parsePitch("b4"), 71);
    // The first b is the note and the second the flat: b3 is 59, so bb3 is 58.
    EXPECT_EQ(parsePitch("bb3"), 58);
    EXPECT_EQ(parsePitch("eb5"), 75);
    EXPECT_EQ(parsePitch("c#5"), 73);
    EXPECT_THROW(parsePitch("h4"), std::invalid_argument);

    // Steps of half a beat from beat 8. The dash stretches c4 to a full beat, the dot rests from
    // 9.0, e4 falls on 9.5 with its accent, and the bar line takes no time, so g4 is on 10.0.
    const auto notes = melody("c4 - . e4! | g4", 0.5, 8.0);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].beat, 8.0);
    EXPECT_EQ(notes[0].length, 1.0);
    EXPECT_EQ(notes[1].beat, 9.5);
    EXPECT_EQ(notes[1].pitch, 64.0);
    EXPECT_GT(notes[1].velocity, notes[0].velocity);
    EXPECT_EQ(notes[2].beat, 10.0);

    // Three chords played twice give six. One round lasts 4 + 2 + 2 = 8 beats, so the fourth entry
    // is Am7 again on beat 8.
    const auto chords = progression("Am7:4 Fmaj7:2 Bb:2", 3, 0.0, 2);
    ASSERT_EQ(chords.size(), 6u);
    EXPECT_EQ(chords[0].notes, (std::vector<int>{57, 60, 64, 67}));
    EXPECT_EQ(chords[2].root, 58);
    EXPECT_EQ(chords[3].beat, 8.0);
    // 57 lies below the floor of 60 and moves up an octave to 69; the other notes stay.
    EXPECT_EQ(closeVoicing({57, 60, 64, 67}, 60), (std::vector<int>{60, 64, 67, 69}));
}

TEST(SynthEncoder, EncodesWhatItIsGivenAndKeepsHeadroom) {
    const std::vector<std::vector<float>> tone = {sine(440.0, 1.0, 0.5f)};
    const auto bytes = encodeOggVorbis(tone, kSampleRate, 0.4f, 7);
    // Vorbis is lossy, so the decoded peak is only near the original.
    EXPECT_NEAR(decodedPeak(bytes), 0.5f, 0.05f);
    EXPECT_EQ(bytes, encodeOggVorbis(tone, kSampleRate, 0.4f, 7));

    const std::vector<std::vector<float>> hot = {sine(440.0, 1.0, 0.999f)};
    EXPECT_LT(decodedPeak(encodeWithHeadroom(hot, kSampleRate, 0.4f, 7, {}, 0.9f)), 0.9f);
    // Bytes that do not decode give a negative peak, which cannot be mistaken for silence at 0.
    EXPECT_LT(decodedPeak({1, 2, 3}), 0.0f);
}

} // namespace
