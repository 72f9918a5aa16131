// The sounds of the pickups and the power-up wall.
#include <cmath>

#include "dsp/effects.hpp"
#include "dsp/envelopes.hpp"
#include "dsp/filters.hpp"
#include "dsp/instruments.hpp"
#include "dsp/master.hpp"
#include "dsp/oscillators.hpp"
#include "pieces/pieces.hpp"

namespace synth {
namespace {

Rendered finishedMono(Stereo sound, float peak) {
    Rendered out;
    out.channels = finish(std::move(sound),
                          {.channels = 1, .targetPeak = peak, .knee = 0.7f, .fadeOut = 0.005});
    return out;
}

} // namespace

Rendered powerUpCollect() {
    // A quick rising arpeggio of bright blips ending on a ringing bell: brighter and longer than
    // a stone's two notes, so a pickup is heard among them.
    Stereo s(static_cast<std::size_t>(framesOf(0.75)));
    Svf tone;
    tone.set(5000.0, 0.8);
    Oscillator osc(Wave::Pulse, 0.0, 0.3);
    const double notes[] = {76.0, 80.0, 83.0, 88.0}; // E5 G#5 B5 E6
    constexpr double kStep = 0.055;
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const int n = static_cast<int>(t / kStep);
        if (n > 3)
            break;
        const double local = t - n * kStep;
        const double env = decayCurve(local, kStep * 1.6, 2.5) * smoothRise(local, 0.002);
        const auto v = static_cast<float>(tone.lowpass(osc.next(midiToHz(notes[n]))) * env * 0.5);
        s.add(i, v, v);
    }
    const Tempo beatsAsSeconds{60.0};
    bell(s, beatsAsSeconds, {3 * kStep, 0.4, 88.0, 1.0f},
         {.ratio = 2.0, .index = 1.8, .decay = 0.45, .gain = 0.5f});
    bell(s, beatsAsSeconds, {3 * kStep + 0.02, 0.4, 100.0, 0.5f},
         {.ratio = 3.0, .index = 0.9, .decay = 0.3, .gain = 0.2f});
    return finishedMono(std::move(s), 0.7f);
}

Rendered powerUpWall() {
    // The wall's release: a zap, then a roar of noise whose band sweeps up with a swelling low
    // saw chord beneath, fading as the wall leaves.
    Stereo s(static_cast<std::size_t>(framesOf(1.3)));
    Noise rng(611);
    Svf sweep, body;
    Oscillator a(Wave::Saw, 0.0), b(Wave::Saw, 0.37), zap(Wave::Square);
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 16 == 0) {
            sweep.set(400.0 + 5200.0 * smoothRise(t, 0.9), 2.2);
            body.set(300.0 + 1600.0 * smoothRise(t, 0.5) * (1.0 - smoothRise(t - 0.6, 0.6)), 1.0);
        }
        const double swell = smoothRise(t, 0.12) * decayCurve(t, 1.3, 2.5);
        const double roar = sweep.bandpass(rng.white()) * swell;
        const double chord = body.lowpass(static_cast<float>(a.next(55.0) + b.next(82.4))) * swell;
        const double click =
            zap.next(1800.0 * std::exp(-t / 0.03) + 200.0) * decayCurve(t, 0.09, 3.0);
        const auto v = drive(static_cast<float>(0.9 * roar + 0.6 * chord + 0.3 * click), 0.25f);
        s.add(i, v, v);
    }
    return finishedMono(std::move(s), 0.75f);
}

} // namespace synth
