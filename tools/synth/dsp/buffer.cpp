/*
 * Mixes and scales stereo signals in place; mixing goes through add(), so frames landing outside
 * the buffer are dropped, not appended.
 */
#include "dsp/buffer.hpp"

namespace synth {

void Stereo::mix(const Stereo& other, float gain, long offset) {
    for (std::size_t i = 0; i < other.frames(); ++i)
        add(offset + static_cast<long>(i), other.left[i] * gain, other.right[i] * gain);
}

void Stereo::scale(float gain) {
    for (std::size_t i = 0; i < frames(); ++i) {
        left[i] *= gain;
        right[i] *= gain;
    }
}

} // namespace synth
