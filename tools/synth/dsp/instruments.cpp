/*
 * Renders notes and drum hits sample by sample and adds them to a shared stereo buffer, so
 * overlapping sounds mix. Pitched notes run from oscillators through filter, drive and envelope;
 * drums combine swept sines, square waves and filtered noise under decay curves. Random values
 * come from generators local to each call, seeded from the arguments, so a hit does not depend on
 * what was rendered before it. Sweeping sounds accumulate phase step by step, since multiplying a
 * changing frequency by time would give the wrong pitch.
 */
#include "dsp/instruments.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/effects.hpp"
#include "dsp/filters.hpp"

namespace synth {
namespace {
constexpr int kControlRate = 16; // samples between filter updates
}

void play(Stereo& out, const Tempo& tempo, const Note& note, const Patch& p, std::uint32_t seed) {
    const long start = tempo.frame(note.beat);
    const double gate = tempo.seconds(note.length);
    const long frames = framesOf(p.amp.end(gate)) + 1;
    const int voices = std::max(1, p.unison);

    // The seed mixes the start frame with the pitch in sixteenths of a semitone, so notes that
    // differ in either get their own oscillator phases and noise.
    Noise rng(seedOf(seed, static_cast<std::uint32_t>(start),
                     static_cast<std::uint32_t>(note.pitch * 16.0)));
    std::vector<Oscillator> osc;
    std::vector<double> ratio;
    std::vector<PanGains> pans;
    for (int v = 0; v < voices; ++v) {
        // Voices spread evenly over -0.5..0.5, and a lone voice sits at 0. With three voices and
        // detune 0.2 they lie at -0.1, 0 and +0.1 semitones; with width 1 and centre pan they lie
        // at -1, 0 and 1.
        const double spread = voices > 1 ? static_cast<double>(v) / (voices - 1) - 0.5 : 0.0;
        osc.emplace_back(p.wave, rng.uniform(), p.pulseWidth);
        ratio.push_back(std::exp2(spread * p.detune / 12.0));
        pans.push_back(panGains(std::clamp(p.pan + 2.0 * spread * p.width, -1.0, 1.0)));
    }
    // Its phase is drawn even when the second oscillator is off, so switching it on leaves the
    // noise that follows unchanged.
    Oscillator second(p.secondWave, rng.uniform(), p.pulseWidth);
    const PanGains centre = panGains(p.pan);
    Svf filterL, filterR;
    // Voices with unrelated phases add in power, not amplitude, so the square root keeps the
    // loudness about even as unison grows.
    const float norm = 1.0f / std::sqrt(static_cast<float>(voices));
    const double secondRatio = std::exp2(p.secondSemitones / 12.0);
    // A steady note reuses one frequency and skips the conversion from pitch on each sample.
    const bool bends = note.glideFrom >= 0.0 || p.scoop > 0.0 || p.vibratoDepth > 0.0;
    const double steadyHz = midiToHz(note.pitch);

    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double pitch = note.pitch;
        // A negative glideFrom means no glide. Going from 60 to 64, the pitch is 62 halfway
        // through glideTime, since smoothRise is 0.5 there.
        if (note.glideFrom >= 0.0 && t < p.glideTime)
            pitch += (note.glideFrom - note.pitch) * (1.0 - smoothRise(t, p.glideTime));
        if (p.scoop > 0.0)
            pitch -= p.scoop * (1.0 - smoothRise(t, p.scoopTime));
        // Vibrato fades in over 0.4 s after its delay, so the pitch does not jump when it begins.
        if (p.vibratoDepth > 0.0 && t > p.vibratoDelay)
            pitch += p.vibratoDepth * smoothRise(t - p.vibratoDelay, 0.4) *
                     std::sin(2.0 * kPi * p.vibratoRate * t);
        const double hz = bends ? midiToHz(pitch) : steadyHz;

        // The first pass sets the filters before they see a sample; after that they are updated at
        // intervals to save the cost of the tangent.
        if (i % kControlRate == 0) {
            // keyTrack 1 doubles the base cutoff for each octave above pitch 60, and 0.5 raises it
            // by about 1.41. The envelope and the LFO then add plain hertz; Svf::set clamps a sum
            // that leaves its range.
            double cutoff = p.cutoff * std::exp2(p.keyTrack * (pitch - 60.0) / 12.0) +
                            p.envAmount * p.filterEnv.at(t, gate);
            // The LFO runs on song time, not note time, so notes sounding together share one
            // sweep.
            if (p.lfoCutoff > 0.0)
                cutoff +=
                    p.lfoCutoff * std::sin(2.0 * kPi * p.lfoRate * (tempo.seconds(note.beat) + t));
            filterL.set(cutoff, p.resonance);
            filterR.set(cutoff, p.resonance);
        }

        float l = 0.0f, r = 0.0f;
        for (int v = 0; v < voices; ++v) {
            const float s =
                osc[static_cast<std::size_t>(v)].next(hz * ratio[static_cast<std::size_t>(v)]);
            l += s * pans[static_cast<std::size_t>(v)].left;
            r += s * pans[static_cast<std::size_t>(v)].right;
        }
        l *= norm;
        r *= norm;
        float mono = 0.0f;
        if (p.second)
            mono += p.secondLevel * second.next(hz * secondRatio);
        if (p.noise > 0.0f)
            mono += p.noise * rng.white();
        l += mono * centre.left;
        r += mono * centre.right;

        l = filterL.lowpass(l);
        r = filterR.lowpass(r);
        // Drive comes before the amplitude envelope, so the distortion does not thin out as the
        // note fades.
        if (p.drive > 0.0f) {
            l = synth::drive(l, p.drive);
            r = synth::drive(r, p.drive);
        }
        const auto a = static_cast<float>(p.amp.at(t, gate)) * p.gain * note.velocity;
        out.add(start + i, l * a, r * a);
    }
}

