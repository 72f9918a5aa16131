// Boss: tense and heavy, 128 BPM in D minor, 32 bars (60 s) that loop.
// Harmony leans on the flat second (Eb) and the major dominant (A), with a distorted galloping
// bass. A: drums, bass, strings; B: brass stabs and an alarm arpeggio; C: the lead; D: half-time
// toms building back to A. The four parts are written next to the track as its sections.
#include <cmath>

#include "dsp/master.hpp"
#include "dsp/mixer.hpp"
#include "pieces/arrange.hpp"
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/sections.hpp"

namespace synth {
namespace {

constexpr TrackSection kSections[] = {
    {"drive", 0, 8}, {"alarm", 8, 8}, {"lead", 16, 8}, {"toms", 24, 8}};

} // namespace

Rendered boss() {
    const Tempo tempo{128.0};
    const double loopBeats = tempo.bar(32);
    const auto loopFrames = static_cast<std::size_t>(tempo.frame(loopBeats));
    Mixer mix(loopFrames + static_cast<std::size_t>(framesOf(5.0)),
              {.room = 0.72, .damping = 0.6, .width = 0.9, .preDelay = 0.01, .lowCut = 300.0},
              tempo.seconds(0.75), 0.3);
    const auto A = tempo.bar(0), B = tempo.bar(8), C = tempo.bar(16), D = tempo.bar(24);

    const auto chords = progression("Dm:4 Eb:4 Dm:4 C:4 Bb:4 A:4 Dm:4 A:4", 3, 0.0, 4);

    // Low strings: dark, tight unison, filter breathing slowly.
    Stereo& strings = mix.bus({.gain = 1.0f, .reverb = 0.35f, .delay = 0.0f, .ducked = true});
    Patch stringSound = palette::pad();
    stringSound.unison = 5;
    stringSound.detune = 0.18;
    stringSound.cutoff = 900.0;
    stringSound.envAmount = 600.0;
    stringSound.amp = {0.25, 0.6, 0.85, 0.5};
    stringSound.gain = 0.11f;
    for (const Chord& c : chords) {
        auto v = closeVoicing(c.notes, 50);
        v.push_back(v.front() + 12);
        playAll(strings, tempo, arrange::held(v, c.beat, c.length, 0.9f), stringSound, 301);
    }

    // Distorted gallop bass; in D it holds long notes that tremble.
    Stereo& bass = mix.bus({.gain = 1.0f, .reverb = 0.0f, .delay = 0.0f, .ducked = true});
    Patch gallop = palette::bass();
    gallop.drive = 0.55f;
    gallop.cutoff = 300.0;
    gallop.envAmount = 1600.0;
    gallop.filterEnv = {0.002, 0.09, 0.1, 0.04};
    gallop.gain = 0.26f;
    std::vector<Chord> driving, held;
    for (const Chord& c : chords)
        (c.beat < D ? driving : held).push_back(c);
    playAll(bass, tempo, arrange::bassline(driving, "R.RR R.RR R.RR RORR", 0.25, 0.7, -1, 0.9f),
            gallop, 302);
    playAll(bass, tempo, arrange::bassline(held, "RRRR RRRR RRRR RROO", 0.25, 0.45, -1, 0.75f),
            gallop, 303);

    // Drums.
    Stereo& drums = mix.bus({.gain = 1.0f, .reverb = 0.1f, .delay = 0.0f, .ducked = false});
    Stereo& snareBus = mix.bus({.gain = 1.0f, .reverb = 0.35f, .delay = 0.0f, .ducked = false});
    const Kick kickSound{.startHz = 170.0,
                         .endHz = 44.0,
                         .decay = 0.38,
                         .click = 0.5f,
                         .drive = 0.45f,
                         .gain = 0.36f};
    std::vector<Hit> kickHits = repeatHits(hits("X...x...X..xx...", 0.25), 4.0, A, D);
    append(kickHits, repeatHits(hits("X.....x.........", 0.25), 4.0, D, loopBeats));
    const auto kickFrames = arrange::kicks(drums, tempo, kickHits, kickSound);
    mix.duckOn(kickFrames, 0.4f, 0.16);

    const Snare snareSound{
        .toneHz = 200.0, .noiseDecay = 0.2, .noiseHz = 3500.0, .tone = 0.6f, .gain = 1.0f};
    std::vector<Hit> snareHits = repeatHits(hits("....X.......X...", 0.25), 4.0, A, D);
    append(snareHits, repeatHits(hits("........X.......", 0.25), 4.0, D, tempo.bar(31)));
    for (int bar : {7, 15, 23}) // a flam into each new eight
        append(snareHits, hits("....X.......Xoxx", 0.25, tempo.bar(bar)));
    arrange::snares(snareBus, tempo, snareHits, snareSound, 304);

    arrange::hats(drums, tempo, repeatHits(hits("xoxoXoxoxoxoXoxo", 0.25), 4.0, A, D), 0.04, 0.14f,
                  0.3, 305);
    arrange::hats(drums, tempo, repeatHits(hits("..x...x...x...x.", 0.25), 4.0, C, D), 0.2, 0.1f,
                  -0.3, 306);
    arrange::hats(drums, tempo, repeatHits(hits("x.x.x.x.x.x.x.x.", 0.25), 4.0, D, loopBeats), 0.05,
                  0.12f, 0.3, 307);

    // Toms roll through D and tumble back into the top of the loop.
    Stereo& toms = mix.bus({.gain = 1.0f, .reverb = 0.25f, .delay = 0.0f, .ducked = false});
    for (int bar = 24; bar < 30; ++bar) {
        const double at = tempo.bar(bar);
        tom(toms, tempo.frame(at + 1.0), 110.0, 0.8f, 0.28f, -0.3);
        tom(toms, tempo.frame(at + 2.5), 82.0, 0.8f, 0.3f, 0.3);
        tom(toms, tempo.frame(at + 3.5), 82.0, 0.6f, 0.28f, 0.3);
    }
    for (int i = 0; i < 32; ++i) { // two bars of sixteenths, falling from high to floor tom
        const double at = tempo.bar(30) + i * 0.25;
        const double hz = 150.0 - 75.0 * i / 31.0;
        tom(toms, tempo.frame(at), hz, 0.45f + 0.017f * static_cast<float>(i), 0.3f,
            (i % 2 ? 0.4 : -0.4));
    }
    Stereo& fx = mix.bus({.gain = 1.0f, .reverb = 0.3f, .delay = 0.0f, .ducked = false});
    for (double at : {A, B, C, D})
        crash(fx, tempo.frame(at), 2.0, 1.0f, 0.2f, 308);
    boom(fx, tempo.frame(A), 1.4, 0.5f);
    boom(fx, tempo.frame(C), 1.4, 0.5f);
    riser(fx, tempo.frame(tempo.bar(28)), tempo.frame(loopBeats), 0.25f, 309);

    // Brass stabs on the one and the and-of-two, from B on.
    Stereo& stabs = mix.bus({.gain = 1.0f, .reverb = 0.3f, .delay = 0.15f, .ducked = false});
    Patch stab = palette::brass();
    stab.amp = {0.01, 0.18, 0.35, 0.12};
    stab.filterEnv = {0.01, 0.15, 0.2, 0.1};
    stab.scoop = 0.0;
    stab.gain = 0.3f;
    for (const Chord& c : chords) {
        if (c.beat < B)
            continue;
        const auto v = closeVoicing(c.notes, 62);
        for (double off : {0.0, 1.5})
            playAll(stabs, tempo, arrange::held(v, c.beat + off, 0.4, off == 0.0 ? 1.0f : 0.8f),
                    stab, 310);
    }

    // Alarm arpeggio: a thin square climbing the chord in B and D.
    Stereo& arp = mix.bus({.gain = 1.0f, .reverb = 0.2f, .delay = 0.3f, .ducked = true});
    Patch alarm = palette::pluck();
    alarm.wave = Wave::Pulse;
    alarm.pulseWidth = 0.3;
    alarm.second = false;
    alarm.cutoff = 900.0;
    alarm.envAmount = 2500.0;
    alarm.gain = 0.16f;
    const std::vector<int> order = {0, 1, 2, 3, 2, 1, 2, 3};
    for (const Chord& c : chords) {
        if ((c.beat >= B && c.beat < C) || c.beat >= D)
            playAll(arp, tempo, arpeggio(c, closeVoicing(c.notes, 62), order, 0.25, 0.5, 0.8f),
                    alarm, 311);
    }

    // Lead in C, an octave lower and darker under the toms in D.
    const auto tune = melody("d5 - - - - - e5 f5 | eb5 - - - d5 - bb4 - |"
                             "a4 - - - - - d5 - | c5 - - - e5 - g5 - |"
                             "f5 - - - d5 - f5 - | e5 - - - c#5 - e5 - |"
                             "d5 - - - f5 - a5 - | g#5 - - - a5 - - - |",
                             0.5, 0.0, 0.8f);
    Stereo& lead = mix.bus({.gain = 1.0f, .reverb = 0.25f, .delay = 0.3f, .ducked = false});
    Patch leadSound = palette::lead();
    leadSound.wave = Wave::Saw;
    leadSound.drive = 0.25f;
    leadSound.vibratoDepth = 0.3;
    leadSound.gain = 0.22f;
    playAll(lead, tempo, legato(shifted(tune, 0.0, C)), leadSound, 312);
    Patch dark = leadSound;
    dark.cutoff = 700.0;
    dark.envAmount = 1400.0;
    dark.gain = 0.2f;
    playAll(lead, tempo, legato(shifted(tune, -12.0, D)), dark, 313);

    Rendered out;
    out.loops = true;
    out.channels =
        finish(mix.mixdown(), {.channels = 2, .loopFrames = loopFrames, .targetRms = 0.16f});
    // The clock of the waves after a boss entry restarts on this track, which loops: a time
    // past one pass never comes.
    out.sidecars.emplace_back(
        "Boss.sections.json",
        sectionsJson("Boss", tempo, kSections, static_cast<double>(loopFrames) / kSampleRate));
    return out;
}

} // namespace synth
