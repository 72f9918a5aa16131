#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/handle.hpp"

namespace eng {

class AudioMixer;
class AudioSource;

// Mixes playing sources and their one-shots into interleaved stereo at an output rate,
// resampling clips of other rates, at source volume x group gain. Each source goes on from
// where the previous mix left it, which keeps the stream seamless while it runs a little
// ahead of the audio clock; when the source jumps (play, stop, seek, a new clip) or drifts
// further than kResyncSeconds from the clock, it is read from the clock's position again.
class MixerRenderer {
public:
    static constexpr double kResyncSeconds = 0.2;

    explicit MixerRenderer(int outputRate = 48000);
    int outputRate() const { return rate_; }
    void setOutputRate(int rate);

    // Fills `stereo` (2 floats a frame) with the mix; `mixer` may be null (unity gain).
    void mix(std::span<AudioSource* const> sources, const AudioMixer* mixer,
             std::span<float> stereo);
    // The same as 16-bit PCM, clipped at full scale.
    void mix(std::span<AudioSource* const> sources, const AudioMixer* mixer,
             std::span<std::int16_t> stereo);

    // Clips being heard (sources and one-shots).
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        Handle source;
        std::uint64_t shot = 0; // 0 for the source's own clip
        ClipRef clip;
        std::uint32_t serial = 0;
        double cursor = 0.0; // clip samples
        bool seen = false;
    };
    Voice* find(Handle source, std::uint64_t shot);
    // Where to read the clip from now: the voice's cursor, or `clockPosition` after a jump.
    Voice& follow(Handle source, std::uint64_t shot, const ClipRef& clip, std::uint32_t serial,
                  double clockPosition, bool loop);

    int rate_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
};

} // namespace eng
