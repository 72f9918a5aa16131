/*
 * Lets the device pull sound at the end of a frame: endFrame passes this object to refill, and
 * produce mixes the clock's sources into the buffer it is given.
 */
#include "platform/audio/audio_output.hpp"

#include <algorithm>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"

namespace eng {

void AudioOutput::attach(World& world, std::unique_ptr<AudioDevice> device) {
    device_ = std::move(device);
    if (device_) {
        renderer_.setOutputRate(device_->sampleRate());
        // Read back from the renderer, which ignores a rate of 0 or less, so both agree.
        world.system<AudioClock>().setOutputSampleRate(renderer_.outputRate());
    }
}

void AudioOutput::endFrame(World& world) {
    if (!device_)
        return;
    // Stored before refill because produce receives no world.
    world_ = &world;
    device_->refill(*this);
}

void AudioOutput::produce(std::span<std::int16_t> stereo) {
    if (world_ == nullptr) {
        std::fill(stereo.begin(), stereo.end(), std::int16_t{0});
        return;
    }
    renderer_.mix(world_->system<AudioClock>().sources(), world_->findSystem<AudioMixer>(), stereo);
}

} // namespace eng
