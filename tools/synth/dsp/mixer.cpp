/*
 * Sums instrument buses into one stereo mix. Callers fill the buses they get from bus and set the
 * duck before mixdown, which consumes the buses: afterwards references to them are dead and a
 * second mixdown has nothing left to sum.
 */
#include "dsp/mixer.hpp"

namespace synth {

Mixer::Mixer(std::size_t frames, Reverb::Settings reverb, double delaySeconds, double delayFeedback)
    : frames_(frames)
    , reverb_(reverb)
    , delaySeconds_(delaySeconds)
    , delayFeedback_(delayFeedback) {}

Stereo& Mixer::bus(Send send) {
    // Adding at the end of a deque leaves references to its elements valid, so earlier buses can
    // still be written.
    buses_.emplace_back(Stereo(frames_), send);
    return buses_.back().first;
}

void Mixer::duckOn(const std::vector<long>& kicks, float depth, double releaseSeconds) {
    kicks_ = kicks;
    depth_ = depth;
    duckRelease_ = releaseSeconds;
}

Stereo Mixer::mixdown(float reverbGain, float delayGain) {
    Stereo dry(frames_), reverbIn(frames_), delayIn(frames_);
    const std::vector<float> duck = duckCurve(frames_, kicks_, depth_, duckRelease_);
    while (!buses_.empty()) {
        auto& [audio, send] = buses_.front();
        // Ducking changes the bus itself, so the dry signal and both sends dip together.
        if (send.ducked && depth_ > 0.0f)
            applyGain(audio, duck);
        dry.mix(audio, send.gain);
        if (send.reverb > 0.0f)
            reverbIn.mix(audio, send.gain * send.reverb);
        if (send.delay > 0.0f)
            delayIn.mix(audio, send.gain * send.delay);
        buses_.pop_front(); // frees the bus's memory as soon as it is mixed
    }
    Stereo echoes(frames_);
    PingPongDelay(delaySeconds_, delayFeedback_).process(delayIn, echoes, delayGain);
    dry.mix(echoes, 1.0f);
    // The reverb also takes in the echoes, so the delay has to run first.
    reverbIn.mix(echoes, 0.5f);
    Reverb(reverb_).process(reverbIn, dry, reverbGain);
    return dry;
}

} // namespace synth
