// The short, mono sounds of play and of the menus.
#include <array>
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

// Takes the buffer by value so that callers can move it in. The result is a single channel scaled
// to the given peak, which is why the sounds can mix their layers at convenient levels; the 5 ms
// fade keeps the cut end from clicking.
Rendered finished(Stereo sound, float peak) {
    Rendered out;
    out.channels = finish(std::move(sound),
                          {.channels = 1, .targetPeak = peak, .knee = 0.7f, .fadeOut = 0.005});
    return out;
}

// A struck metal object: inharmonic partials, each with its own decay, a falling-pitch ping and
// a noisy strike.
struct Partial {
    // Multiplies the base frequency given to metalHit; decay below is in seconds.
    double ratio;
    double level;
    double decay;
};
// N ties the phase array to the number of partials. A ringHz of 0 leaves out the ring modulation.
template <std::size_t N>
Rendered metalHit(double baseHz, const std::array<Partial, N>& partials, double seconds,
                  std::uint32_t seed, double ringHz) {
    Stereo s(static_cast<std::size_t>(framesOf(seconds)));
    Noise rng(seed);
    OnePole strike(2500.0);
    std::array<double, N> phase{};
    double body = 0.0;
    Oscillator ring(Wave::Square);
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Starts 4% sharp and settles with a 15 ms time constant: a 640 Hz base begins at 665.6 Hz
        // and is near 649 Hz after 15 ms.
        const double bend = 1.0 + 0.04 * std::exp(-t / 0.015);
        double metal = 0.0;
        for (std::size_t p = 0; p < N; ++p) {
            // Phase is summed in cycles sample by sample, because the frequency moves; computing
            // it as frequency times t would bend the pitch wrongly.
            phase[p] += baseHz * partials[p].ratio * bend / kSampleRate;
            metal += partials[p].level * std::sin(2.0 * kPi * phase[p]) *
                     decayCurve(t, partials[p].decay, 4.0);
        }
        if (ringHz > 0.0) // ring modulation roughens it
            metal = metal * (0.7 + 0.3 * ring.next(ringHz));
        // The body follows the same bend, from about 177 Hz down to 170 Hz, so thump and metal
        // drop together.
        body += 170.0 * bend / kSampleRate;
        const double thump = 0.5 * std::sin(2.0 * kPi * body) * decayCurve(t, 0.05, 3.0);
        const double hit = strike.high(rng.white()) * decayCurve(t, 0.006, 2.0);
        const auto v = drive(static_cast<float>(metal * 0.5 + thump + hit * 0.6), 0.15f);
        s.add(i, v, v);
    }
    return finished(std::move(s), 0.8f);
}

} // namespace

Rendered enemyHit1() {
    // The partials start from 640, 1766, 3456 and 5715 Hz before the bend, and the higher ones die
    // sooner, so the sound darkens as it rings.
    return metalHit(
        640.0,
        std::array<Partial, 4>{
            Partial{1.0, 1.0, 0.22}, {2.76, 0.55, 0.14}, {5.40, 0.35, 0.09}, {8.93, 0.2, 0.06}},
        0.25, 601, 0.0);
}

Rendered enemyHit2() {
    // The third and fourth partials lie only about 146 Hz apart, which adds roughness on top of
    // the 1430 Hz ring modulation.
    return metalHit(910.0,
                    std::array<Partial, 6>{Partial{1.0, 1.0, 0.17},
                                           {1.593, 0.7, 0.15},
                                           {2.135, 0.5, 0.12},
                                           {2.295, 0.5, 0.1},
                                           {2.917, 0.3, 0.07},
                                           {3.598, 0.2, 0.05}},
                    0.2, 602, 1430.0);
}

Rendered enemyHit3() {
    // FM clang: an inharmonic modulator whose depth collapses right after the strike.
    Stereo s(static_cast<std::size_t>(framesOf(0.26)));
    Noise rng(603);
    OnePole strike(3000.0);
    double carrier = 0.0, modulator = 0.0;
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The depth is 5.6 at the strike, about 2.4 after 40 ms, and settles at 0.6, so some clang
        // remains in the tail.
        const double index = 5.0 * std::exp(-t / 0.04) + 0.6;
        carrier += 520.0 / kSampleRate;
        modulator += 520.0 * 1.41 / kSampleRate;
        const double v = std::sin(2.0 * kPi * carrier + index * std::sin(2.0 * kPi * modulator)) *
                         decayCurve(t, 0.26, 4.5);
        const double hit = strike.high(rng.white()) * decayCurve(t, 0.005, 2.0);
        const auto x = static_cast<float>(v * 0.7 + hit * 0.6);
        s.add(i, x, x);
    }
    return finished(std::move(s), 0.8f);
}

