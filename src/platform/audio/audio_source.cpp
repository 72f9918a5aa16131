/*
 * Keeps play positions in whole clip samples and moves them by unscaled frame time. Enabling a
 * source registers it with the clock, whose beginFrame advances the registered sources; disabling
 * it takes it out again. Deliberate changes of position raise serial_, while ordinary advancing
 * does not.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/magnitude_spectrum.hpp"
#include "platform/core/world.hpp"

namespace eng {
namespace {
// Incremented before use, so the first id is 1 and 0 stays free for the renderer to mark a
// source's own clip.
std::uint64_t nextOneShotId = 0;

// Whole samples in `seconds` at `rate` samples a second, carrying the remainder.
long long samplesOf(double seconds, double rate, double& fraction) {
    // At 44100 samples a second, 0.016 s is 705.6: 705 are returned and 0.6 is carried, so the
    // next such frame reaches 706.2 and returns 706.
    const double exact = seconds * rate + fraction;
    const auto whole = static_cast<long long>(exact);
    fraction = exact - static_cast<double>(whole);
    return whole;
}
} // namespace

std::shared_ptr<AudioClip> AudioClip::silent(std::string name, double seconds, int frequency) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->frequency = frequency;
    c->samples = static_cast<long long>(std::llround(seconds * frequency));
    return c;
}

void AudioSource::awake() {
    if (playOnAwake && clip)
        play();
}

void AudioSource::onEnable() {
    world().system<AudioClock>().add(this);
}

void AudioSource::onDisable() {
    // A disabled source falls silent.
    playing_ = false;
    oneShots_.clear();
    world().system<AudioClock>().remove(this);
}

void AudioSource::play() {
    ++serial_;
    position_ = 0;
    fraction_ = 0.0;
    playing_ = clip != nullptr && isActiveAndEnabled();
}

void AudioSource::stop() {
    ++serial_;
    playing_ = false;
    position_ = 0;
    fraction_ = 0.0;
}

void AudioSource::unPause() {
    // The position is kept, but the new serial makes a renderer that ran ahead return to it.
    ++serial_;
    playing_ = clip != nullptr && isActiveAndEnabled();
}

void AudioSource::playOneShot(ClipRef oneShot, float volumeScale) {
    if (oneShot && isActiveAndEnabled())
        oneShots_.push_back({std::move(oneShot), volumeScale, 0, ++nextOneShotId, 0.0});
}

void AudioSource::setTimeSamples(long long samples) {
    ++serial_;
    // The upper bound is the clip's end itself, which the next advance of a playing source wraps
    // or finishes.
    position_ = clip ? std::clamp<long long>(samples, 0, clip->samples) : 0;
    fraction_ = 0.0;
}

double AudioSource::time() const {
    return clip && clip->frequency > 0 ? static_cast<double>(position_) / clip->frequency : 0.0;
}

void AudioSource::advance(double seconds) {
    // A negative pitch counts as 0, so the sound stands still and never runs backwards.
    const double rate = std::max(0.0f, pitch);
    // One-shots move before the early return below, so they play on while the source's own clip is
    // paused or stopped.
    for (auto& shot : oneShots_)
        shot.position += samplesOf(seconds * rate, shot.clip->frequency, shot.fraction);
    std::erase_if(oneShots_, [](const OneShot& s) { return s.position >= s.clip->samples; });
    if (!playing_ || !clip || clip->samples <= 0)
        return;
    position_ += samplesOf(seconds * rate, clip->frequency, fraction_);
    if (position_ >= clip->samples) {
        if (loop) {
            // The remainder copes with a frame longer than the clip: position 250 in a clip of 100
            // samples becomes 50.
            position_ %= clip->samples;
        } else {
            playing_ = false;
            position_ = 0;
        }
    }
}

void AudioSource::getSpectrumData(std::span<float> out, int channel) const {
    sourceSpectrum(*this, world().system<AudioClock>().outputSampleRate(), channel, out);
}

void AudioClock::beginFrame(World& world) {
    const double dt = world.time().unscaledDeltaTime;
    for (AudioSource* s : sources_)
        s->advance(dt);
}

void AudioClock::add(AudioSource* s) {
    // A source listed twice would advance twice per frame.
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end())
        sources_.push_back(s);
}

void AudioClock::remove(AudioSource* s) {
    std::erase(sources_, s);
}

} // namespace eng
