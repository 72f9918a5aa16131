// The level tracks of chapter three, each a plan for the shared arrangement engine.
#include "pieces/level_song.hpp"
#include "pieces/pieces.hpp"

namespace synth {

// D minor at 140 BPM: the last chapter sets off at speed.
Rendered level21() {
    // The plan is pure data that renderSong turns into sound, and its designated initializers must
    // stay in SongPlan's declaration order. The sections put the outro on bar 80, beat 320, so the
    // track lasts 324 beats plus a 1.5 s tail, about 140.4 s. Four-beat chords line up with the
    // four-bar hook: its second bar uses Bb, D and F over Bb, its third F, A and C over F. The
    // final progression ends on A, the dominant, which resolves when the outro plays the first
    // chord of `progression`, so that chord must be the tonic.
    return renderSong({.name = "Level21",
                       .bpm = 140.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 16},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Dm:4 Bb:4 F:4 C:4",
                       .softProgression = "Bbmaj7:8 C:8",
                       .finalProgression = "Bb:4 C:4 Dm:4 A:4",
                       .chordOctave = 3,
                       .hook = "a5 - d6 - a5 - f5 - | f5 - - - bb5 - d6 - | "
                               "c6 - a5 - f5 - a5 - | g5 - - - e5 - c5 - |",
                       .answer = "d5 - f5 - a5 - d6 - | d6 - - - bb5 - f5 - | "
                                 "a5 - - - c6 - f5 - | e5 - - - g5 - - - |",
                       .groove = Groove::FourFloor,
                       .voice = Voice::Lead,
                       .arpOrder = {0, 1, 2, 3, 2, 1, 0, 1},
                       .arpStep = 0.25,
                       .bassPattern = "RROR RROR RROR RROF",
                       .padCutoff = 800.0,
                       .seed = 4100});
}

// B harmonic minor breakbeat at 142 BPM, brass; a build straight into the final section.
Rendered level22() {
    // The intro is four bars, exactly one pass of the 16-beat soft progression, and the kick and
    // offbeat hats enter only in its last bar. The A# in hook and answer is the third of the F#
    // chord, the raised seventh of the key. The breakbeat groove has an empty clap row, so the
    // snare alone marks the backbeat. Putting build2 after drop2 gives the final section its own
    // snare roll and riser. The outro falls on bar 76, and the track lasts about 131.6 s.
    return renderSong({.name = "Level22",
                       .bpm = 142.0,
                       .sections = {{"intro", Role::Intro, 4},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"build2", Role::Build, 8},
                                    {"final", Role::Final, 16},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Bm:4 F#:4 G:4 A:4",
                       .softProgression = "Em7:8 F#:8",
                       .finalProgression = "G:4 A:4 F#:4 Bm:4",
                       .chordOctave = 3,
                       .hook = "b5 - - f#5 b5 - d6 - | c#6 - - - a#5 - f#5 - | "
                               "g5 - b5 - d6 - b5 - | a5 - - - c#6 - e5 - |",
                       .answer = "f#5 - b5 - d6 - c#6 - | a#5 - - - c#6 - f#5 - | "
                                 "b5 - - - g5 - d5 - | e5 - - - a5 - - - |",
                       .groove = Groove::Breakbeat,
                       .voice = Voice::Brass,
                       .arpOrder = {0, 2, 1, 3, 0, 2, 3, 1},
                       .arpStep = 0.25,
                       .bassPattern = "R.RR R.RR R.RO RORR",
                       .padCutoff = 750.0,
                       .seed = 4200});
}

// E minor gallop at 144 BPM, square lead climbing to the top.
Rendered level23() {
    // Hook and answer are written in eighths, eight tokens to a bar, and each fills four bars. The
    // answer ends in rests, but phraseBeats rounds up to whole bars, so the next hook still starts
    // 16 beats after the answer did. The bass pattern has sixteen letters of a quarter beat each,
    // one bar in all; another count would drift against the drums. The gallop groove also gives
    // the drop bass more drive. The D# in the hook's last bar is the third of the B chord.
    return renderSong({.name = "Level23",
                       .bpm = 144.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 16},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Em:4 C:4 Am:4 B:4",
                       .softProgression = "Am7:8 B:8",
                       .finalProgression = "C:4 D:4 B:4 Em:4",
                       .chordOctave = 3,
                       .hook = "e5 - g5 - b5 - e6 - | e6 - - - c6 - g5 - | "
                               "a5 - c6 - e6 - c6 - | d#6 - - - b5 - f#5 - |",
                       .answer = "b5 - - - g5 - e5 - | g5 - c6 - - - e5 - | "
                                 "c5 - e5 - a5 - c6 - | b5 - - - - - . . |",
                       .groove = Groove::Gallop,
                       .voice = Voice::Square,
                       .arpOrder = {0, 1, 2, 1, 0, 1, 2, 3},
                       .arpStep = 0.25,
                       .bassPattern = "RRRR RORO RRRR ROFO",
                       .padCutoff = 700.0,
                       .seed = 4300});
}

