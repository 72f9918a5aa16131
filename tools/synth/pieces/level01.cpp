// Level 1: driving synthwave at 125 BPM in A minor, 72 bars and a final hit (about 140 s).
// The sections are laid out in bars so the wave designer can time enemies to them; their times
// are written next to the track.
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
    {"intro", 0, 8},   {"build", 8, 8},   {"drop1", 16, 16}, {"breakdown", 32, 8},
    {"build2", 40, 8}, {"drop2", 48, 16}, {"final", 64, 8},  {"outro", 72, 1},
};
constexpr double kLengthSeconds = 140.24;

// A stretch of the track, in beats: [from, to).
struct Span {
    double from;
    double to;
};

} // namespace

Rendered level01() {
    const Tempo tempo{125.0};
    auto bars = [&](double from, double to) { return Span{tempo.bar(from), tempo.bar(to)}; };
    const auto frames = static_cast<std::size_t>(framesOf(kLengthSeconds));
    Mixer mix(frames,
              {.room = 0.78, .damping = 0.45, .width = 1.0, .preDelay = 0.02, .lowCut = 250.0},
              tempo.seconds(0.75), 0.38);

    // Harmony: i-VI-III-VII for the driving parts, a softer turn in the breakdown, a rising
    // F-G-Em-Am for the final section.
    std::vector<Chord> chords;
    append(chords, progression("Am:4 F:4 C:4 G:4", 4, tempo.bar(0), 8));
    append(chords, progression("Fmaj7:8 G:8 Em7:8 Am:8", 4, tempo.bar(32)));
    append(chords, progression("Am:4 F:4 C:4 G:4", 4, tempo.bar(40), 6));
    append(chords, progression("F:4 G:4 Em:4 Am:4", 4, tempo.bar(64), 2));
    auto chordsIn = [&](Span s) {
        std::vector<Chord> out;
        for (const Chord& c : chords)
            if (c.beat >= s.from - 1e-9 && c.beat < s.to - 1e-9)
                out.push_back(c);
        return out;
    };
    auto voicing = [](const Chord& c) {
        // Close voicing around middle C, the root doubled below.
        auto v = closeVoicing(c.notes, 55);
        v.insert(v.begin(), c.root - 12);
        return v;
    };

    const Span intro = bars(0, 8), build = bars(8, 16), drop1 = bars(16, 32),
               breakdown = bars(32, 40), build2 = bars(40, 48), drop2 = bars(48, 64),
               finale = bars(64, 72);
    const double endBeat = tempo.bar(72);

    // Pads everywhere; their filter opens through each build.
    Stereo& pad = mix.bus({.gain = 1.0f, .reverb = 0.35f, .delay = 0.0f, .ducked = true});
    for (const Chord& c : chords) {
        Patch p = palette::pad();
        const bool soft = c.beat < build.from || (c.beat >= breakdown.from && c.beat < build2.from);
        p.cutoff = soft ? 500.0 : 800.0;
        p.gain = soft ? 0.12f : 0.09f;
        if ((c.beat >= build.from && c.beat < drop1.from) ||
            (c.beat >= build2.from && c.beat < drop2.from))
            p.cutoff = 500.0 + 900.0 * std::fmod(c.beat - tempo.bar(8), 32.0) / 32.0;
        playAll(pad, tempo, arrange::held(voicing(c), c.beat, c.length, 0.9f), p, 201);
    }
    // The final chord rings.
    playAll(pad, tempo, arrange::held(pitches("a2 a3 c4 e4 a4"), endBeat, 3.0, 1.0f),
            palette::pad(), 202);

    // Sixteenth arpeggio, filtered shut in the intro and opening up.
    Stereo& arp = mix.bus({.gain = 0.85f, .reverb = 0.2f, .delay = 0.3f, .ducked = true});
    const std::vector<int> rise = {0, 1, 2, 3, 2, 1, 0, 1};
    const std::vector<int> skip = {0, 2, 1, 3, 0, 2, 3, 1};
    for (const Chord& c : chords) {
        const auto tones = closeVoicing(c.notes, 64);
        const bool high = c.beat >= drop2.from;
        const auto notes = arpeggio(c, tones, high ? skip : rise, 0.25, 0.55, 0.8f);
        arrange::playShaped(arp, tempo, notes, palette::pluck(), 203, [&](Patch& p, const Note& n) {
            if (n.beat < intro.to) {
                const double x = n.beat / intro.to;
                p.cutoff = 250.0 + 700.0 * x;
                p.envAmount = 1500.0 + 2000.0 * x;
            } else if (n.beat >= breakdown.from && n.beat < build2.from) {
                p.cutoff = 350.0;
                p.envAmount = 1800.0;
            }
        });
    }

    // Bass: eighths that climb to octave sixteenths in the drops; a sub in the breakdown.
    Stereo& bass = mix.bus({.gain = 1.0f, .reverb = 0.0f, .delay = 0.0f, .ducked = true});
    Patch bassSound = palette::bass();
    bassSound.gain = 0.24f;
    playAll(bass, tempo, arrange::bassline(chordsIn(bars(4, 8)), "R.R.R.R.", 0.5, 0.6, -2, 0.7f),
            bassSound, 204);
    for (Span s : {build, build2})
        playAll(bass, tempo, arrange::bassline(chordsIn(s), "RORO RORO", 0.5, 0.65, -2, 0.85f),
                bassSound, 205);
    Patch driving = palette::bass();
    driving.envAmount = 1500.0;
    driving.drive = 0.3f;
    driving.gain = 0.24f;
    for (Span s : {drop1, drop2, finale})
        playAll(bass, tempo,
                arrange::bassline(chordsIn(s), "RROR RROR RROR RROF", 0.25, 0.6, -2, 0.9f), driving,
                206);
    playAll(bass, tempo, arrange::bassline(chordsIn(breakdown), "R", 8.0, 0.95, -2, 0.8f),
            palette::subBass(), 207);
    play(bass, tempo, {endBeat, 3.0, 33.0, 1.0f}, palette::subBass(), 208);

    // Drums.
    Stereo& drums = mix.bus({.gain = 1.0f, .reverb = 0.08f, .delay = 0.0f, .ducked = false});
    Stereo& snareBus = mix.bus({.gain = 1.0f, .reverb = 0.3f, .delay = 0.0f, .ducked = false});
    const Kick kickSound{};
    const Snare snareSound{.gain = 1.25f};
    const auto fourFloor = hits("X...x...X...x...", 0.25);
    std::vector<Hit> kickHits;
    append(kickHits, repeatHits(fourFloor, 4.0, tempo.bar(4), tempo.bar(15) + 2.0));
    append(kickHits, repeatHits(fourFloor, 4.0, drop1.from, drop1.to));
    append(kickHits, repeatHits(fourFloor, 4.0, build2.from, tempo.bar(47) + 2.0));
    append(kickHits, repeatHits(fourFloor, 4.0, drop2.from, drop2.to));
    append(kickHits, repeatHits(fourFloor, 4.0, finale.from, finale.to));
    kickHits.push_back({endBeat, 1.0f});
    const auto kickFrames = arrange::kicks(drums, tempo, kickHits, kickSound);
    mix.duckOn(kickFrames, 0.5f, 0.22);

    // Backbeat: claps on two and four through builds, drops and the final section.
    const auto backbeat = hits("....X.......X...", 0.25);
    std::vector<Hit> claps;
    for (Span s :
         {Span{build.from, tempo.bar(12)}, drop1, Span{build2.from, tempo.bar(44)}, drop2, finale})
        append(claps, repeatHits(backbeat, 4.0, s.from, s.to));
    arrange::claps(snareBus, tempo, claps, 1.0f, 209);
    std::vector<Hit> snaresOn;
    for (Span s : {drop1, drop2, finale})
        append(snaresOn, repeatHits(backbeat, 4.0, s.from, s.to));

    // Snare rolls that tighten into each drop.
    for (double start : {tempo.bar(12), tempo.bar(44)}) {
        for (int i = 0; i < 8; ++i) // two bars of eighths
            snaresOn.push_back({start + i * 0.5, 0.35f + 0.03f * static_cast<float>(i)});
        for (int i = 0; i < 16; ++i) // a bar of sixteenths
            snaresOn.push_back({start + 8.0 + i * 0.25, 0.5f + 0.015f * static_cast<float>(i)});
        for (int i = 0; i < 16; ++i) // then thirty-seconds up to beat three
            snaresOn.push_back({start + 12.0 + i * 0.125, 0.7f + 0.015f * static_cast<float>(i)});
    }
    // A fill into the ending.
    for (int i = 0; i < 8; ++i)
        snaresOn.push_back({tempo.bar(71) + 2.0 + i * 0.25, 0.6f + 0.05f * static_cast<float>(i)});
    arrange::snares(snareBus, tempo, snaresOn, snareSound, 210);

    // Hats: offbeat eighths once the beat is in, sixteenths and open hats in the drops.
    const auto offbeats = hits("..x...x...x...x.", 0.25);
    const auto sixteenths = hits("xoxoxoxoxoxoxoxo", 0.25);
    const auto open = hits("..x...x...x...x.", 0.25);
    std::vector<Hit> closedHats, openHats;
    append(closedHats, repeatHits(offbeats, 4.0, tempo.bar(6), build.from));
    append(closedHats, repeatHits(sixteenths, 4.0, build.from, tempo.bar(15)));
    append(closedHats, repeatHits(sixteenths, 4.0, build2.from, tempo.bar(47)));
    append(closedHats, repeatHits(offbeats, 4.0, tempo.bar(36), breakdown.to));
    for (Span s : {drop1, drop2, finale}) {
        append(closedHats, repeatHits(sixteenths, 4.0, s.from, s.to));
        append(openHats, repeatHits(open, 4.0, s.from, s.to));
    }
    arrange::hats(drums, tempo, closedHats, 0.045, 0.16f, 0.25, 211);
    arrange::hats(drums, tempo, openHats, 0.22, 0.12f, -0.25, 212);

    // Crashes and booms mark the sections.
    Stereo& fx = mix.bus({.gain = 1.0f, .reverb = 0.3f, .delay = 0.0f, .ducked = false});
    for (double at : {drop1.from, tempo.bar(24), breakdown.from, drop2.from, tempo.bar(56),
                      finale.from, endBeat})
        crash(fx, tempo.frame(at), 2.2, 1.0f, 0.22f, 213);
    for (double at : {drop1.from, drop2.from, finale.from, endBeat})
        boom(fx, tempo.frame(at), 1.6, 0.55f);
    for (Span s : {Span{tempo.bar(12), build.to}, Span{tempo.bar(38), breakdown.to},
                   Span{tempo.bar(44), build2.to}})
        riser(fx, tempo.frame(s.from), tempo.frame(s.to), 0.3f, 214);

    // The lead: a hook in the drops, its climb in the final section.
    const std::string hook = "e5 - - e5 d5 - c5 - | c5 - - - a4 - c5 d5 |"
                             "e5 - - e5 g5 - e5 - | d5 - - - - - b4 - |"
                             "e5 - - e5 d5 - c5 - | c5 - - - a4 - c5 - |"
                             "g5 - - - e5 - g5 a5 | b5 - - - a5 - g5 - |";
    Stereo& lead = mix.bus({.gain = 1.0f, .reverb = 0.25f, .delay = 0.3f, .ducked = false});
    const Patch leadSound = palette::lead();
    for (double from : {drop1.from, tempo.bar(24), drop2.from, tempo.bar(56)})
        playAll(lead, tempo, legato(melody(hook, 0.5, from, 0.8f)), leadSound, 215);
    // The second drop doubles the hook an octave down, for weight.
    Patch low = palette::lead();
    low.gain = 0.18f;
    low.width = 0.7;
    for (double from : {drop2.from, tempo.bar(56)})
        playAll(lead, tempo, shifted(legato(melody(hook, 0.5, from, 0.8f)), -12.0), low, 216);
    const auto climb = melody("a5 - - - g5 - a5 - | b5 - - - d6 - b5 - |"
                              "g5 - - - e5 - g5 b5 | a5 - - - - - - - |"
                              "c6 - - - a5 - c6 - | d6 - - - b5 - d6 - |"
                              "e6 - - - d6 - b5 - | a5 - - - - - - - |",
                              0.5, finale.from, 0.8f);
    playAll(lead, tempo, legato(climb), leadSound, 217);
    playAll(lead, tempo, shifted(legato(climb), -12.0), low, 218);
    play(lead, tempo, {endBeat, 2.5, 81.0, 0.8f}, leadSound, 219);

    // In the breakdown the hook returns softly on bells.
    Stereo& bells = mix.bus({.gain = 1.0f, .reverb = 0.5f, .delay = 0.4f, .ducked = false});
    const auto bellTune = melody("e5 - c5 - a4 - - - | d5 - b4 - g4 - - - |"
                                 "b4 - g4 - d5 - - - | c5 - e5 - a5 - - - |",
                                 1.0, breakdown.from, 0.7f);
    for (const Note& n : bellTune)
        bell(bells, tempo, shifted({n}, 12.0)[0],
             {.ratio = 3.5, .index = 3.0, .decay = 2.0, .gain = 0.27f});

    Rendered out;
    out.channels = finish(mix.mixdown(), {.channels = 2, .targetRms = 0.15f, .fadeOut = 1.2});
    out.sidecars.emplace_back("Level01.sections.json",
                              sectionsJson("Level01", tempo, kSections, kLengthSeconds));
    return out;
}

} // namespace synth