// The notes share one seed; play mixes in start and pitch, so two notes equal in both get the same
// phases.
void playAll(Stereo& out, const Tempo& tempo, const std::vector<Note>& notes, const Patch& patch,
             std::uint32_t seed) {
    for (const Note& n : notes)
        play(out, tempo, n, patch, seed);
}

void bell(Stereo& out, const Tempo& tempo, const Note& note, const Bell& b) {
    const long start = tempo.frame(note.beat);
    const long frames = framesOf(b.decay);
    const double hz = midiToHz(note.pitch);
    // High notes get a shallower modulation so their sidebands stay well under Nyquist.
    const double maxIndex = std::max(0.0, (16000.0 - hz) / (hz * b.ratio) - 1.0);
    // At 1000 Hz and ratio 3.5 the cap is 15000 / 3500 - 1, about 3.29. At 4000 Hz it would be
    // negative and becomes 0, which leaves a plain sine.
    const double depth = std::min(b.index, maxIndex);
    const PanGains pan = panGains(b.pan);
    double carrier = 0.0, modulator = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The 2 ms rise avoids a click at the start. The modulation below decays with curve 9
        // against 5 here, so the bell loses brightness sooner than level.
        const double env = decayCurve(t, b.decay, 5.0) * smoothRise(t, 0.002);
        const double index = depth * decayCurve(t, b.decay, 9.0);
        const double m = std::sin(2.0 * kPi * modulator);
        const double v = std::sin(2.0 * kPi * carrier + index * m);
        carrier += hz / kSampleRate;
        modulator += hz * b.ratio / kSampleRate;
        // Phases count cycles, so dropping whole ones leaves the sine unchanged and keeps the
        // values small and precise.
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
        out.addPanned(start + i, static_cast<float>(v * env) * b.gain * note.velocity, pan);
    }
}

void kick(Stereo& out, long at, const Kick& k, float velocity) {
    const long frames = framesOf(k.decay);
    double phase = 0.0;
    Noise rng(seedOf(0x4b1c, static_cast<std::uint32_t>(at)));
    OnePole clickTone(3000.0);
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The fall has a time constant of 0.35 * sweep, so about 94 % of the drop is done at t =
        // sweep.
        const double hz = k.endHz + (k.startHz - k.endHz) * std::exp(-t / (k.sweep * 0.35));
        phase += hz / kSampleRate;
        const double body = std::sin(2.0 * kPi * phase) * decayCurve(t, k.decay, 3.0);
        const double click = k.click * clickTone.low(rng.white()) * decayCurve(t, 0.006, 3.0);
        // Gain and velocity come after the drive, so a softer hit is quieter but equally
        // distorted. The 0.7071 below puts equal power on both sides.
        const float v = drive(static_cast<float>(body + click), k.drive) * k.gain * velocity;
        out.add(at + i, v * 0.7071f, v * 0.7071f);
    }
}

