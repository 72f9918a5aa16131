/*
 * Tests the path from samples to spectrum from the bottom up: the FFT against the plain DFT sum,
 * the window, the magnitude scaling on made-up sines, and then the spectrum a playing source
 * reports. The source tests play generated tones on the stepped clock and look at which bin is
 * highest and how high it is. Output buffers there start at -1, so a bin that was never written
 * cannot pass for silence.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

#include "audio_test_support.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/magnitude_spectrum.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "support/scene_fixture.hpp"

namespace {

using Bins = std::array<float, 512>;

// On a tie the lowest bin wins, so an all-equal spectrum gives 0.
std::size_t peakOf(const Bins& bins) {
    return static_cast<std::size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

TEST(Fft, MatchesTheDefinitionOfTheDft) {
    eng::Random random(7);
    for (const std::size_t n : {2u, 16u, 256u}) {
        std::vector<std::complex<float>> data(n);
        for (auto& x : data)
            x = {random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)};
        // The transform works in place, so the input is kept aside for the reference sum.
        std::vector<std::complex<float>> fast = data;
        eng::fft(fast);
        for (std::size_t k = 0; k < n; ++k) {
            // The reference is summed in double, which keeps its own rounding far below the 1e-4
            // tolerance. No 1/n factor is applied, so the FFT must be unscaled too.
            std::complex<double> sum;
            for (std::size_t t = 0; t < n; ++t)
                sum += std::complex<double>(data[t]) *
                       std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * t) /
                                           static_cast<double>(n));
            EXPECT_NEAR(fast[k].real(), sum.real(), 1e-4) << n << " bin " << k;
            EXPECT_NEAR(fast[k].imag(), sum.imag(), 1e-4) << n << " bin " << k;
        }
    }
}

TEST(Spectrum, BlackmanWindowIsZeroAtTheEdgesAndOneInTheMiddle) {
    // With an odd count, index 4 is the exact centre, and the window is symmetric with both end
    // points included.
    std::array<float, 9> w{};
    eng::blackmanWindow(w);
    EXPECT_NEAR(w[0], 0.0f, 1e-6f);
    EXPECT_NEAR(w[8], 0.0f, 1e-6f);
    EXPECT_NEAR(w[4], 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(w[2], w[6]);
}

TEST(Spectrum, ASineOnABinCentreReadsItsAmplitudeThere) {
    struct Case {
        std::size_t bin;
        float amplitude;
    };
    for (const Case c : {Case{10, 1.0f}, Case{100, 0.25f}, Case{500, 0.5f}}) {
        // 1024 samples give 512 bins. A sine with c.bin whole cycles in the block sits exactly on
        // that bin's centre, so its amplitude can be read there directly.
        std::vector<float> samples(1024);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] =
                c.amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi *
                                                          static_cast<double>(c.bin * i) / 1024.0));
        Bins bins{};
        eng::magnitudeSpectrum(samples, bins);
        EXPECT_EQ(peakOf(bins), c.bin);
        EXPECT_NEAR(bins[c.bin], c.amplitude, 1e-3f) << c.bin;
        // The window spreads a tone over neighbouring bins, so the check looks four bins away; the
        // index turns downwards when four up would leave the array.
        EXPECT_LT(bins[c.bin + 4 < 512 ? c.bin + 4 : c.bin - 4], 1e-3f) << "leaks 3 bins at most";
    }
    // A sine splits its energy between a positive and a negative frequency while a constant does
    // not, so bin 0 needs half the scale of the others to read 0.3 rather than 0.6.
    std::vector<float> constant(1024, 0.3f);
    Bins bins{};
    eng::magnitudeSpectrum(constant, bins);
    EXPECT_NEAR(bins[0], 0.3f, 1e-4f);
}

// A source on the headless clock, heard at 48 kHz unless a case says otherwise.
class SourceSpectrum : public SceneFixture {
protected:
    // Steps the clock first, so the spectrum belongs to the position after those frames.
    Bins spectrumAfter(int frames, int channel = 0) {
        stepFrames(frames);
        Bins bins;
        bins.fill(-1.0f);
        source.getSpectrumData(bins, channel);
        return bins;
    }
    eng::AudioSource& source = makeObject("Music").addComponent<eng::AudioSource>();
};

TEST_F(SourceSpectrum, APureToneLandsInItsBin) {
    struct Case {
        const char* what;
        int outputRate;
        int clipRate;
        int channels;
        double hz;
        int channel;
        float volume;
        std::size_t bin;
        float magnitude; // 0: not checked (between bins)
    };
    // Bin k is k x outputRate / 1024: 46.875 Hz at 48 kHz.
    const Case cases[] = {
        {"on a bin", 48000, 48000, 1, 20 * 46.875, 0, 1.0f, 20, 0.5f},
        {"at half volume", 48000, 48000, 1, 20 * 46.875, 0, 0.5f, 20, 0.25f},
        {"a 44.1 kHz clip heard at 48 kHz", 48000, 44100, 1, 1000.0, 0, 1.0f, 21, 0.0f},
        {"the right channel", 48000, 48000, 2, 40 * 46.875, 1, 1.0f, 80, 0.5f},
        {"a mono clip asked for channel 1", 48000, 48000, 1, 40 * 46.875, 1, 1.0f, 40, 0.5f},
        {"heard at 44.1 kHz", 44100, 44100, 1, 30 * 44100.0 / 1024.0, 0, 1.0f, 30, 0.5f},
    };
    // A tone of 1000 Hz is 21.33 bins at 48 kHz, hence bin 21 with no magnitude check. The stereo
    // tone carries twice the frequency on its right side, so 40 becomes 80; a mono clip asked for
    // channel 1 answers with its only channel and stays at 40.
    for (const Case& c : cases) {
        // The source and clock are shared by all cases, so rate, clip and volume are set anew
        // before playing.
        world.system<eng::AudioClock>().setOutputSampleRate(c.outputRate);
        source.clip = audio_test::tone("Tone", c.hz, 2.0, c.clipRate, c.channels, 0.5f);
        source.volume = c.volume;
        source.play();
        const Bins bins = spectrumAfter(10, c.channel);
        EXPECT_EQ(peakOf(bins), c.bin) << c.what;
        if (c.magnitude > 0.0f) {
            EXPECT_NEAR(bins[c.bin], c.magnitude, 1e-3f) << c.what;
        }
    }
}

TEST_F(SourceSpectrum, AOneShotAloneIsHeard) {
    // The source has no clip of its own, so the peak can only come from the one-shot: 64 x 46.875
    // is 3000 Hz.
    source.playOneShot(audio_test::tone("Ping", 64 * 46.875, 1.0, 48000, 1, 0.5f), 0.5f);
    EXPECT_EQ(peakOf(spectrumAfter(5)), 64u);
}

TEST_F(SourceSpectrum, NothingPlayingGivesZeros) {
    struct Case {
        const char* what;
        // Runs after the common reset, so a case states only what makes it silent.
        std::function<void()> setUp;
    };
    const auto tone = audio_test::tone("Tone", 1000.0, 5.0);
    const Case cases[] = {
        {"never played", [] {}},
        {"stopped",
         [&] {
             source.play();
             stepFrames(10);
             source.stop();
         }},
        {"a timing-only clip",
         [&] {
             source.clip = eng::AudioClip::silent("T", 5);
             source.play();
         }},
        {"muted",
         [&] {
             source.play();
             source.mute = true;
         }},
        {"at volume 0",
         [&] {
             source.play();
             source.volume = 0.0f;
         }},
    };
    // Mute, volume and clip outlive a case; without this reset a muted source would make the later
    // cases pass for the wrong reason.
    for (const Case& c : cases) {
        source.stop();
        source.mute = false;
        source.volume = 1.0f;
        source.clip = tone;
        c.setUp();
        EXPECT_THAT(spectrumAfter(10), ::testing::Each(0.0f)) << c.what;
    }
}

TEST_F(SourceSpectrum, ASizeThatIsNoPowerOfTwoGivesZeros) {
    source.clip = audio_test::tone("Tone", 1000.0, 5.0);
    source.play();
    stepFrames(10);
    // 500 is no power of two, and the -1 fill shows that the zeros are really written.
    std::vector<float> odd(500, -1.0f);
    eng::log::Capture log;
    source.getSpectrumData(odd);
    EXPECT_THAT(odd, ::testing::Each(0.0f));
}

} // namespace
