/*
 * Turns a SongPlan into a finished stereo track and a JSON list of its sections. The plan's bar
 * counts become beat spans, and one pass over them plays pads, arpeggio, bass, lead and effects
 * straight into mixer buses, with each section's role choosing chords, filters and patterns. Drum
 * hits are only collected during that pass and rendered after it, because the ducking needs the
 * kicks of the whole song before the mixdown. The helpers above renderSong fit chords to a span,
 * measure phrases and map the plan's voice and groove to patches and drum rows.
 */
#include "pieces/level_song.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "dsp/master.hpp"
#include "dsp/mixer.hpp"
#include "pieces/arrange.hpp"
#include "pieces/palette.hpp"
#include "pieces/sections.hpp"

namespace synth {
namespace {

// The last chord rings this long past the outro's first beat, then the track fades.
constexpr double kTailSeconds = 1.5;

// One section's place in the song, half-open as [from, to), so neighbouring sections share a
// boundary without both playing on it.
struct Span {
    double from; // beats
    double to;
    Role role;
};

// A progression repeated to fill [from, to), the last chord cut at `to`.
std::vector<Chord> filled(const char* text, int octave, double from, double to) {
    const std::vector<Chord> once = progression(text, octave, 0.0);
    // The length below reads the last chord, so an empty progression has to leave here; the caller
    // then simply plays no chords.
    if (once.empty())
        return {};
    const double length = once.back().beat + once.back().length;
    // The small epsilon keeps rounding error from adding a pass when the chords fit exactly: 48
    // beats over a 16-beat progression give 3, not 4. A span of 20 beats gives 2 passes, and the
    // loop below trims the surplus, cutting an eight-beat chord that starts at beat 16 to four
    // beats.
    const int repeats = static_cast<int>(std::ceil((to - from) / length - 1e-9));
    std::vector<Chord> out;
    for (Chord c : progression(text, octave, from, std::max(1, repeats))) {
        if (c.beat >= to - 1e-9)
            break;
        c.length = std::min(c.length, to - c.beat);
        out.push_back(std::move(c));
    }
    return out;
}

// The upper notes are voiced close from 55, with the root added below. Dropping high roots two
// octaves keeps that bass note in one register: a root of 57 goes to 33, one of 50 to 38.
std::vector<int> voicing(const Chord& c) {
    auto v = closeVoicing(c.notes, 55);
    v.insert(v.begin(), c.root - 12 * (c.root >= 55 ? 2 : 1));
    return v;
}

// A phrase's length in beats: eighth-note tokens, whole bars.
double phraseBeats(const char* tokens, const Tempo& t) {
    const auto notes = melody(tokens, 0.5);
    // A phrase without notes still counts as one bar. renderSong's lead loop advances by this
    // value, so a zero here would never let it end.
    if (notes.empty())
        return t.bar(1);
    const double end = notes.back().beat + notes.back().length;
    // Rounds the end of the last note up to a bar line, so closing rests stay part of the phrase:
    // an end at beat 15 gives 16.
    return std::max(1.0, std::ceil(end / t.beatsPerBar - 1e-9)) * t.beatsPerBar;
}

Patch leadPatch(Voice v) {
    switch (v) {
    case Voice::Brass: {
        Patch p = palette::brass();
        p.gain = 0.24f;
        return p;
    }
    case Voice::Square: {
        Patch p = palette::lead();
        p.wave = Wave::Pulse;
        p.pulseWidth = 0.28;
        p.unison = 2;
        p.detune = 0.07;
        p.second = false;
        p.cutoff = 1700.0;
        p.gain = 0.26f;
        return p;
    }
    case Voice::Bell: {
        // Under the bells: a soft, short square that carries the line.
        Patch p = palette::lead();
        p.wave = Wave::Square;
        p.unison = 1;
        p.cutoff = 900.0;
        p.envAmount = 1200.0;
        p.amp = {0.01, 0.25, 0.5, 0.2};
        p.gain = 0.2f;
        return p;
    }
    // Leaves the switch for the return below, which also covers any value outside the enumerators.
    case Voice::Lead:
        break;
    }
    return palette::lead();
}

// One bar of each drum as sixteen steps of a quarter beat. The rows repeat every four beats, so
// each must keep its sixteen characters.
struct Drums {
    const char* kick;
    const char* snare;
    const char* clap;
    const char* hats;
};

Drums drumsOf(Groove g) {
    switch (g) {
    case Groove::Breakbeat:
        // The clap row is all rests, leaving the syncopated snare to stand alone.
        return {"X.....x...X..x..", "....X..o.o..X..o", "................", "xoxoxoxoxoxoxoxo"};
    case Groove::HalfTime:
        // Step 8 falls two beats in, so snare and clap strike once a bar, on beat three.
        return {"X.....x...x.....", "........X.......", "........X.......", "x.x.x.x.x.x.x.x."};
    case Groove::Gallop:
        return {"X..xx...X..xx...", "....X.......X...", "....X.......X...", "xoxoxoxoxoxoxoxo"};
    case Groove::FourFloor:
        break;
    }
    return {"X...x...X...x...", "....X.......X...", "....X.......X...", "xoxoxoxoxoxoxoxo"};
}

} // namespace

Rendered renderSong(const SongPlan& plan) {
    const Tempo tempo{plan.bpm};
    std::vector<TrackSection> layout;
    std::vector<Span> spans;
    int bar = 0;
    for (const SongSection& s : plan.sections) {
        layout.push_back({s.name, bar, s.bars});
        spans.push_back({tempo.bar(bar), tempo.bar(bar + s.bars), s.role});
        bar += s.bars;
    }
    // The last section is taken to be a one-bar outro: the length counts four beats from its start
    // plus the tail, whatever its own bar count, so anything later would be cut off.
    const double lastBeat = spans.empty() ? 0.0 : spans.back().from;
    const double lengthSeconds = tempo.seconds(lastBeat) + tempo.seconds(4.0) + kTailSeconds;
    const auto frames = static_cast<std::size_t>(framesOf(lengthSeconds));
    Mixer mix(frames,
              {.room = 0.78, .damping = 0.45, .width = 1.0, .preDelay = 0.02, .lowCut = 250.0},
              tempo.seconds(0.75), 0.36);
    // Each kind of part adds its own offset, 1 to 20, to this seed. Plans whose seeds lie more
    // than 20 apart therefore share none.
    const std::uint32_t seed = plan.seed;

    // Pads, arpeggio and bass are the ducked buses, which make room for the kick; drums, effects
    // and lead keep their level.
    Stereo& pad = mix.bus({.gain = 1.0f, .reverb = 0.35f, .delay = 0.0f, .ducked = true});
    Stereo& arp = mix.bus({.gain = 0.85f, .reverb = 0.2f, .delay = 0.3f, .ducked = true});
    Stereo& bass = mix.bus({.gain = 1.0f, .reverb = 0.0f, .delay = 0.0f, .ducked = true});
    Stereo& drums = mix.bus({.gain = 1.0f, .reverb = 0.08f, .delay = 0.0f, .ducked = false});
    Stereo& snareBus = mix.bus({.gain = 1.0f, .reverb = 0.3f, .delay = 0.0f, .ducked = false});
    Stereo& fx = mix.bus({.gain = 1.0f, .reverb = 0.3f, .delay = 0.0f, .ducked = false});
    Stereo& lead = mix.bus({.gain = 1.0f, .reverb = 0.25f, .delay = 0.3f, .ducked = false});
    Stereo& bells = mix.bus({.gain = 1.0f, .reverb = 0.5f, .delay = 0.4f, .ducked = false});

    const Drums groove = drumsOf(plan.groove);
    const Kick kickSound{};
    const Snare snareSound{.gain = 1.2f};
    std::vector<Hit> kickHits, snareHits, clapHits, closedHats, openHats;
    const Patch leadSound = leadPatch(plan.voice);
    Patch low = leadSound;
    // Derived from the plan's own voice, so the octave doubling keeps its timbre: brass at 0.24
    // doubles at 0.144.
    low.gain *= 0.6f;
    low.width = 0.7;
    const double hookBeats = phraseBeats(plan.hook, tempo);
    const double answerBeats = phraseBeats(plan.answer, tempo);

    for (const Span& s : spans) {
        const double length = s.to - s.from;
        const bool loud = s.role == Role::Drop || s.role == Role::Final;
        const char* text = s.role == Role::Intro || s.role == Role::Break ? plan.softProgression
                           : s.role == Role::Final                        ? plan.finalProgression
                                                                          : plan.progression;
        if (s.role == Role::Outro) {
            // The tonic rings, the beat lands once more.
            const std::vector<Chord> last = progression(plan.progression, plan.chordOctave, s.from);
            // The closing chord is the first one of the main progression, not of the final one.
            if (!last.empty()) {
                playAll(pad, tempo, arrange::held(voicing(last[0]), s.from, 3.5, 1.0f),
                        palette::pad(), seed + 1);
                play(bass, tempo, {s.from, 3.0, static_cast<double>(last[0].root - 12), 1.0f},
                     palette::subBass(), seed + 2);
                play(lead, tempo, {s.from, 2.5, static_cast<double>(last[0].root + 12), 0.8f},
                     leadSound, seed + 3);
            }
            kickHits.push_back({s.from, 1.0f});
            crash(fx, tempo.frame(s.from), 2.4, 1.0f, 0.22f, seed + 4);
            boom(fx, tempo.frame(s.from), 1.6, 0.55f);
            // The outro is complete here; going on would lay ordinary chords and bass over the
            // ringing chord.
            continue;
        }
        const std::vector<Chord> chords = filled(text, plan.chordOctave, s.from, s.to);

        // Pads: soft in the quiet parts, their filter opening through a build.
        for (const Chord& c : chords) {
            Patch p = palette::pad();
            const bool soft = s.role == Role::Intro || s.role == Role::Break;
            p.cutoff = soft ? plan.padCutoff * 0.65 : plan.padCutoff;
            p.gain = soft ? 0.085f : 0.1f;
            // The filter steps up chord by chord, from 0.6 of the plan's cutoff towards 1.5 times.
            // With a cutoff of 800 and one-bar chords over eight bars, it goes from 480 to 1110,
            // as the last chord starts at 28/32.
            if (s.role == Role::Build)
                p.cutoff = plan.padCutoff * (0.6 + 0.9 * (c.beat - s.from) / length);
            playAll(pad, tempo, arrange::held(voicing(c), c.beat, c.length, 0.9f), p, seed + 5);
        }

        // The arpeggio, shut in the intro and opening up; dark in a break.
        for (const Chord& c : chords) {
            const auto tones = closeVoicing(c.notes, 64);
            const auto notes = arpeggio(c, tones, plan.arpOrder, plan.arpStep, 0.55, 0.8f);
            arrange::playShaped(arp, tempo, notes, palette::pluck(), seed + 6,
                                [&](Patch& p, const Note& n) {
                                    // Shaping is per note, so the intro opens smoothly even within
                                    // a chord, from 250 towards 950. Builds and drops match no
                                    // branch and keep the plain pluck.
                                    if (s.role == Role::Intro) {
                                        const double x = (n.beat - s.from) / length;
                                        p.cutoff = 250.0 + 700.0 * x;
                                        p.envAmount = 1500.0 + 2000.0 * x;
                                    } else if (s.role == Role::Break) {
                                        p.cutoff = 350.0;
                                        p.envAmount = 1700.0;
                                    } else if (s.role == Role::Final) {
                                        p.envAmount = 4800.0;
                                    }
                                });
        }

        // Bass.
        Patch bassSound = palette::bass();
        bassSound.gain = 0.24f;
        if (s.role == Role::Intro) {
            // Chords are picked by where they start: in a 32-beat intro of eight-beat chords, only
            // the one at beat 24 gets bass.
            std::vector<Chord> late;
            for (const Chord& c : chords)
                if (c.beat >= s.from + length * 0.75)
                    late.push_back(c);
            playAll(bass, tempo, arrange::bassline(late, "R.R.R.R.", 0.5, 0.6, -2, 0.7f), bassSound,
                    seed + 7);
        } else if (s.role == Role::Build) {
            playAll(bass, tempo, arrange::bassline(chords, "RORO RORO", 0.5, 0.65, -2, 0.85f),
                    bassSound, seed + 8);
        } else if (s.role == Role::Break) {
            playAll(bass, tempo, arrange::bassline(chords, "R", 8.0, 0.95, -2, 0.6f),
                    palette::subBass(), seed + 9);
        } else {
            Patch driving = palette::bass();
            driving.envAmount = 1500.0;
            driving.drive = plan.groove == Groove::Gallop ? 0.45f : 0.3f;
            driving.gain = 0.24f;
            playAll(bass, tempo, arrange::bassline(chords, plan.bassPattern, 0.25, 0.6, -2, 0.9f),
                    driving, seed + 10);
        }

        // Drums.
        const double lastBar = s.to - tempo.bar(1);
        if (s.role == Role::Intro) {
            append(kickHits,
                   repeatHits(hits("X...x...X...x...", 0.25), 4.0, s.from + length * 0.75, s.to));
            append(closedHats,
                   repeatHits(hits("..x...x...x...x.", 0.25), 4.0, s.from + length * 0.75, s.to));
        } else if (s.role == Role::Build) {
            // The roll takes the last two bars, clamped so that a shorter build cannot start it
            // inside the section before. Claps stop where it begins, while kick and hats go on for
            // one more bar and then leave the roll and riser exposed.
            const double roll = std::max(s.from, s.to - tempo.bar(2));
            append(kickHits, repeatHits(hits("X...x...X...x...", 0.25), 4.0, s.from, lastBar));
            append(clapHits, repeatHits(hits("....X.......X...", 0.25), 4.0, s.from, roll));
            append(closedHats, repeatHits(hits("xoxoxoxoxoxoxoxo", 0.25), 4.0, s.from, lastBar));
            // A roll that tightens into what follows: eighths, then sixteenths.
            for (int i = 0; i < 4; ++i)
                snareHits.push_back({roll + i * 0.5, 0.35f + 0.05f * static_cast<float>(i)});
            // The four eighths fill two beats and these twenty sixteenths five more, rising from
            // 0.5 to 0.88. They end seven beats into the eight, which leaves a beat of space
            // before the next section.
            for (int i = 0; i < 20; ++i)
                snareHits.push_back({roll + 2.0 + i * 0.25, 0.5f + 0.02f * static_cast<float>(i)});
            riser(fx, tempo.frame(std::max(s.from, s.to - tempo.bar(4))), tempo.frame(s.to), 0.3f,
                  seed + 11);
        } else if (s.role == Role::Break) {
            append(closedHats,
                   repeatHits(hits("..x...x...x...x.", 0.25), 4.0, s.from + length * 0.75, s.to));
            riser(fx, tempo.frame(std::max(s.from, s.to - tempo.bar(2))), tempo.frame(s.to), 0.28f,
                  seed + 12);
            crash(fx, tempo.frame(s.from), 2.2, 0.8f, 0.2f, seed + 13);
        } else if (loud) {
            append(kickHits, repeatHits(hits(groove.kick, 0.25), 4.0, s.from, s.to));
            append(snareHits, repeatHits(hits(groove.snare, 0.25), 4.0, s.from, s.to));
            append(clapHits, repeatHits(hits(groove.clap, 0.25), 4.0, s.from, s.to));
            append(closedHats, repeatHits(hits(groove.hats, 0.25), 4.0, s.from, s.to));
            append(openHats, repeatHits(hits("..x...x...x...x.", 0.25), 4.0, s.from, s.to));
            // A 16-bar section gets a crash at its start and at its middle. The epsilon stops one
            // from landing on the end, which belongs to the next section.
            for (double at = s.from; at < s.to - 1e-9; at += tempo.bar(8))
                crash(fx, tempo.frame(at), 2.2, 1.0f, 0.22f, seed + 14);
            boom(fx, tempo.frame(s.from), 1.6, 0.55f);
        }

        // The lead: hook and answer in turn through a drop; in the final section doubled an
        // octave down; in a break the hook slowed on bells.
        if (loud) {
            // Phrases alternate from the hook until the section is full, each moving `at` by its
            // own length, so hook and answer may differ in size. Sixteen bars of four-bar phrases
            // give hook, answer, hook, answer; `between` clips a phrase that would run past the
            // end.
            double at = s.from;
            for (int i = 0; at < s.to - 1e-9; ++i) {
                const bool hook = i % 2 == 0;
                const auto phrase = between(
                    legato(melody(hook ? plan.hook : plan.answer, 0.5, at, 0.8f)), s.from, s.to);
                playAll(lead, tempo, phrase, leadSound, seed + 15);
                if (s.role == Role::Final)
                    playAll(lead, tempo, shifted(phrase, -12.0), low, seed + 16);
                if (plan.voice == Voice::Bell || s.role == Role::Final)
                    for (const Note& n : phrase)
                        bell(bells, tempo, shifted({n}, 12.0)[0],
                             {.ratio = 3.5, .index = 2.5, .decay = 1.0, .gain = 0.14f});
                at += hook ? hookBeats : answerBeats;
            }
        } else if (s.role == Role::Break) {
            // At a full beat per token the hook runs at half its drop speed and is played once,
            // not looped. A four-bar hook thus takes eight bars, and a shorter break cuts it.
            const auto slow = between(melody(plan.hook, 1.0, s.from, 0.7f), s.from, s.to);
            for (const Note& n : slow)
                bell(bells, tempo, shifted({n}, 12.0)[0],
                     {.ratio = 3.5, .index = 3.0, .decay = 2.0, .gain = 0.25f});
        }
    }

    // Rendering the kicks also yields their frames, which duckOn needs; both must come before the
    // mixdown below.
    const auto kickFrames = arrange::kicks(drums, tempo, kickHits, kickSound);
    mix.duckOn(kickFrames, 0.5f, 0.22);
    arrange::snares(snareBus, tempo, snareHits, snareSound, seed + 17);
    arrange::claps(snareBus, tempo, clapHits, 1.0f, seed + 18);
    arrange::hats(drums, tempo, closedHats, 0.045, 0.16f, 0.25, seed + 19);
    arrange::hats(drums, tempo, openHats, 0.22, 0.12f, -0.25, seed + 20);

    Rendered out;
    out.channels = finish(mix.mixdown(), {.channels = 2, .targetRms = 0.15f, .fadeOut = 1.2});
    // Uses the same layout and length that sized the mix, so the listed times match the audio.
    out.sidecars.emplace_back(std::string(plan.name) + ".sections.json",
                              sectionsJson(plan.name, tempo, layout, lengthSeconds));
    return out;
}

} // namespace synth
