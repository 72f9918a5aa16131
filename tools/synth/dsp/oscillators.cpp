/*
 * Converts pitches to frequencies, sets up oscillators and produces repeatable noise. A noise
 * sequence depends only on its seed, which seedOf can derive from up to three values.
 */
#include "dsp/oscillators.hpp"

#include <cmath>

#include "dsp/buffer.hpp"

namespace synth {

double midiToHz(double note) {
    // Twelve semitones double the frequency: 81 gives 880 Hz, 57 gives 220 Hz.
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

Oscillator::Oscillator(Wave wave, double phase, double pulseWidth)
    : wave_(wave)
    , phase_(phase - std::floor(phase))
    , width_(pulseWidth) {}

// A xorshift state of zero stays zero for good, so seed 0 is replaced by a fixed constant.
Noise::Noise(std::uint32_t seed)
    : state_(seed == 0 ? 0x9e3779b9u : seed) {}

std::uint32_t Noise::bits() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float Noise::white() {
    return static_cast<float>(uniform() * 2.0 - 1.0);
}

double Noise::uniform() {
    // Keeps the top 24 bits, so the largest result is 16777215/16777216, just under 1.
    return static_cast<double>(bits() >> 8) / 16777216.0;
}

std::uint32_t seedOf(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = 0x811c9dc5u;
    for (std::uint32_t v : {a, b, c}) {
        h ^= v;
        h *= 0x01000193u;
        h ^= h >> 15;
        h *= 0x2c1b3c6du;
        h ^= h >> 12;
    }
    return h == 0 ? 1u : h;
}

} // namespace synth
