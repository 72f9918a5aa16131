#pragma once
#include <cmath>
#include <cstdint>

#include "dsp/buffer.hpp"

namespace synth {

// Pitch in MIDI note numbers (A4 = 69), fractional for bends and detune.
double midiToHz(double note);

// Residual that removes the aliasing step of a discontinuity at phase 0 (t in [0, 1)).
inline double polyBlep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

enum class Wave { Sine, Saw, Square, Pulse, Triangle };

// Band-limited oscillator: saw and square/pulse through polyBLEP, naive sine and triangle.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Saw, double phase = 0.0, double pulseWidth = 0.5);
    // One sample at `hz`, then the phase advances.
    float next(double hz);
    void setPulseWidth(double width) { width_ = width; }
    double phase() const { return phase_; }

private:
    Wave wave_;
    double phase_;
    double width_;
};

// Inline: it runs once per sample per voice.
inline float Oscillator::next(double hz) {
    const double rate = (hz < 0.0 ? -hz : hz) / kSampleRate;
    const double dt = rate < 0.5 ? rate : 0.5;
    const double t = phase_;
    double value = 0.0;
    switch (wave_) {
    case Wave::Sine:
        value = std::sin(2.0 * kPi * t);
        break;
    case Wave::Saw:
        value = 2.0 * t - 1.0 - polyBlep(t, dt);
        break;
    case Wave::Square:
    case Wave::Pulse: {
        const double w = wave_ == Wave::Square ? 0.5 : width_;
        double falling = t - w;
        if (falling < 0.0)
            falling += 1.0;
        value = (t < w ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(falling, dt);
        // Keeps a narrow pulse centred on zero.
        value -= 2.0 * w - 1.0;
        break;
    }
    case Wave::Triangle:
        value = 1.0 - 4.0 * std::fabs(t - 0.5);
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0)
        phase_ -= 1.0;
    return static_cast<float>(value);
}

// Small, fast generator of deterministic noise.
class Noise {
public:
    explicit Noise(std::uint32_t seed);
    std::uint32_t bits();
    float white();    // in [-1, 1)
    double uniform(); // in [0, 1)

private:
    std::uint32_t state_;
};

// Mixes several values into one well-spread seed.
std::uint32_t seedOf(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

} // namespace synth