void snare(Stereo& out, long at, const Snare& s, float velocity, std::uint32_t seed) {
    // Covers the longer of the two decays; the shorter part is 0 once its own curve has ended.
    const long frames = framesOf(std::max(s.toneDecay, s.noiseDecay));
    Noise rng(seedOf(seed, static_cast<std::uint32_t>(at)));
    Svf band;
    band.set(s.noiseHz, 0.6);
    OnePole lowCut(900.0);
    double p1 = 0.0, p2 = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Both tones start half as high again and settle quickly: the factor is 1.5 at the start
        // and about 1.18 after 10 ms.
        const double bend = 1.0 + 0.5 * std::exp(-t / 0.01);
        p1 += s.toneHz * bend / kSampleRate;
        p2 += s.toneHz * 1.78 * bend / kSampleRate;
        const double body = (std::sin(2.0 * kPi * p1) + 0.5 * std::sin(2.0 * kPi * p2)) *
                            decayCurve(t, s.toneDecay, 4.0);
        // One noise sample feeds both filters, so the band and the bright part above it belong to
        // the same burst.
        const float n = rng.white();
        const double noise =
            (0.75 * band.bandpass(n) + 0.3 * lowCut.high(n)) * decayCurve(t, s.noiseDecay, 4.5);
        const auto v = static_cast<float>((s.tone * body + noise) * s.gain * velocity);
        out.add(at + i, v * 0.7071f, v * 0.7071f);
    }
}

void clap(Stereo& out, long at, float velocity, float gain, std::uint32_t seed) {
    const long frames = framesOf(0.25);
    Noise rng(seedOf(seed, static_cast<std::uint32_t>(at)));
    Svf band;
    band.set(1300.0, 1.2);
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Three quick bursts, then a tail: hands that do not quite meet at once.
        double env = 0.0;
        // Bursts start at 0, 11 and 22 ms and last 12 ms each; the tail runs from 33 to 233 ms,
        // inside the 250 ms rendered. decayCurve gives 0 for negative times, so the parts can
        // simply be summed.
        for (int b = 0; b < 3; ++b)
            env += decayCurve(t - b * 0.011, 0.012, 2.5);
        env += 0.7 * decayCurve(t - 0.033, 0.2, 4.0);
        const auto v = static_cast<float>(band.bandpass(rng.white()) * env * gain * velocity);
        out.add(at + i, v * 0.75f, v * 0.66f);
    }
}

void hat(Stereo& out, long at, double decay, float velocity, float gain, double pan,
         std::uint32_t seed) {
    static constexpr std::array<double, 6> kPartials = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    const long frames = framesOf(decay);
    Noise rng(seedOf(seed, static_cast<std::uint32_t>(at)));
    std::array<Oscillator, 6> squares;
    for (std::size_t i = 0; i < squares.size(); ++i)
        squares[i] = Oscillator(Wave::Square, rng.uniform());
    // Two high-passes in a row cut more steeply than one. The squares' base frequencies reach only
    // 2080 Hz, so what remains of them is mostly upper harmonics.
    Svf high1, high2;
    high1.set(7500.0, 0.8);
    high2.set(9000.0, 0.7);
    const PanGains g = panGains(pan);
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        float metal = 0.0f;
        for (std::size_t s = 0; s < squares.size(); ++s)
            metal += squares[s].next(kPartials[s] * 2.6);
        const float x = 0.16f * metal + 0.55f * rng.white();
        const float y = high2.highpass(high1.highpass(x));
        const auto env = static_cast<float>(decayCurve(t, decay, 5.0));
        out.addPanned(at + i, y * env * gain * velocity, g);
    }
}

void crash(Stereo& out, long at, double length, float velocity, float gain, std::uint32_t seed) {
    const long frames = framesOf(length);
    // The last seed value gives each side its own noise, which makes the crash wide, while the
    // ringing squares are shared and stay in the middle.
    Noise rngL(seedOf(seed, static_cast<std::uint32_t>(at), 1));
    Noise rngR(seedOf(seed, static_cast<std::uint32_t>(at), 2));
    Svf hl, hr;
    hl.set(4800.0, 0.6);
    hr.set(5200.0, 0.6);
    std::array<Oscillator, 4> ring = {Oscillator(Wave::Square), Oscillator(Wave::Square, 0.3),
                                      Oscillator(Wave::Square, 0.6), Oscillator(Wave::Square, 0.8)};
    static constexpr std::array<double, 4> kRing = {1187.0, 1563.0, 2244.0, 3011.0};
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = decayCurve(t, length, 4.0) * smoothRise(t, 0.003);
        float metal = 0.0f;
        for (std::size_t s = 0; s < ring.size(); ++s)
            metal += ring[s].next(kRing[s]);
        metal *= 0.06f;
        const auto l = static_cast<float>(hl.highpass(rngL.white() + metal) * env);
        const auto r = static_cast<float>(hr.highpass(rngR.white() + metal) * env);
        out.add(at + i, l * gain * velocity, r * gain * velocity);
    }
}

