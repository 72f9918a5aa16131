// The level tracks of chapter two, each a plan for the shared arrangement engine.
#include "pieces/level_song.hpp"
#include "pieces/pieces.hpp"

namespace synth {

// B minor at 131 BPM: the second chapter opens darker and faster.
Rendered level11() {
    // The eight arpeggio entries at a quarter beat make a 2-beat figure, so it fits twice into
    // each 4-beat chord; another entry count or step would have to divide the chord evenly to
    // start afresh with it. In the bass, the fifth on the last step is the root of the next chord
    // twice: G ends on D and D ends on A. The final progression stays on Bm for its last two
    // slots, which gives 8 beats of the home chord. The 73 bars last about 133.7 s.
    return renderSong({.name = "Level11",
                       .bpm = 131.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 8},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Bm:4 G:4 D:4 A:4",
                       .softProgression = "Gmaj7:8 A:8",
                       .finalProgression = "G:4 A:4 Bm:4 Bm:4",
                       .chordOctave = 3,
                       .hook = "f#5 - b5 - d6 - c#6 b5 | a5 - - - f#5 - d5 - | "
                               "d5 - f#5 - a5 - b5 - | c#6 - - - a5 - e5 - |",
                       .answer = "b5 - - - a5 - f#5 - | g5 - b5 - d6 - - - | "
                                 "a5 - f#5 - d5 - f#5 - | e5 - - - c#5 - - - |",
                       .groove = Groove::FourFloor,
                       .voice = Voice::Lead,
                       .arpOrder = {0, 2, 1, 3, 0, 2, 3, 1},
                       .arpStep = 0.25,
                       .bassPattern = "RROR RROR RROR RROF",
                       .padCutoff = 750.0,
                       .seed = 3100});
}

// G minor breakbeat at 134 BPM, brass: two drops in a row, then a long final section.
Rendered level12() {
    // The final progression ends on D, a major chord whose f sharp pulls back to Gm, so each pass
    // stays open where most plans here close on the home chord. The tune strings use only f
    // natural, which belongs to the Bb and F chords of the main progression. Section names stay
    // distinct even where roles repeat, as in drop1 and drop2. The 4-bar intro and second build
    // are one 16-beat pass each, and the 16-bar final is four. The 73 bars last about 130.8 s.
    return renderSong({.name = "Level12",
                       .bpm = 134.0,
                       .sections = {{"intro", Role::Intro, 4},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"drop2", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 4},
                                    {"final", Role::Final, 16},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Gm:4 Eb:4 Bb:4 F:4",
                       .softProgression = "Ebmaj7:8 Cm7:8",
                       .finalProgression = "Eb:4 F:4 Gm:4 D:4",
                       .chordOctave = 3,
                       .hook = "d5 - g5 - bb5 - a5 g5 | g5 - - - bb5 - eb6 - | "
                               "d6 - bb5 - f5 - bb5 - | a5 - - - c6 - a5 - |",
                       .answer = "g5 - bb5 - d6 - - - | eb6 - - - d6 - bb5 - | "
                                 "f5 - - - bb5 - d6 - | c6 - - - a5 - f5 - |",
                       .groove = Groove::Breakbeat,
                       .voice = Voice::Brass,
                       .arpOrder = {0, 1, 2, 3, 2, 1, 0, 1},
                       .arpStep = 0.25,
                       .bassPattern = "R.RR R.RR R.RO RORR",
                       .padCutoff = 700.0,
                       .seed = 3200});
}

// E phrygian gallop at 136 BPM: the flat second hangs over everything.
Rendered level13() {
    // Both f and f sharp belong here, so neither may be evened out: the F chord needs f5, as in
    // the second bar of the hook, while the D chord needs f#5, as in its fourth. The first bar
    // also touches f5 over Em, which sounds the flat second against the root. The final
    // progression ends on F and not on Em, so a pass closes unresolved. The 4-bar second build is
    // one pass and the 12-bar final three; the 73 bars last about 128.8 s.
    return renderSong({.name = "Level13",
                       .bpm = 136.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 4},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 12},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Em:4 F:4 Em:4 D:4",
                       .softProgression = "Cmaj7:8 Bm7:8",
                       .finalProgression = "C:4 D:4 Em:4 F:4",
                       .chordOctave = 3,
                       .hook = "e5 - - f5 e5 - b4 - | f5 - - - a5 - c6 - | "
                               "b5 - g5 - e5 - g5 - | a5 - - - f#5 - d5 - |",
                       .answer = "e5 - g5 - b5 - - - | c6 - - - a5 - f5 - | "
                                 "g5 - - - e5 - b4 - | d5 - - - - - . . |",
                       .groove = Groove::Gallop,
                       .voice = Voice::Square,
                       .arpOrder = {0, 1, 2, 1, 0, 1, 2, 3},
                       .arpStep = 0.25,
                       .bassPattern = "RRRR RORO RRRR ROFO",
                       .padCutoff = 650.0,
                       .seed = 3300});
}

