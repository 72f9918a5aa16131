/*
 * Turns a stereo mix into finished channels and measures their level. The steps of finish run in a
 * fixed order: fold the loop, go to mono or stereo, reject bad samples, scale, soft-clip, limit,
 * fade. The level is therefore measured on the audio after the fold and the mono sum.
 */
#include "dsp/master.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "dsp/effects.hpp"
#include "dsp/envelopes.hpp"

namespace synth {

double rms(const std::vector<std::vector<float>>& channels) {
    double sum = 0.0;
    std::size_t count = 0;
    for (const auto& c : channels) {
        for (float v : c)
            sum += static_cast<double>(v) * v;
        count += c.size();
    }
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

float peak(const std::vector<std::vector<float>>& channels) {
    float p = 0.0f;
    for (const auto& c : channels)
        for (float v : c)
            p = std::max(p, std::fabs(v));
    return p;
}

std::vector<std::vector<float>> finish(Stereo mix, const Master& m) {
    if (m.loopFrames > 0)
        foldLoop(mix, m.loopFrames);
    std::vector<std::vector<float>> out;
    if (m.channels == 1) {
        std::vector<float> mono(mix.frames());
        for (std::size_t i = 0; i < mono.size(); ++i)
            mono[i] = 0.5f * (mix.left[i] + mix.right[i]);
        out.push_back(std::move(mono));
    } else {
        out.push_back(std::move(mix.left));
        out.push_back(std::move(mix.right));
    }
    // Must come before the level is measured: a NaN would make rms NaN and leave the gain at 1,
    // while peak would pass over it.
    for (const auto& c : out)
        for (float v : c)
            if (!std::isfinite(v))
                throw std::runtime_error("mix holds a non-finite sample");

    double gain = 1.0;
    // targetRms wins when both targets are set. Silence keeps a gain of 1, which avoids dividing
    // by zero.
    if (m.targetRms > 0.0f) {
        const double level = rms(out);
        if (level > 0.0)
            gain = m.targetRms / level;
    } else if (m.targetPeak > 0.0f) {
        const float p = peak(out);
        if (p > 0.0f)
            gain = m.targetPeak / p;
    }
    for (auto& c : out)
        for (float& v : c)
            v = softClip(static_cast<float>(v * gain), m.knee);
    limit(out, m.ceiling, 0.12, m.loopFrames > 0);

    // Loops get no fade, as it would be heard at every repeat. A piece shorter than the fade is
    // faded over its whole length.
    if (m.loopFrames == 0 && m.fadeOut > 0.0) {
        const auto n = static_cast<long>(out[0].size());
        const long fade = std::min(n, framesOf(m.fadeOut));
        for (auto& c : out)
            for (long i = 0; i < fade; ++i) {
                const double t = static_cast<double>(i) / static_cast<double>(fade);
                c[static_cast<std::size_t>(n - fade + i)] *=
                    static_cast<float>(1.0 - smoothRise(t, 1.0));
            }
    }
    return out;
}

} // namespace synth