// G harmonic minor half-time at 139 BPM, bells: a cold, wide sky.
Rendered level24() {
    // The break runs twelve bars, three passes of the soft progression, and leads into drop2 with
    // no build, so its own two-bar riser is the only lift. The slowed hook covers the first eight
    // of those bars, and the bells then leave room for the hats, which enter for the last three.
    // With the bell voice, bells double the lead in the drops too, not just in the final section.
    // At half a beat a step, the eight-entry arpeggio order takes a whole bar, one cycle per
    // chord.
    return renderSong({.name = "Level24",
                       .bpm = 139.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 12},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 16},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Gm:4 Cm:4 D:4 Gm:4",
                       .softProgression = "Ebmaj7:8 D:8",
                       .finalProgression = "Cm:4 D:4 Eb:4 D:4",
                       .chordOctave = 3,
                       .hook = "g5 - bb5 - d6 - - - | c6 - eb6 - g5 - - - | "
                               "f#5 - a5 - d6 - c6 - | bb5 - - - g5 - d5 - |",
                       .answer = "d5 - g5 - bb5 - a5 - | g5 - - - eb5 - c5 - | "
                                 "d5 - f#5 - a5 - - - | g5 - - - - - . . |",
                       .groove = Groove::HalfTime,
                       .voice = Voice::Bell,
                       .arpOrder = {0, 1, 2, 3, 4, 3, 2, 1},
                       .arpStep = 0.5,
                       .bassPattern = "R..R ..R. R..R .OR.",
                       .padCutoff = 650.0,
                       .seed = 4400});
}

// C minor breakbeat at 146 BPM: the fastest run before the finale.
Rendered level25() {
    // Two 16-bar drops run back to back, 32 loud bars with no build between them. Each section
    // restarts its phrases, so drop2 opens on the hook again, with a fresh crash and boom to mark
    // the seam. The last two tokens of the answer's first bar are separate notes, D then C, which
    // makes a quick eighth-note step into the second bar. The B natural in both phrases is the
    // third of the G chord, the key's raised seventh.
    return renderSong({.name = "Level25",
                       .bpm = 146.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"drop2", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 8},
                                    {"final", Role::Final, 16},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Cm:4 Ab:4 Bb:4 G:4",
                       .softProgression = "Fm7:8 G:8",
                       .finalProgression = "Ab:4 Bb:4 G:4 Cm:4",
                       .chordOctave = 3,
                       .hook = "c6 - g5 - eb5 - g5 - | ab5 - c6 - eb6 - - - | "
                               "d6 - bb5 - f5 - bb5 - | b5 - - - g5 - d5 - |",
                       .answer = "g5 - c6 - eb6 - d6 c6 | c6 - - - ab5 - eb5 - | "
                                 "f5 - bb5 - d6 - - - | d6 - - - b5 - - - |",
                       .groove = Groove::Breakbeat,
                       .voice = Voice::Lead,
                       .arpOrder = {0, 2, 1, 3, 2, 1, 3, 0},
                       .arpStep = 0.25,
                       .bassPattern = "RROR RROR RROR RROF",
                       .padCutoff = 800.0,
                       .seed = 4500});
}

// A minor gallop at 148 BPM: the approach to both bosses.
Rendered level26() {
    // Section names and bar counts also go into Level26.sections.json, so changing a count or the
    // tempo moves the times given there as well as the music. A pad cutoff of 750 becomes 487.5 in
    // the intro and break, and climbs from 450 to about 1041 over the chords of an eight-bar
    // build. Seeds in this chapter step by 100, while renderSong adds at most 20, so no two tracks
    // share a noise seed.
    return renderSong({.name = "Level26",
                       .bpm = 148.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 16},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Am:4 F:4 Dm:4 E:4",
                       .softProgression = "Fmaj7:8 E:8",
                       .finalProgression = "F:4 G:4 E:4 Am:4",
                       .chordOctave = 3,
                       .hook = "a5 - - e5 a5 - c6 - | c6 - - - a5 - f5 - | "
                               "f5 - a5 - d6 - a5 - | g#5 - - - b5 - e5 - |",
                       .answer = "e5 - a5 - c6 - e6 - | f5 - - - a5 - c6 - | "
                                 "d6 - - - a5 - f5 - | e5 - - - g#5 - - - |",
                       .groove = Groove::Gallop,
                       .voice = Voice::Brass,
                       .arpOrder = {0, 1, 2, 1, 0, 1, 2, 3},
                       .arpStep = 0.25,
                       .bassPattern = "R.RR R.RR R.RR RORR",
                       .padCutoff = 750.0,
                       .seed = 4600});
}

} // namespace synth