// C sharp minor half-time at 129 BPM: heavy and wide, a long break.
Rendered level14() {
    // The arpeggio climbs to index 4 and back, two places past the three notes of a plain triad,
    // and its half-beat step spreads the eight entries over a whole 4-beat chord. The bass starts
    // only seven notes in sixteen steps, on 0, 3, 6, 8, 11, 13 and 14, so the dots matter as much
    // as the letters: removing one moves every later note a step earlier. The 12-bar break is
    // three passes of the 16-beat soft progression, and the 69 bars last about 128.4 s.
    return renderSong({.name = "Level14",
                       .bpm = 129.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 12},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 8},
                                    {"outro", Role::Outro, 1}},
                       .progression = "C#m:4 A:4 E:4 B:4",
                       .softProgression = "Amaj7:8 B:8",
                       .finalProgression = "A:4 B:4 C#m:4 C#m:4",
                       .chordOctave = 3,
                       .hook = "g#5 - - - e5 - c#5 - | e5 - a5 - c#6 - - - | "
                               "b5 - g#5 - e5 - g#5 - | f#5 - - - d#5 - b4 - |",
                       .answer = "c#5 - e5 - g#5 - b5 - | a5 - - - e5 - c#5 - | "
                                 "e5 - - - b5 - g#5 - | f#5 - - - - - . . |",
                       .groove = Groove::HalfTime,
                       .voice = Voice::Lead,
                       .arpOrder = {0, 1, 2, 3, 4, 3, 2, 1},
                       .arpStep = 0.5,
                       .bassPattern = "R..R ..R. R..R .OR.",
                       .padCutoff = 800.0,
                       .seed = 3400});
}

// A minor descent at 138 BPM, breakbeat: the chapter's longest run.
Rendered level15() {
    // The roots fall A, G, F, E, and the major E chord brings in g sharp. The hook therefore has
    // g5 over G in its second bar but g#5 over E in its fourth, and the two must stay different.
    // The final progression reorders the end to E then Am, so the pull of E resolves inside the
    // pass and not only when it repeats. The second build joins the two drops directly and the
    // break comes after both. The 81 bars last about 140.9 s.
    return renderSong({.name = "Level15",
                       .bpm = 138.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"build2", Role::Build, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"final", Role::Final, 16},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Am:4 G:4 F:4 E:4",
                       .softProgression = "Dm7:8 E:8",
                       .finalProgression = "F:4 G:4 E:4 Am:4",
                       .chordOctave = 3,
                       .hook = "a5 - e5 - a5 - b5 - | b5 - - - g5 - d5 - | "
                               "c6 - a5 - f5 - a5 - | g#5 - - - e5 - b4 - |",
                       .answer = "e5 - a5 - c6 - b5 a5 | g5 - - - b5 - d6 - | "
                                 "c6 - - - a5 - f5 - | e5 - - - g#5 - - - |",
                       .groove = Groove::Breakbeat,
                       .voice = Voice::Square,
                       .arpOrder = {0, 2, 1, 3, 2, 1, 3, 0},
                       .arpStep = 0.25,
                       .bassPattern = "RROR RROR RROR RROF",
                       .padCutoff = 850.0,
                       .seed = 3500});
}

// F sharp minor gallop at 135 BPM: the approach to the Zazivo.
Rendered level16() {
    // The final progression ends on C#, a major chord that leans back towards F#m, so the pass
    // stops on tension and not on the home chord. In the chord strings the sharp comes straight
    // after the letter and before the quality, as in F#m, with the beats after the colon; 4+4+4+4
    // and 8+8 both give 16. The answer ends with two dots after a long b5, a gap before the tune
    // comes round, while the hook runs on to its last step. The 73 bars last about 129.8 s.
    return renderSong({.name = "Level16",
                       .bpm = 135.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 8},
                                    {"outro", Role::Outro, 1}},
                       .progression = "F#m:4 D:4 A:4 E:4",
                       .softProgression = "Dmaj7:8 E:8",
                       .finalProgression = "D:4 E:4 F#m:4 C#:4",
                       .chordOctave = 3,
                       .hook = "c#6 - - a5 f#5 - c#5 - | d5 - f#5 - a5 - - - | "
                               "e5 - a5 - c#6 - a5 - | b5 - - - g#5 - e5 - |",
                       .answer = "f#5 - a5 - c#6 - - - | d6 - - - a5 - f#5 - | "
                                 "e5 - - - a5 - c#6 - | b5 - - - - - . . |",
                       .groove = Groove::Gallop,
                       .voice = Voice::Brass,
                       .arpOrder = {0, 1, 2, 1, 0, 1, 2, 3},
                       .arpStep = 0.25,
                       .bassPattern = "R.RR R.RR R.RR RORR",
                       .padCutoff = 700.0,
                       .seed = 3600});
}

} // namespace synth
