// Menu theme: dreamy synthwave at 96 BPM in C major, 32 bars (80 s) that loop.
// A: pad and arpeggio; B: drums and bass join; C: the lead sings; D: an answer with bells, then
// the drums step away so the end flows back into A.
#include <cmath>

#include "dsp/master.hpp"
#include "dsp/mixer.hpp"
#include "pieces/arrange.hpp"
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"

namespace synth {
namespace {
constexpr int kBars = 32;
constexpr double kSectionBeats = 32.0; // eight bars
} // namespace

Rendered menuTheme() {
    const Tempo tempo{96.0};
    const double loopBeats = tempo.bar(kBars);
    const auto loopFrames = static_cast<std::size_t>(tempo.frame(loopBeats));
    Mixer mix(loopFrames + static_cast<std::size_t>(framesOf(6.0)),
              {.room = 0.9, .damping = 0.35, .width = 1.0, .preDelay = 0.03, .lowCut = 220.0},
              tempo.seconds(0.75), 0.42);
    auto section = [](double beat) { return static_cast<int>(beat / kSectionBeats); };

    // Fmaj7 G6 Em7 Am9, two bars each.
    const auto chords = progression("Fmaj7:8 G6:8 Em7:8 Am9:8", 4, 0.0, 4);
    const std::vector<std::vector<int>> voicings = {pitches("f3 c4 e4 a4"), pitches("g3 d4 e4 b4"),
                                                    pitches("e3 b3 d4 g4"),
                                                    pitches("a3 c4 e4 g4 b4")};

    Stereo& pad = mix.bus({.gain = 1.0f, .reverb = 0.45f, .delay = 0.0f, .ducked = true});
    for (std::size_t i = 0; i < chords.size(); ++i)
        playAll(pad, tempo, arrange::held(voicings[i % 4], chords[i].beat, chords[i].length, 0.9f),
                palette::pad(), 101);

    // The arpeggio's filter opens towards the middle of the loop and closes again by its end.
    Stereo& arp = mix.bus({.gain = 0.9f, .reverb = 0.3f, .delay = 0.4f, .ducked = true});
    const std::vector<int> upDown = {0, 1, 2, 3, 4, 3, 2, 1};
    const std::vector<int> weave = {0, 2, 1, 3, 2, 4, 3, 1};
    for (const Chord& c : chords) {
        const bool late = section(c.beat) >= 2;
        const auto notes = arpeggio(c, c.notes, late ? weave : upDown, 0.25, 0.6, 0.8f);
        arrange::playShaped(arp, tempo, notes, palette::pluck(), 102, [&](Patch& p, const Note& n) {
            const double s = std::sin(kPi * n.beat / loopBeats);
            p.cutoff = 320.0 + 900.0 * s * s;
            p.envAmount = 2200.0 + 2200.0 * s * s;
        });
    }

    // Bass: a soft sub under A and the last two bars, a pulse of eighths in between.
    Stereo& bass = mix.bus({.gain = 1.0f, .reverb = 0.0f, .delay = 0.0f, .ducked = true});
    std::vector<Chord> softBass, pulseBass;
    for (const Chord& c : chords) {
        if (c.beat >= tempo.bar(4) && c.beat < tempo.bar(8))
            softBass.push_back(c);
        else if (c.beat >= tempo.bar(8) && c.beat < tempo.bar(30))
            pulseBass.push_back(c);
        else if (c.beat >= tempo.bar(30))
            softBass.push_back(c);
    }
    playAll(bass, tempo, arrange::bassline(softBass, "R", 8.0, 0.9, -2, 0.8f), palette::subBass(),
            103);
    Patch pulse = palette::bass();
    pulse.cutoff = 180.0;
    pulse.envAmount = 700.0;
    pulse.gain = 0.26f;
    playAll(bass, tempo, arrange::bassline(pulseBass, "RROR RROR", 0.5, 0.75, -2, 0.8f), pulse,
            104);

    // Drums from bar 8 to bar 30: a half-time ballad beat with a big snare.
    Stereo& drums = mix.bus({.gain = 1.0f, .reverb = 0.12f, .delay = 0.0f, .ducked = false});
    Stereo& snareBus = mix.bus({.gain = 1.0f, .reverb = 0.55f, .delay = 0.0f, .ducked = false});
    const double drumsIn = tempo.bar(8), drumsOut = tempo.bar(30);
    const Kick kickSound{.startHz = 130.0, .endHz = 44.0, .decay = 0.5, .gain = 0.45f};
    const auto kickHits = arrange::kicks(
        drums, tempo, repeatHits(hits("X.......x.x.....", 0.25), 4.0, drumsIn, drumsOut),
        kickSound);
    const Snare snareSound{.toneHz = 180.0, .noiseDecay = 0.3, .gain = 1.1f};
    auto snareHits = repeatHits(hits("....X.......X...", 0.25), 4.0, drumsIn, tempo.bar(29));
    append(snareHits, hits("....X.......Xoxx", 0.25, tempo.bar(29)));
    arrange::snares(snareBus, tempo, snareHits, snareSound, 105);
    arrange::hats(drums, tempo, repeatHits(hits("x.o.x.o.x.o.x.o.", 0.25), 4.0, drumsIn, drumsOut),
                  0.05, 0.18f, 0.3, 106);
    arrange::hats(drums, tempo,
                  repeatHits(hits("..o...o...o...o.", 0.25), 4.0, tempo.bar(16), tempo.bar(29)),
                  0.18, 0.1f, -0.35, 107);
    mix.duckOn(kickHits, 0.35f, 0.3);

    // Lead: the tune in C, its answer in D.
    const auto tune = melody("a4 . c5 . e5 - - - | d5 - c5 - a4 - - - |"
                             "b4 . d5 . e5 - - g5 | - - - - e5 - d5 - |"
                             "e5 - - - d5 - b4 - | g4 - - - b4 - d5 - |"
                             "c5 - - - b4 - a4 - | - - - - - - - - |"
                             "a5 - g5 - e5 - c5 - | d5 - - - e5 - - - |"
                             "g5 - - - a5 - g5 - | e5 - - - d5 - - - |"
                             "b4 - d5 - e5 - g5 - | - - - - e5 - d5 - |"
                             "c5 - - - e5 - - - | a4 - - - - - - - |",
                             0.5, tempo.bar(16), 0.75f);
    Stereo& lead = mix.bus({.gain = 1.0f, .reverb = 0.35f, .delay = 0.35f, .ducked = false});
    Patch leadSound = palette::lead();
    leadSound.cutoff = 1200.0;
    leadSound.envAmount = 1800.0;
    leadSound.gain = 0.26f;
    playAll(lead, tempo, legato(tune), leadSound, 108);

    // Bells sparkle over the answer.
    Stereo& bells = mix.bus({.gain = 1.0f, .reverb = 0.5f, .delay = 0.45f, .ducked = false});
    for (const Chord& c : chords) {
        if (section(c.beat) != 3)
            continue;
        for (int k = 0; k < 4; ++k) {
            const int pitch = c.notes[static_cast<std::size_t>((k * 2 + 1) % 4)] + 24;
            bell(bells, tempo, {c.beat + k * 2.0 + 1.5, 1.0, static_cast<double>(pitch), 0.55f},
                 {.ratio = 3.5,
                  .index = 2.5,
                  .decay = 1.6,
                  .gain = 0.28f,
                  .pan = k % 2 ? 0.5 : -0.5});
        }
    }

    Rendered out;
    out.loops = true;
    out.channels = finish(mix.mixdown(0.9f, 0.8f),
                          {.channels = 2, .loopFrames = loopFrames, .targetRms = 0.14f});
    return out;
}

} // namespace synth