Rendered shipHit() {
    // A heavy thud with a crunch of torn plating and a falling warning buzz.
    Stereo s(static_cast<std::size_t>(framesOf(0.42)));
    Noise rng(604);
    Svf crunch;
    Oscillator buzz(Wave::Square);
    Svf buzzTone;
    buzzTone.set(1800.0, 0.8);
    double phase = 0.0;
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The thud drops from 170 Hz towards 50 Hz, passing about 94 Hz after 40 ms.
        phase += (50.0 + 120.0 * std::exp(-t / 0.04)) / kSampleRate;
        const double thud = std::sin(2.0 * kPi * phase) * decayCurve(t, 0.32, 3.5);
        // Retuning once per 16 samples saves work while the sweep still sounds smooth. Index 0
        // qualifies, so the filter is set before its first sample.
        if (i % 16 == 0)
            crunch.set(400.0 + 2800.0 * std::exp(-t / 0.05), 1.0);
        const double noise = crunch.lowpass(rng.white()) * decayCurve(t, 0.2, 4.0);
        // The buzz falls from 720 Hz towards 120 Hz; the 10 ms rise keeps it out of the way of the
        // initial thud.
        const double zap = buzzTone.lowpass(buzz.next(600.0 * std::exp(-t / 0.15) + 120.0)) *
                           decayCurve(t, 0.3, 3.0) * smoothRise(t, 0.01);
        const auto v = drive(static_cast<float>(thud + 0.8 * noise + 0.25 * zap), 0.3f);
        s.add(i, v, v);
    }
    return finished(std::move(s), 0.7f);
}

Rendered stonePickup() {
    // Two bright bell notes a fifth apart, the second a moment later, with an airy sparkle.
    Stereo s(static_cast<std::size_t>(framesOf(0.7)));
    const Tempo t{60.0}; // one beat per second, so beats read as seconds
    bell(s, t, {0.0, 0.3, 88.0, 1.0f}, {.ratio = 2.0, .index = 1.6, .decay = 0.5, .gain = 0.5f});
    // Note 95 is seven semitones above 88. Its start and decay add up to 0.67 s, inside the 0.7 s
    // buffer; lengthen the buffer if either grows.
    bell(s, t, {0.07, 0.3, 95.0, 1.0f}, {.ratio = 2.0, .index = 1.4, .decay = 0.6, .gain = 0.5f});
    bell(s, t, {0.07, 0.3, 107.0, 0.5f}, {.ratio = 3.0, .index = 0.8, .decay = 0.35, .gain = 0.2f});
    return finished(std::move(s), 0.7f);
}

Rendered click1() {
    // A crisp tick for switching menu sections.
    Stereo s(static_cast<std::size_t>(framesOf(0.06)));
    Noise rng(605);
    OnePole air(6000.0);
    double phase = 0.0;
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Drops from 1900 Hz towards 1200 Hz within a few milliseconds, which the ear takes as a
        // tick more than as a note.
        phase += (1200.0 + 700.0 * std::exp(-t / 0.008)) / kSampleRate;
        const double v = std::sin(2.0 * kPi * phase) * decayCurve(t, 0.05, 4.0) +
                         0.4 * air.high(rng.white()) * decayCurve(t, 0.003, 2.0);
        s.add(i, static_cast<float>(v), static_cast<float>(v));
    }
    return finished(std::move(s), 0.5f);
}

Rendered click2() {
    // Confirm: two rising square blips, for an upgrade bought.
    Stereo s(static_cast<std::size_t>(framesOf(0.17)));
    Svf tone;
    tone.set(4000.0, 0.7);
    Oscillator osc(Wave::Square);
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const bool second = t >= 0.055;
        // Time restarts for the second blip, so it gets its own decay and its own 2 ms rise. The
        // oscillator runs on through the change from 880 to 1318.5 Hz, and the rise hides the
        // jump.
        const double local = second ? t - 0.055 : t;
        const double env = second ? decayCurve(local, 0.11, 3.0) : decayCurve(local, 0.05, 2.0);
        const double v =
            tone.lowpass(osc.next(second ? 1318.5 : 880.0)) * env * smoothRise(local, 0.002);
        s.add(i, static_cast<float>(v), static_cast<float>(v));
    }
    return finished(std::move(s), 0.5f);
}

