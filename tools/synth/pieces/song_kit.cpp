/*
 * Turns a plan into finished stereo audio by walking its form one letter at a time and writing the
 * layers into shared mixer buses. The letter picks the chords and decides which layers play, while
 * beats count from the start of the song, so a note carries its absolute place. Kick frames are
 * gathered along the way and handed over once for ducking, before the mixdown. The last section's
 * final chord is then held past the form, and the mix is levelled and faded.
 */
#include "pieces/song_kit.hpp"

#include <cmath>
#include <string>

#include "dsp/master.hpp"
#include "dsp/mixer.hpp"
#include "pieces/arrange.hpp"

namespace synth::song {
namespace {

constexpr double kSectionBars = 8.0;
constexpr double kRing = 4.0; // beats the last chord rings past the form

bool has(char c, std::string_view set) {
    return set.find(c) != std::string_view::npos;
}

// Root and notes move together, because the pads use both. Chords are transposed here, before they
// are voiced; the tunes are shifted by the same semitones when render plays them.
std::vector<Chord> chordsOf(std::string_view text, double beat, int transpose) {
    std::vector<Chord> out = progression(text, 4, beat);
    for (Chord& c : out) {
        c.root += transpose;
        for (int& n : c.notes)
            n += transpose;
    }
    return out;
}

} // namespace

// For ten sections at 138 BPM this is (10 * 32 + 4) * 60 / 138, about 140.9 s. The rendered buffer
// is 3 s longer, to hold the tails.
double lengthSeconds(const Plan& plan) {
    const Tempo tempo{plan.bpm};
    return tempo.seconds(tempo.bar(kSectionBars) * static_cast<double>(plan.form.size()) + kRing);
}

Rendered render(const Plan& plan) {
    const Tempo tempo{plan.bpm};
    const double section = tempo.bar(kSectionBars);
    const double endBeat = section * static_cast<double>(plan.form.size());
    Mixer mix(static_cast<std::size_t>(framesOf(lengthSeconds(plan) + 3.0)),
              {.room = 0.82, .damping = 0.4, .width = 1.0, .preDelay = 0.025, .lowCut = 230.0},
              tempo.seconds(0.75), 0.36);
    // Each layer adds its own offset from 1 to 14, so plans with different seeds never share a
    // value: seed 3 uses 301 to 314, seed 4 uses 401 to 414. Keep new offsets below 100.
    const std::uint32_t s = plan.seed * 100u;

    // These references are used until the end of the render, so adding a bus must not move the
    // earlier ones. Only pad, arpeggio and bass are marked as ducked; the drums and tunes keep
    // their level under the kick.
    Stereo& pad = mix.bus({.gain = 1.0f, .reverb = 0.4f, .delay = 0.0f, .ducked = true});
    Stereo& arp = mix.bus({.gain = 0.85f, .reverb = 0.25f, .delay = 0.35f, .ducked = true});
    Stereo& bass = mix.bus({.gain = 1.0f, .reverb = 0.0f, .delay = 0.0f, .ducked = true});
    Stereo& drums = mix.bus({.gain = 1.0f, .reverb = 0.08f, .delay = 0.0f, .ducked = false});
    Stereo& snares = mix.bus({.gain = 1.0f, .reverb = 0.35f, .delay = 0.0f, .ducked = false});
    Stereo& lead = mix.bus({.gain = 1.0f, .reverb = 0.3f, .delay = 0.3f, .ducked = false});
    Stereo& bells = mix.bus({.gain = 1.0f, .reverb = 0.5f, .delay = 0.4f, .ducked = false});
    Stereo& fx = mix.bus({.gain = 1.0f, .reverb = 0.3f, .delay = 0.0f, .ducked = false});

    const Kick kickSound{};
    const Snare snareSound{.gain = 1.1f};
    std::vector<long> kickFrames;
    std::vector<Chord> last;

    for (std::size_t i = 0; i < plan.form.size(); ++i) {
        const char part = plan.form[i];
        const double from = section * static_cast<double>(i);
        const double to = from + section;
        // Intro, outro and any unknown letter fall through to the verse chords.
        const std::string_view chordText = part == 'C'   ? plan.chorusChords
                                           : part == 'B' ? plan.bridgeChords
                                                         : plan.verseChords;
        const std::vector<Chord> chords = chordsOf(chordText, from, plan.transpose);
        // Overwritten on each pass, so after the loop it holds the chords of the final section for
        // the closing ring.
        last = chords;

        // Pads throughout, brighter in the choruses.
        for (const Chord& c : chords) {
            Patch p = plan.pad;
            if (part == 'C')
                p.cutoff *= 1.3;
            auto v = closeVoicing(c.notes, 55);
            // Doubles the root an octave down under the voicing: a root of 60 adds 48.
            v.insert(v.begin(), c.root - 12);
            playAll(pad, tempo, arrange::held(v, c.beat, c.length, 0.9f), p, s + 1);
        }

        // The arpeggio: shut in the intro and outro, open in the choruses, away in the bridge.
        if (part != 'B')
            for (const Chord& c : chords) {
                const auto notes =
                    arpeggio(c, closeVoicing(c.notes, 64), plan.arpOrder, plan.arpStep, 0.55, 0.8f);
                arrange::playShaped(arp, tempo, notes, plan.arp, s + 2,
                                    [&](Patch& p, const Note& n) {
                                        // Runs from 0 towards 1 across the section, since n.beat
                                        // is absolute. Halfway through the intro the cutoff factor
                                        // is 0.75, and halfway through the outro it is 0.75 again
                                        // on the way down. Choruses match no branch and keep the
                                        // full cutoff.
                                        const double x = (n.beat - from) / section;
                                        if (part == 'I')
                                            p.cutoff *= 0.5 + 0.5 * x;
                                        else if (part == 'O')
                                            p.cutoff *= 1.0 - 0.5 * x;
                                        else if (part == 'V')
                                            p.cutoff *= 0.8;
                                    });
            }

        // Bass: the pattern in verses and choruses, a held sub in the bridge.
        if (has(part, "VC"))
            playAll(bass, tempo, arrange::bassline(chords, plan.bassPattern, 0.5, 0.65, -2, 0.85f),
                    plan.bass, s + 3);
        else if (part == 'B')
            playAll(bass, tempo,
                    arrange::bassline(chords, "R", chords.empty() ? 8.0 : chords[0].length, 0.95,
                                      -2, 0.8f),
                    plan.bass, s + 4);

        // Drums: kick and hats in verses, the whole kit in choruses, a fill into each chorus.
        if (has(part, "VC")) {
            // Sixteen steps of a quarter beat make a 4-beat bar, repeated eight times to fill the
            // section.
            const auto k = repeatHits(hits(plan.kick, 0.25), 4.0, from, to);
            const auto at = arrange::kicks(drums, tempo, k, kickSound);
            kickFrames.insert(kickFrames.end(), at.begin(), at.end());
            arrange::hats(drums, tempo, repeatHits(hits(plan.hats, 0.25), 4.0, from, to),
                          part == 'C' ? 0.06 : 0.04, part == 'C' ? 0.16f : 0.12f, 0.25, s + 5);
        }
        if (part == 'C') {
            const auto back = repeatHits(hits(plan.snare, 0.25), 4.0, from, to);
            if (plan.clapBackbeat)
                arrange::claps(snares, tempo, back, 1.0f, s + 6);
            else
                arrange::snares(snares, tempo, back, snareSound, s + 6);
            crash(fx, tempo.frame(from), 2.0, 1.0f, 0.2f, s + 7);
        }
        // Looks one letter ahead, so the lead-in is written into the end of the section before the
        // chorus. A form that opens with a chorus gets none.
        if (i + 1 < plan.form.size() && plan.form[i + 1] == 'C') {
            std::vector<Hit> fill;
            // Eight sixteenths fill the last two beats, from to - 2 up to to - 0.25, swelling from
            // 0.5 to 0.92.
            for (int k = 0; k < 8; ++k)
                fill.push_back({to - 2.0 + k * 0.25, 0.5f + 0.06f * static_cast<float>(k)});
            arrange::snares(snares, tempo, fill, snareSound, s + 8);
            riser(fx, tempo.frame(to - 8.0), tempo.frame(to), 0.22f, s + 9);
        }

        // Tunes: the hook sings in choruses, the verse tune in verses, bells in the bridge.
        const double t = static_cast<double>(plan.transpose);
        if (part == 'C') {
            playAll(lead, tempo, shifted(legato(melody(plan.hook, 0.5, from, 0.8f)), t), plan.lead,
                    s + 10);
            // The hook is doubled an octave lower at 0.55 of the gain, so it thickens the lead
            // without covering it.
            Patch low = plan.lead;
            low.gain *= 0.55f;
            playAll(lead, tempo, shifted(legato(melody(plan.hook, 0.5, from, 0.8f)), t - 12.0), low,
                    s + 11);
        } else if (part == 'V') {
            Patch soft = plan.lead;
            soft.gain *= 0.75f;
            soft.cutoff *= 0.7;
            playAll(lead, tempo, shifted(legato(melody(plan.verseTune, 1.0, from, 0.7f)), t), soft,
                    s + 12);
        } else if (part == 'B') {
            // The bridge reuses the hook an octave up. shifted works on a list, hence the one-note
            // list and the [0].
            for (const Note& n : melody(plan.hook, 0.5, from, 0.7f))
                bell(bells, tempo, shifted({n}, t + 12.0)[0],
                     {.ratio = 3.5, .index = 2.8, .decay = 1.8, .gain = plan.bellGain});
        }
    }
    // Must follow the loop, when the kicks of all sections are known. Sections without drums add
    // no frames.
    mix.duckOn(kickFrames, 0.4f, 0.25);

    // The last chord of the form rings out.
    if (!last.empty()) {
        const Chord& c = last.back();
        auto v = closeVoicing(c.notes, 55);
        v.insert(v.begin(), c.root - 12);
        playAll(pad, tempo, arrange::held(v, endBeat, kRing, 1.0f), plan.pad, s + 13);
        crash(fx, tempo.frame(endBeat), 2.5, 0.8f, 0.18f, s + 14);
    }

    Rendered out;
    // The 2.5 s fade is shorter than the 3 s added past the musical length, so it does not cut
    // into the ring.
    out.channels = finish(mix.mixdown(), {.channels = 2, .targetRms = 0.14f, .fadeOut = 2.5});
    return out;
}

} // namespace synth::song