void tom(Stereo& out, long at, double hz, float velocity, float gain, double pan) {
    const long frames = framesOf(0.45);
    const PanGains g = panGains(pan);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch starts at 1.6 times hz and settles with a time constant of 30 ms, so a 100 Hz
        // tom begins at 160 Hz.
        phase += hz * (1.0 + 0.6 * std::exp(-t / 0.03)) / kSampleRate;
        const double v = std::sin(2.0 * kPi * phase) * decayCurve(t, 0.45, 4.0);
        out.addPanned(at + i, drive(static_cast<float>(v), 0.2f) * gain * velocity, g);
    }
}

void riser(Stereo& out, long from, long to, float gain, std::uint32_t seed) {
    Noise rngL(seedOf(seed, static_cast<std::uint32_t>(from), 1));
    Noise rngR(seedOf(seed, static_cast<std::uint32_t>(from), 2));
    Svf bl, br;
    // At least one frame, as the length is a divisor below; an empty or reversed span still
    // renders one.
    const long length = std::max(1L, to - from);
    for (long i = 0; i < length; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(length);
        if (i % kControlRate == 0) {
            // An exponential sweep climbs by equal intervals in equal times: 300 Hz at the start,
            // about 1643 Hz halfway and towards 9000 Hz at the end. The right side runs 7 % higher
            // for width.
            const double hz = 300.0 * std::pow(30.0, x);
            bl.set(hz, 2.0);
            br.set(hz * 1.07, 2.0);
        }
        // Swells, then closes fast right at the end so the next beat lands in space.
        const double env = x * x * (1.0 - smoothRise(x - 0.97, 0.03));
        out.add(from + i, static_cast<float>(bl.bandpass(rngL.white()) * env) * gain,
                static_cast<float>(br.bandpass(rngR.white()) * env) * gain);
    }
}

void boom(Stereo& out, long at, double length, float gain) {
    const long frames = framesOf(length);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Falls from 92 Hz towards 32 Hz with a time constant of 0.3 * length, so longer booms
        // also drop more slowly.
        const double hz = 32.0 + 60.0 * std::exp(-t / (length * 0.3));
        phase += hz / kSampleRate;
        const double v =
            std::sin(2.0 * kPi * phase) * decayCurve(t, length, 3.0) * smoothRise(t, 0.004);
        const auto s = static_cast<float>(v) * gain;
        out.add(at + i, s * 0.7071f, s * 0.7071f);
    }
}

void blast(Stereo& out, long at, double seconds, float gain, std::uint32_t seed) {
    // Three separate generators: the sides get different noise, and the irregular draws for the
    // sparks do not disturb either.
    Noise rngL(seedOf(seed, 1)), rngR(seedOf(seed, 2)), sparks(seedOf(seed, 3));
    Svf lowL, lowR;
    OnePole crackleTone(2500.0);
    const long frames = framesOf(seconds);
    double crackle = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 16 == 0) {
            // The cutoff falls from 8650 Hz towards 150 Hz, so the blast opens bright and ends as
            // a rumble.
            const double hz = 150.0 + 8500.0 * std::exp(-t / (seconds * 0.16));
            lowL.set(hz, 0.9);
            lowR.set(hz * 0.93, 0.9);
        }
        const double env = decayCurve(t, seconds, 4.0) * smoothRise(t, 0.003);
        // Sparse, decaying crackle: debris.
        if (sparks.uniform() < 0.004 * std::exp(-t / (seconds * 0.3)))
            crackle = sparks.white() * 1.5;
        // A spark sets the level and this lets it fade, halving in about 138 samples; a new spark
        // replaces the old one instead of adding to it.
        crackle *= 0.995;
        const float c = crackleTone.low(static_cast<float>(crackle));
        const auto l = static_cast<float>((lowL.lowpass(rngL.white()) + c) * env);
        const auto r = static_cast<float>((lowR.lowpass(rngR.white()) + c) * env);
        // Gain goes in before the drive here, so a louder blast is also more distorted.
        out.add(at + i, drive(l * gain, 0.3f), drive(r * gain, 0.3f));
    }
}

} // namespace synth
