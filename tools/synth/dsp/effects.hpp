#pragma once
#include <cstddef>
#include <vector>

#include "dsp/buffer.hpp"

namespace synth {

// Smooth saturation: linear below `knee`, bends towards (never past) 1.
float softClip(float x, float knee = 0.5f);

// Drives a signal into soft clipping and scales it back, for grit on basses and drums.
float drive(float x, float amount);

// Schroeder-Moorer reverb: eight damped combs in parallel, four allpasses in series, per side.
class Reverb {
public:
    struct Settings {
        double room = 0.8;    // 0..1, longer tail
        double damping = 0.4; // 0..1, darker tail
        double width = 1.0;   // 0..1
        double preDelay = 0.015;
        double lowCut = 180.0; // keeps basses out of the tail
    };
    explicit Reverb(Settings settings);
    // Adds the wet signal of `in` to `out`, `gain` loud.
    void process(const Stereo& in, Stereo& out, float gain);

private:
    Settings s_;
};

// Echoes bounce between the sides, each one a little darker.
class PingPongDelay {
public:
    PingPongDelay(double seconds, double feedback, double toneHz = 3500.0);
    void process(const Stereo& in, Stereo& out, float gain);

private:
    long delay_;
    double feedback_;
    double tone_;
};

// Gain curve that dips after each kick, so pads and basses breathe with the beat.
std::vector<float> duckCurve(std::size_t frames, const std::vector<long>& kicks, float depth,
                             double releaseSeconds);
void applyGain(Stereo& signal, const std::vector<float>& gain);

// Folds everything past `loopFrames` back onto the start, as an endless loop would hear it, and
// cuts the buffer to one loop.
void foldLoop(Stereo& signal, std::size_t loopFrames);

// Look-ahead peak limiter: no sample of the result exceeds `ceiling`. A circular buffer is
// limited as a loop, so the gain at its start continues the gain at its end.
void limit(std::vector<std::vector<float>>& channels, float ceiling, double releaseSeconds,
           bool circular);

} // namespace synth
