/*
 * Measures loudness and reads single samples from interleaved PCM, where a channel's value sits at
 * frame * channels + channel. Times in seconds are rounded to frames before the RMS is taken.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.hpp"

// Measurements on decoded clips, shared by the tool tests.
namespace audio_check {

// RMS of frames [from, to) over all channels.
inline double rms(const eng::AudioClip& c, long long from, long long to) {
    // The range is cut to the clip, so a window may reach past either end.
    from = std::max(0LL, from);
    to = std::min(c.samples, to);
    double sum = 0.0;
    for (long long i = from * c.channels; i < to * c.channels; ++i)
        sum += static_cast<double>(c.pcm[static_cast<std::size_t>(i)]) *
               c.pcm[static_cast<std::size_t>(i)];
    // An empty or reversed range gives a count of zero or less and returns 0 instead of dividing
    // by it.
    const auto n = static_cast<double>((to - from) * c.channels);
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

inline double rmsSeconds(const eng::AudioClip& c, double from, double to) {
    return rms(c, std::llround(from * c.frequency), std::llround(to * c.frequency));
}

inline float sample(const eng::AudioClip& c, long long frame, int channel) {
    return c.pcm[static_cast<std::size_t>(frame * c.channels + channel)];
}

} // namespace audio_check
