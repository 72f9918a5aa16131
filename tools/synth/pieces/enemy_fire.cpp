// The enemies' shots: each weapon has a voice of its own, and none dives in pitch like the
// ship's laser, so a player hears at once who fired.
#include <cmath>

#include "dsp/effects.hpp"
#include "dsp/envelopes.hpp"
#include "dsp/filters.hpp"
#include "dsp/master.hpp"
#include "dsp/oscillators.hpp"
#include "pieces/pieces.hpp"

namespace synth {
namespace {

Rendered mono(Stereo sound, float peak) {
    Rendered out;
    out.channels = finish(std::move(sound),
                          {.channels = 1, .targetPeak = peak, .knee = 0.7f, .fadeOut = 0.005});
    return out;
}

} // namespace

Rendered enemyCanon() {
    // A heavy thump: a sine dropping from a punch into the sub, a muffled puff of air and a
    // dull knock on top.
    Stereo s(static_cast<std::size_t>(framesOf(0.34)));
    Noise rng(701);
    Svf puff;
    OnePole knock(1800.0);
    double phase = 0.0;
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += (42.0 + 110.0 * std::exp(-t / 0.045)) / kSampleRate;
        const double body = std::sin(2.0 * kPi * phase) * decayCurve(t, 0.3, 4.5);
        if (i % 16 == 0)
            puff.set(250.0 + 1400.0 * std::exp(-t / 0.03), 0.9);
        const double air = puff.lowpass(rng.white()) * decayCurve(t, 0.16, 3.5);
        const double hit = knock.low(rng.white()) * decayCurve(t, 0.012, 2.0);
        const auto v = drive(static_cast<float>(body + 0.7 * air + 1.5 * hit), 0.2f);
        s.add(i, v, v);
    }
    return mono(std::move(s), 0.62f);
}

Rendered enemyGun() {
    // A short electric zap: a buzzing square, rattled by a fast wobble, through a resonant band
    // that sweeps up, so it crackles rather than dives.
    Stereo s(static_cast<std::size_t>(framesOf(0.13)));
    Oscillator buzz(Wave::Square), wobble(Wave::Sine);
    Svf band;
    Noise rng(702);
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 210.0 * (1.0 + 0.35 * wobble.next(70.0));
        if (i % 16 == 0)
            band.set(900.0 + 3200.0 * smoothRise(t, 0.1), 3.0);
        const double v = band.bandpass(static_cast<float>(buzz.next(hz) + 0.3 * rng.white()));
        const double env = decayCurve(t, 0.13, 2.5) * smoothRise(t, 0.002);
        const auto x = static_cast<float>(2.2 * v * env);
        s.add(i, x, x);
    }
    return mono(std::move(s), 0.55f);
}

Rendered enemyPulse() {
    // A rising whine: two slightly detuned tones climbing together with a quick vibrato, a
    // little breath on top, and a tail that fades out high.
    Stereo s(static_cast<std::size_t>(framesOf(0.24)));
    Oscillator a(Wave::Triangle), b(Wave::Triangle, 0.25), vibrato(Wave::Sine);
    Noise rng(703);
    OnePole breath(5000.0);
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = (520.0 + 1100.0 * smoothRise(t, 0.2)) * (1.0 + 0.02 * vibrato.next(28.0));
        const double tone = a.next(hz) + 0.35 * b.next(hz * 1.012);
        const double air = breath.high(rng.white()) * 0.15;
        const double env = smoothRise(t, 0.015) * decayCurve(t, 0.24, 1.6);
        const auto x = static_cast<float>((tone + air) * env);
        s.add(i, x, x);
    }
    return mono(std::move(s), 0.5f);
}

} // namespace synth
