#pragma once
#include <cstddef>
#include <vector>

#include "dsp/buffer.hpp"

namespace synth {

// How a finished mix becomes the file's channels.
struct Master {
    int channels = 2;           // 1 sums to mono
    std::size_t loopFrames = 0; // non-zero: the piece loops with this period
    float targetRms = 0.0f;     // loudness of a track before clipping (music)
    float targetPeak = 0.0f;    // or the peak of a sound (effects)
    float knee = 0.6f;          // soft clipping starts here
    float ceiling = 0.84f;      // the limiter's ceiling, -1.5 dBFS: the encoder overshoots a little
    double fadeOut = 0.0;       // seconds of fade at the end of a non-looping piece
};

double rms(const std::vector<std::vector<float>>& channels);
float peak(const std::vector<std::vector<float>>& channels);

// Folds a loop, sets the level, soft-clips and limits.
std::vector<std::vector<float>> finish(Stereo mix, const Master& m);

} // namespace synth
