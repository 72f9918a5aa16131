/*
 * Plays the game's mixed sound through OpenAL by keeping a short queue of buffers on one source.
 * Opening makes a context current, asks which rate was really granted and hands both handles to an
 * object that closes them later. From then on each refill collects the buffers that have finished
 * playing, has the producer write new samples for them and queues them again. No thread is started
 * here, so refill has to be called again before the queued sound runs out.
 */
#include "platform/backend/openal/openal_device.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/log.hpp"

namespace eng {
namespace {

class OpenAlDevice final : public AudioDevice {
public:
    // pcm_ is sized from bufferFrames_, which is declared before it and so is set first. With 1024
    // frames it holds 2048 samples, left and right.
    OpenAlDevice(ALCdevice* device, ALCcontext* context, int rate, const OpenAlSettings& s)
        : device_(device)
        , context_(context)
        , rate_(rate)
        , bufferFrames_(std::max(64, s.bufferFrames))
        , pcm_(static_cast<std::size_t>(bufferFrames_) * 2) {}

    ~OpenAlDevice() override {
        // The source lets go of its buffers first, since OpenAL refuses to delete a buffer that is
        // still queued. Both go while the context is current.
        if (source_ != 0) {
            alSourceStop(source_);
            alSourcei(source_, AL_BUFFER, 0);
            alDeleteSources(1, &source_);
        }
        if (!buffers_.empty())
            alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    bool createQueue(int count) {
        // Reading the error clears a stale one, which would otherwise be taken for a failure of
        // the next call.
        alGetError();
        alGenSources(1, &source_);
        if (alGetError() != AL_NO_ERROR) {
            source_ = 0;
            return false;
        }
        buffers_.resize(static_cast<std::size_t>(std::max(2, count)));
        alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        if (alGetError() != AL_NO_ERROR) {
            // Emptied so that the destructor does not delete names that were never generated.
            buffers_.clear();
            return false;
        }
        free_ = buffers_;
        // The mix is already placed in stereo; the source must not be positioned in 3D.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        return alGetError() == AL_NO_ERROR;
    }

    int sampleRate() const override { return rate_; }

    void refill(Producer& producer) override {
        ALint processed = 0;
        alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
        while (processed-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(source_, 1, &b);
            free_.push_back(b);
        }
        if (free_.empty())
            return;
        // On the first call every buffer is free, so the whole queue is filled before playback
        // starts.
        for (ALuint b : free_) {
            producer.produce(pcm_);
            alBufferData(b, AL_FORMAT_STEREO16, pcm_.data(),
                         static_cast<ALsizei>(pcm_.size() * sizeof(std::int16_t)), rate_);
            alSourceQueueBuffers(source_, 1, &b);
        }
        free_.clear();
        // A source that ran dry (a long frame) has stopped; start it again.
        ALint state = AL_STOPPED;
        alGetSourcei(source_, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            alSourcePlay(source_);
    }

private:
    ALCdevice* device_;
    ALCcontext* context_;
    int rate_;
    int bufferFrames_;
    ALuint source_ = 0;
    std::vector<ALuint> buffers_;
    std::vector<ALuint> free_;
    std::vector<std::int16_t> pcm_;
};

void silent(const std::string& why) {
    log::warning("No audio device (" + why + "); the game runs without sound.");
}

} // namespace

std::unique_ptr<AudioDevice> openOpenAlDevice(const OpenAlSettings& settings) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        silent("the default device could not be opened");
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FREQUENCY, settings.preferredRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
        if (context != nullptr)
            alcDestroyContext(context);
        alcCloseDevice(device);
        silent("no audio context");
        return nullptr;
    }
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    if (rate <= 0)
        rate = settings.preferredRate;
    auto out = std::make_unique<OpenAlDevice>(device, context, rate, settings);
    // The object already owns the device and context, so on failure reset() closes both.
    if (!out->createQueue(settings.bufferCount)) {
        out.reset();
        silent("no streaming source");
        return nullptr;
    }
    log::info("Audio: " + std::to_string(rate) + " Hz stereo.");
    return out;
}

} // namespace eng