Rendered click3() {
    // A soft falling blip, for going back.
    Stereo s(static_cast<std::size_t>(framesOf(0.12)));
    Oscillator osc(Wave::Triangle);
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Glides from 660 Hz down to 440 Hz over the first 80 ms, then holds.
        const double hz = 440.0 + 220.0 * (1.0 - smoothRise(t, 0.08));
        const double v = osc.next(hz) * decayCurve(t, 0.12, 3.0) * smoothRise(t, 0.002);
        s.add(i, static_cast<float>(v), static_cast<float>(v));
    }
    return finished(std::move(s), 0.5f);
}

Rendered click4() {
    // Launch: a sweep that rises two octaves and lands on a chime, for starting a level.
    Stereo s(static_cast<std::size_t>(framesOf(0.55)));
    Svf tone;
    Oscillator osc(Wave::Pulse, 0.0, 0.35);
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double rise = smoothRise(t, 0.22);
        if (i % 16 == 0)
            tone.set(800.0 + 4000.0 * rise, 1.4);
        // The exponent goes from 0 to 2, so the pitch climbs evenly in octaves: 330 Hz at the
        // start, 660 Hz at half the rise, 1320 Hz at the end.
        const double hz = 330.0 * std::exp2(2.0 * rise);
        // The sweep fades between 0.18 and 0.26 s. Before 0.18 the second rise gets a negative
        // time and has to give 0 there.
        const double env = smoothRise(t, 0.02) * (1.0 - smoothRise(t - 0.18, 0.08));
        const auto v = static_cast<float>(tone.lowpass(osc.next(hz)) * env * 0.6);
        s.add(i, v, v);
    }
    const Tempo beatsAsSeconds{60.0};
    // Enters at 0.22 s, just as the sweep reaches its top and while it is still fading, so the two
    // overlap. With its 0.33 s decay it ends with the 0.55 s buffer.
    bell(s, beatsAsSeconds, {0.22, 0.3, 93.0, 1.0f},
         {.ratio = 2.0, .index = 1.5, .decay = 0.33, .gain = 0.55f});
    return finished(std::move(s), 0.6f);
}

Rendered explosion() {
    Stereo s(static_cast<std::size_t>(framesOf(1.4)));
    // The three layers all start at frame 0 and add up in one buffer, so their order does not
    // matter; finished sets the overall level.
    blast(s, 0, 1.35, 0.8f, 606);
    boom(s, 0, 1.1, 1.0f);
    kick(s, 0, Kick{.startHz = 200.0, .endHz = 50.0, .decay = 0.3, .drive = 0.6f, .gain = 0.8f},
         1.0f);
    return finished(std::move(s), 0.9f);
}

Rendered laser() {
    // The ship's shot: a narrow pulse diving in pitch, short so rapid fire stays clean.
    Stereo s(static_cast<std::size_t>(framesOf(0.16)));
    Oscillator pulse(Wave::Pulse, 0.0, 0.25), sub(Wave::Saw, 0.5);
    Svf tone;
    Noise rng(607);
    for (long i = 0; i < static_cast<long>(s.frames()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Dives from 1720 Hz towards 320 Hz, passing about 835 Hz after 35 ms; the saw follows an
        // octave below.
        const double hz = 320.0 + 1400.0 * std::exp(-t / 0.035);
        if (i % 16 == 0)
            tone.set(1500.0 + 5000.0 * std::exp(-t / 0.04), 1.2);
        // The noise burst is mixed in before the filter, so the closing cutoff darkens it together
        // with the two oscillators.
        const double v = tone.lowpass(static_cast<float>(pulse.next(hz) + 0.4 * sub.next(hz * 0.5) +
                                                         0.2 * rng.white() * std::exp(-t / 0.005)));
        const double env = decayCurve(t, 0.16, 3.5) * smoothRise(t, 0.001);
        s.add(i, static_cast<float>(v * env), static_cast<float>(v * env));
    }
    return finished(std::move(s), 0.55f);
}

} // namespace synth
