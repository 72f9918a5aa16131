#pragma once
#include <cmath>
#include <cstddef>

#include "platform/audio/audio_clip.hpp"

// Reading a clip's PCM at fractional positions, shared by the mixer and the spectrum.
namespace eng::pcm {

// One channel at sample index i; silence outside the clip or past the PCM it carries (a
// timing-only clip has none, a streamed one only its blocks).
inline float at(const AudioClip& c, long long i, int channel) {
    if (i < 0 || i >= c.samples || channel < 0 || channel >= c.channels)
        return 0.0f;
    if (!c.blocks.empty()) {
        const auto b = static_cast<std::size_t>(i >> AudioClip::kBlockShift);
        if (b >= c.blocks.size())
            return 0.0f;
        const std::vector<float>& block = c.blocks[b];
        const auto k = static_cast<std::size_t>(i & (AudioClip::kBlockFrames - 1)) *
                           static_cast<std::size_t>(c.channels) +
                       static_cast<std::size_t>(channel);
        return k < block.size() ? block[k] : 0.0f;
    }
    const auto k = static_cast<std::size_t>(i) * static_cast<std::size_t>(c.channels) +
                   static_cast<std::size_t>(channel);
    return k < c.pcm.size() ? c.pcm[k] : 0.0f;
}

// Linear interpolation between neighbours; a looping clip takes its first sample as the
// neighbour of its last, so the seam does not click.
inline float lerp(const AudioClip& c, double position, int channel, bool loop) {
    const double base = std::floor(position);
    auto i = static_cast<long long>(base);
    const auto t = static_cast<float>(position - base);
    long long next = i + 1;
    if (loop && next >= c.samples)
        next -= c.samples;
    const float a = at(c, i, channel);
    return t == 0.0f ? a : a + (at(c, next, channel) - a) * t;
}

} // namespace eng::pcm
