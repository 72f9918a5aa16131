/*
 * Computes the amplitude per frequency bin of what an audio source has just played. sourceSpectrum
 * mixes the source's clip and one-shots into a signal of twice as many samples as there are bins;
 * magnitudeSpectrum windows it, runs fft in place and scales the result. Tables and work buffers
 * for each size are kept in one shared Plan without locking, so calls must not overlap on several
 * threads.
 */
#include "platform/audio/magnitude_spectrum.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numbers>
#include <vector>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/pcm.hpp"
#include "platform/core/log.hpp"

namespace eng {
namespace {

bool isPowerOfTwo(std::size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

// Twiddles, bit reversal and window for one size, made once: the visualiser asks every frame.
struct Plan {
    std::size_t n = 0;
    std::vector<std::complex<float>> twiddle; // e^(-2 pi i k / n), k < n / 2
    std::vector<std::uint32_t> reversed;
    std::vector<float> window;
    float windowSum = 0.0f;
    // Overwritten by each magnitudeSpectrum of this size; signal is separate because
    // sourceSpectrum passes it as that call's input.
    std::vector<std::complex<float>> scratch;
    std::vector<float> signal;
};

// Finds the plan by linear search or builds it on first use; n must be a power of two for the bit
// reversal to be a permutation.
Plan& planFor(std::size_t n) {
    static std::deque<Plan> plans; // references stay valid as sizes are added
    for (Plan& p : plans)
        if (p.n == n)
            return p;
    Plan& p = plans.emplace_back();
    p.n = n;
    p.twiddle.resize(n / 2);
    for (std::size_t k = 0; k < n / 2; ++k) {
        const double angle =
            -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(n);
        p.twiddle[k] = {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
    }
    p.reversed.resize(n);
    unsigned bits = 0;
    while ((std::size_t{1} << bits) < n)
        ++bits;
    // Mirrors the index's low bits: for n = 8, 1 (001) goes to 4 (100) and 3 (011) to 6 (110).
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t r = 0;
        for (unsigned b = 0; b < bits; ++b)
            if (i & (std::size_t{1} << b))
                r |= std::uint32_t{1} << (bits - 1 - b);
        p.reversed[i] = r;
    }
    p.window.resize(n);
    blackmanWindow(p.window);
    for (float w : p.window)
        p.windowSum += w;
    p.scratch.resize(n);
    p.signal.resize(n);
    return p;
}

// Adds `gain` x the clip as heard at the output rate, the last output sample just before
// `position`.
void addClip(std::span<float> signal, const AudioClip& clip, double position, double step,
             bool loop, int channel, float gain) {
    if (clip.samples <= 0 || !clip.hasPcm())
        return;
    const int ch = channel >= 0 && channel < clip.channels ? channel : 0;
    const auto len = static_cast<double>(clip.samples);
    const auto count = static_cast<double>(signal.size());
    for (std::size_t j = 0; j < signal.size(); ++j) {
        // Steps back from the position: at 44100 Hz into 48000 and pitch 1 a step is 0.91875 clip
        // samples, so the last output sample reads position - 0.91875.
        double p = position - (count - static_cast<double>(j)) * step;
        if (p < 0.0) {
            if (!loop)
                continue; // before the start nothing was heard
            // fmod keeps the sign, so adding one length brings any lap back into the clip: -250
            // with length 100 gives -50, then 50.
            p = std::fmod(p, len) + len;
        }
        signal[j] += gain * pcm::lerp(clip, p, ch, loop);
    }
}

} // namespace

void fft(std::span<std::complex<float>> data) {
    const std::size_t n = data.size();
    if (n < 2 || !isPowerOfTwo(n))
        return;
    const Plan& p = planFor(n);
    // Swapping only when i < r handles each pair once; a second swap would undo the first.
    for (std::size_t i = 0; i < n; ++i)
        if (const std::size_t r = p.reversed[i]; i < r)
            std::swap(data[i], data[r]);
    // Plain floats: GCC passes std::complex temporaries through the stack, three times slower.
    // A complex<float> array is an array of (real, imaginary) pairs by the standard.
    auto* d = reinterpret_cast<float*>(data.data());
    const auto* w = reinterpret_cast<const float*>(p.twiddle.data());
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::size_t half = len / 2;
        // Shorter passes share the full table by skipping entries: for n = 8 and len = 4 the
        // stride of 2 reads entries 0 and 2.
        const std::size_t stride = n / len;
        for (std::size_t i = 0; i < n; i += len)
            for (std::size_t j = 0; j < half; ++j) {
                float* a = d + 2 * (i + j);
                float* b = d + 2 * (i + j + half);
                const float wr = w[2 * j * stride];
                const float wi = w[2 * j * stride + 1];
                const float vr = b[0] * wr - b[1] * wi;
                const float vi = b[0] * wi + b[1] * wr;
                // b is written first, as it needs the old a before the sum goes into it.
                b[0] = a[0] - vr;
                b[1] = a[1] - vi;
                a[0] += vr;
                a[1] += vi;
            }
    }
}

void blackmanWindow(std::span<float> w) {
    const std::size_t n = w.size();
    if (n == 1)
        w[0] = 1.0f;
    if (n < 2)
        return;
    const double m = static_cast<double>(n - 1);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / m;
        w[i] = static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x));
    }
}

void magnitudeSpectrum(std::span<const float> samples, std::span<float> out) {
    // Cleared first, so a rejected size leaves zeros in out rather than old values.
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t n = samples.size();
    if (n != 2 * out.size() || n < 2 || !isPowerOfTwo(n))
        return;
    Plan& p = planFor(n);
    for (std::size_t i = 0; i < n; ++i)
        p.scratch[i] = {samples[i] * p.window[i], 0.0f};
    fft(p.scratch);
    // One-sided amplitude: a sine's energy is split between bin k and bin n - k.
    const float scale = 2.0f / p.windowSum;
    // A sine of amplitude 1 centred on a bin reads about 1; bin 0 has no mirror, hence half the
    // scale.
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = std::abs(p.scratch[k]) * (k == 0 ? scale / 2.0f : scale);
}

void sourceSpectrum(const AudioSource& source, int outputRate, int channel, std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const std::size_t n = out.size();
    if (n < 64 || n > 8192 || !isPowerOfTwo(n)) {
        static bool warned = false;
        if (!warned)
            log::warning("getSpectrumData needs a power of two from 64 to 8192 bins.");
        warned = true;
        return;
    }
    if (outputRate <= 0 || source.mute)
        return;
    const float gain = std::clamp(source.volume, 0.0f, 1.0f);
    const bool playing = source.isPlaying() && source.clip;
    if (gain <= 0.0f || (!playing && source.oneShots().empty()))
        return;

    Plan& p = planFor(2 * n);
    std::fill(p.signal.begin(), p.signal.end(), 0.0f);
    // A negative pitch counts as 0, where every output sample reads the same spot.
    const double pitch = std::max(0.0f, source.pitch);
    const auto stepOf = [&](const AudioClip& c) { return c.frequency * pitch / outputRate; };
    if (playing)
        addClip(p.signal, *source.clip, static_cast<double>(source.timeSamples()),
                stepOf(*source.clip), source.loop, channel, gain);
    // One-shots sound even when the source itself is stopped; they do not loop, but share its
    // pitch and volume.
    for (const AudioSource::OneShot& shot : source.oneShots())
        addClip(p.signal, *shot.clip, static_cast<double>(shot.position), stepOf(*shot.clip), false,
                channel, gain * shot.volumeScale);
    magnitudeSpectrum(p.signal, out);
}

} // namespace eng
