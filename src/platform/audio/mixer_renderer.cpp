/*
 * Sums playing clips and one-shots into one interleaved stereo buffer, keeping a read cursor per
 * voice between calls. Each mix clears the seen marks, lets follow() find or create the voice of
 * each sound and correct its cursor, has addClip() add the samples and advance that cursor, then
 * drops voices nobody followed. The 16-bit overload runs the float one into a scratch buffer and
 * converts the result.
 */
#include "platform/audio/mixer_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/pcm.hpp"

namespace eng {
namespace {

// Distance between two positions of a clip, the short way round for a loop.
double distance(double a, double b, double length, bool loop) {
    // In a looping clip of 1000 samples, 990 and 10 are 980 apart directly but 20 across the seam,
    // so wrapping does not count as a jump.
    double d = std::abs(a - b);
    if (loop && length > 0.0) {
        d = std::fmod(d, length);
        d = std::min(d, length - d);
    }
    return d;
}

// Adds `frames` frames of the clip from `cursor` on, moving the cursor; a clip that is not
// looping ends at its last sample.
void addClip(float* out, std::size_t frames, const AudioClip& clip, double& cursor, double step,
             bool loop, float gain) {
    const auto length = static_cast<double>(clip.samples);
    if (length <= 0.0)
        return;
    if (gain == 0.0f || !clip.hasPcm()) {
        // Inaudible, but time still passes for it.
        cursor += step * static_cast<double>(frames);
        // A finished clip stays pinned at its length, where the audible path also leaves it.
        cursor = loop ? std::fmod(cursor, length) : std::min(cursor, length);
        return;
    }
    const bool stereo = clip.channels >= 2;
    for (std::size_t f = 0; f < frames; ++f) {
        // Checked before each read, since a step above 1 can carry the cursor past the end; fmod
        // keeps the overshoot, so the loop stays in phase.
        if (cursor >= length) {
            if (!loop) {
                cursor = length;
                return;
            }
            cursor = std::fmod(cursor, length);
        }
        const float left = pcm::lerp(clip, cursor, 0, loop);
        const float right = stereo ? pcm::lerp(clip, cursor, 1, loop) : left;
        out[2 * f] += gain * left;
        out[2 * f + 1] += gain * right;
        cursor += step;
    }
}

} // namespace

// The rate divides every step, so it must stay positive.
MixerRenderer::MixerRenderer(int outputRate)
    : rate_(outputRate > 0 ? outputRate : 48000) {}

void MixerRenderer::setOutputRate(int rate) {
    if (rate > 0)
        rate_ = rate;
}

MixerRenderer::Voice* MixerRenderer::find(Handle source, std::uint64_t shot) {
    for (Voice& v : voices_)
        if (v.source == source && v.shot == shot)
            return &v;
    return nullptr;
}

MixerRenderer::Voice& MixerRenderer::follow(Handle source, std::uint64_t shot, const ClipRef& clip,
                                            std::uint32_t serial, double clockPosition, bool loop) {
    // The returned reference points into voices_ and lasts only until the next follow(), which may
    // grow the vector.
    Voice* v = find(source, shot);
    if (v == nullptr) {
        v = &voices_.emplace_back();
        v->source = source;
        v->shot = shot;
        v->clip = clip;
        v->serial = serial;
        v->cursor = clockPosition;
    } else if (v->clip != clip || v->serial != serial ||
               distance(v->cursor, clockPosition, static_cast<double>(clip->samples), loop) >
                   kResyncSeconds * clip->frequency) {
        v->clip = clip;
        v->serial = serial;
        v->cursor = clockPosition;
    }
    // Without this mark the voice would be erased when the mix ends.
    v->seen = true;
    return *v;
}

void MixerRenderer::mix(std::span<AudioSource* const> sources, const AudioMixer* mixer,
                        std::span<float> stereo) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    const std::size_t frames = stereo.size() / 2;
    for (Voice& v : voices_)
        v.seen = false;
    for (AudioSource* s : sources) {
        const bool playing = s->isPlaying() && s->clip && s->clip->samples > 0;
        if (!playing && s->oneShots().empty())
            continue;
        // A muted source still goes through addClip(), so its cursor keeps moving and unmuting
        // resumes in place.
        float gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f);
        if (mixer != nullptr)
            gain *= mixer->groupGain(s->outputGroup);
        // Negative pitch counts as 0, so a cursor never runs backwards.
        const double pitch = std::max(0.0f, s->pitch);
        if (playing) {
            // At pitch 1, a 44100 Hz clip mixed at 48000 Hz advances 0.91875 clip samples per
            // output frame.
            Voice& v = follow(s->handle(), 0, s->clip, s->playbackSerial(),
                              static_cast<double>(s->timeSamples()), s->loop);
            addClip(stereo.data(), frames, *s->clip, v.cursor, s->clip->frequency * pitch / rate_,
                    s->loop, gain);
        }
        for (const AudioSource::OneShot& shot : s->oneShots()) {
            Voice& v = follow(s->handle(), shot.id, shot.clip, 0,
                              static_cast<double>(shot.position), false);
            addClip(stereo.data(), frames, *shot.clip, v.cursor,
                    shot.clip->frequency * pitch / rate_, false, gain * shot.volumeScale);
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.seen; });
}

void MixerRenderer::mix(std::span<AudioSource* const> sources, const AudioMixer* mixer,
                        std::span<std::int16_t> stereo) {
    scratch_.resize(stereo.size());
    mix(sources, mixer, std::span<float>(scratch_));
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        // Summed sources can exceed full scale: 1.5 becomes 1.0 and is stored as 32767, instead of
        // overflowing 16 bits.
        const float x = std::clamp(scratch_[i], -1.0f, 1.0f);
        stereo[i] = static_cast<std::int16_t>(std::lrint(x * 32767.0f));
    }
}

} // namespace eng
