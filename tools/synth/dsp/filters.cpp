/*
 * Filters one sample per call and carries state between calls, so each channel needs its own
 * filter object and samples must arrive in order.
 */
#include "dsp/filters.hpp"

#include <algorithm>
#include <cmath>

#include "dsp/buffer.hpp"

namespace synth {

void Svf::set(double cutoffHz, double q) {
    // The tangent below grows without bound at half the sample rate, so the cutoff stops short of
    // it. set leaves the integrator state alone, which allows sweeps during a note.
    const double fc = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * fc / kSampleRate);
    k_ = 1.0 / std::max(q, 0.05);
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

Svf::Out Svf::process(float x) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}

void OnePole::set(double cutoffHz) {
    a_ = 1.0 - std::exp(-2.0 * kPi * std::clamp(cutoffHz, 1.0, 0.45 * kSampleRate) / kSampleRate);
}

// high() calls this too, so using both on one sample would advance the state twice.
float OnePole::low(float x) {
    z_ += a_ * (x - z_);
    return static_cast<float>(z_);
}

float DcBlocker::process(float x) {
    // A constant input passes at first, then shrinks by 0.9975 per sample towards zero.
    const double y = x - x1_ + 0.9975 * y1_;
    x1_ = x;
    y1_ = y;
    return static_cast<float>(y);
}

} // namespace synth
