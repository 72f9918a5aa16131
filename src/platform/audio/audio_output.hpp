#pragma once
#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/mixer_renderer.hpp"
#include "platform/core/system.hpp"

namespace eng {

// A sound device as the engine sees it. A backend keeps a short queue of mixed sound and tops
// it up once per frame on the main loop: no threads, no waiting.
class AudioDevice {
public:
    // Writes the next part of the mix: interleaved stereo 16-bit frames, every one of them.
    class Producer {
    public:
        virtual ~Producer() = default;
        virtual void produce(std::span<std::int16_t> stereo) = 0;
    };

    virtual ~AudioDevice() = default;
    virtual int sampleRate() const = 0;
    // Asks `producer` for as much sound as the queue needs now.
    virtual void refill(Producer& producer) = 0;
};

// Sends the mix of the world's playing sources to a device at the end of every frame, after
// the frame's plays and stops. Without a device the game runs silent.
class AudioOutput : public System, private AudioDevice::Producer {
public:
    // Takes the device (null for none) and makes its rate the world's output rate.
    void attach(World& world, std::unique_ptr<AudioDevice> device);
    AudioDevice* device() const { return device_.get(); }
    const MixerRenderer& renderer() const { return renderer_; }

    void endFrame(World& world) override;

private:
    void produce(std::span<std::int16_t> stereo) override;

    std::unique_ptr<AudioDevice> device_;
    MixerRenderer renderer_;
    World* world_ = nullptr;
};

} // namespace eng
