// The level tracks of chapter one, each a plan for the shared arrangement engine.
#include "pieces/level_song.hpp"
#include "pieces/pieces.hpp"

namespace synth {

// Sunlit C major at 122 BPM: a bright, four-on-the-floor first sortie.
Rendered level02() {
    // The three chord strings and both tune strings share one length, and an edit must keep it:
    // each progression adds up to 16 beats, or four bars, and hook and answer have four groups of
    // eight steps. An 8-bar section is thus two passes and a 16-bar one four. The hook also spells
    // the chords of progression bar by bar (e g c over C, d g b over G), so a changed chord needs
    // its bar of tune changed too. The sections total 65 bars, about 128 s.
    return renderSong({.name = "Level02",
                       .bpm = 122.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 8},
                                    {"outro", Role::Outro, 1}},
                       .progression = "C:4 G:4 Am:4 F:4",
                       .softProgression = "Fmaj7:8 G:8",
                       .finalProgression = "F:4 G:4 Am:4 C:4",
                       .chordOctave = 3,
                       .hook = "e5 - g5 - c6 - g5 - | d5 - g5 - b5 - - - | "
                               "c5 - e5 - a5 - g5 e5 | f5 - - - a5 - c6 - |",
                       .answer = "c6 - - - b5 - g5 - | b5 - - - d5 - - - | "
                                 "e5 - a5 - c6 - b5 a5 | a5 - - - - - . . |",
                       .groove = Groove::FourFloor,
                       .voice = Voice::Lead,
                       .arpOrder = {0, 1, 2, 3, 2, 1, 0, 1},
                       .arpStep = 0.25,
                       .bassPattern = "RROR RROR RROR RROF",
                       .padCutoff = 800.0,
                       .seed = 2000});
}

// E minor breakbeat at 124 BPM with a square-wave lead; two short builds.
Rendered level03() {
    // The 4-bar builds are exactly one pass of a 16-beat progression and the 12-bar final is
    // three, so lengths in multiples of four bars keep chords and sections in step. The plan has
    // no key field: each f sharp in hook and answer has to be spelled, and a plain f5 would clash
    // with the D and Bm chords. In the letters of arrange::bassline the bass rests on steps 1, 5
    // and 9 and jumps an octave on 11 and 13. In all, 69 bars last about 133.5 s.
    return renderSong({.name = "Level03",
                       .bpm = 124.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 4},
                                    {"drop1", Role::Drop, 16},
                                    {"build2", Role::Build, 4},
                                    {"drop2", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"final", Role::Final, 12},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Em:4 C:4 D:4 Bm:4",
                       .softProgression = "Cmaj7:8 D:8",
                       .finalProgression = "C:4 D:4 Em:4 Em:4",
                       .chordOctave = 3,
                       .hook = "b4 - e5 - g5 - f#5 e5 | e5 - - - g5 - c6 - | "
                               "a5 - f#5 - d5 - a5 - | b5 - - - f#5 - d5 - |",
                       .answer = "g5 - - - f#5 - e5 - | e5 - g5 - - - b4 - | "
                                 "d5 - f#5 - a5 - - - | f#5 - - - - - . . |",
                       .groove = Groove::Breakbeat,
                       .voice = Voice::Square,
                       .arpOrder = {0, 2, 1, 3, 0, 2, 3, 1},
                       .arpStep = 0.25,
                       .bassPattern = "R.RR R.RR R.RO RORR",
                       .padCutoff = 700.0,
                       .seed = 2100});
}

// D major gallop at 126 BPM, brass lead: a short intro straight into the chase.
Rendered level04() {
    // The bass has no rests: its sixteen steps fill a 4-beat chord at a quarter beat each, and the
    // last four, ROFO, give the root, 12 semitones up, 7 up, then 12 up again. The first hook bar
    // starts notes on steps 0, 3, 4 and 6, a long-short push that the other gallop tracks also
    // open with. The final progression puts D last, so its pass closes on the home chord, while
    // the main one ends on G. The 69 bars last about 131.4 s.
    return renderSong({.name = "Level04",
                       .bpm = 126.0,
                       .sections = {{"intro", Role::Intro, 4},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 8},
                                    {"outro", Role::Outro, 1}},
                       .progression = "D:4 A:4 Bm:4 G:4",
                       .softProgression = "G:8 A:8",
                       .finalProgression = "G:4 A:4 Bm:4 D:4",
                       .chordOctave = 3,
                       .hook = "f#5 - - a5 d6 - a5 - | e5 - - - c#6 - a5 - | "
                               "d5 - f#5 - b5 - a5 f#5 | g5 - - - b5 - d6 - |",
                       .answer = "d6 - c#6 - b5 - a5 - | a5 - - - e5 - - - | "
                                 "f#5 - - - b5 - d6 - | d6 - - - b5 - g5 - |",
                       .groove = Groove::Gallop,
                       .voice = Voice::Brass,
                       .arpOrder = {0, 1, 2, 1, 0, 1, 2, 3},
                       .arpStep = 0.25,
                       .bassPattern = "RRRR RORO RRRR ROFO",
                       .padCutoff = 850.0,
                       .seed = 2200});
}

// A dorian half-time at 120 BPM, bells on the hook and a long break.
Rendered level05() {
    // Am7 and D are written twice so that the progression is 16 beats long like the four-bar hook;
    // one pair alone would cover half of it. The f sharp of the D chord gives the dorian colour,
    // while Fmaj7 in the soft progression and F in the final one bring back f natural. The eight
    // arpeggio entries at half a beat take 4 beats, one cycle per chord, where a quarter-beat step
    // gives two. A bar is exactly 2 s here, so the 69 bars last 138 s.
    return renderSong({.name = "Level05",
                       .bpm = 120.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 12},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 8},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Am7:4 D:4 Am7:4 D:4",
                       .softProgression = "Fmaj7:8 Em7:8",
                       .finalProgression = "F:4 G:4 Am:4 D:4",
                       .chordOctave = 3,
                       .hook = "a4 - c5 - e5 - - - | f#5 - - - e5 - d5 - | "
                               "c5 - e5 - g5 - e5 - | a5 - - - f#5 - - - |",
                       .answer = "e5 - - - g5 - a5 - | f#5 - - - d5 - - - | "
                                 "e5 - c5 - a4 - c5 - | d5 - - - - - . . |",
                       .groove = Groove::HalfTime,
                       .voice = Voice::Bell,
                       .arpOrder = {0, 1, 2, 3, 4, 3, 2, 1},
                       .arpStep = 0.5,
                       .bassPattern = "R..R ..R. R..R .OR.",
                       .padCutoff = 650.0,
                       .seed = 2300});
}

// G mixolydian at 128 BPM: two drops back to back, a long final section.
Rendered level06() {
    // The two adjacent drops make 32 bars, exactly 60 s at this tempo, and hold eight passes of
    // the progression. It both starts and ends on G, so where a pass repeats, G sounds for 8 beats
    // in a row. The f natural of the F chord makes the mode, and hook and answer use f5 in their
    // second bar to match it; the D chord of the final progression has f sharp instead. The answer
    // comes to rest on g4, the home note.
    return renderSong({.name = "Level06",
                       .bpm = 128.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"drop2", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"final", Role::Final, 16},
                                    {"outro", Role::Outro, 1}},
                       .progression = "G:4 F:4 C:4 G:4",
                       .softProgression = "Em7:8 Cmaj7:8",
                       .finalProgression = "F:4 C:4 D:4 G:4",
                       .chordOctave = 3,
                       .hook = "d5 - g5 - b5 - d6 - | c6 - - - a5 - f5 - | "
                               "e5 - g5 - c6 - g5 - | b5 - - - - - d5 - |",
                       .answer = "g5 - a5 - b5 - g5 - | f5 - a5 - c6 - - - | "
                                 "g5 - e5 - c5 - e5 - | d5 - - - g4 - - - |",
                       .groove = Groove::FourFloor,
                       .voice = Voice::Square,
                       .arpOrder = {0, 2, 1, 3, 2, 1, 3, 0},
                       .arpStep = 0.25,
                       .bassPattern = "RROR RROR RROR RROF",
                       .padCutoff = 900.0,
                       .seed = 2400});
}

// F minor breakbeat at 130 BPM: the chapter's last run before its finale.
Rendered level07() {
    // Flats are a b after the note letter, so bb5 is B flat and not two notes, while chord names
    // use a capital, as in Db. With no key field in the plan, a dropped b moves the pitch up a
    // semitone. The closing F of the bass pattern is a fifth above the root, which often leads
    // into the next chord: Db ends on Ab and Ab ends on Eb, the roots that follow. The 73 bars
    // last about 134.8 s.
    return renderSong({.name = "Level07",
                       .bpm = 130.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 8},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Fm:4 Db:4 Ab:4 Eb:4",
                       .softProgression = "Dbmaj7:8 Eb:8",
                       .finalProgression = "Db:4 Eb:4 Fm:4 Fm:4",
                       .chordOctave = 3,
                       .hook = "c5 - f5 - ab5 - g5 f5 | f5 - - - ab5 - db6 - | "
                               "c6 - ab5 - eb5 - ab5 - | g5 - - - bb5 - g5 - |",
                       .answer = "f5 - - - ab5 - c6 - | db6 - - - c6 - ab5 - | "
                                 "eb5 - - - ab5 - c6 - | bb5 - - - g5 - - - |",
                       .groove = Groove::Breakbeat,
                       .voice = Voice::Lead,
                       .arpOrder = {0, 1, 2, 3, 2, 1, 0, 1},
                       .arpStep = 0.25,
                       .bassPattern = "RROR RROR RROR RROF",
                       .padCutoff = 750.0,
                       .seed = 2500});
}

// C minor gallop at 132 BPM: the approach to the Dozezar.
Rendered level08() {
    // The bass string is the same one boss() gives its driving part: rests on steps 1, 5 and 9
    // leave the gallop, and the octave on step 13 marks the end of the bar. Spaces only group the
    // steps, but a missing or extra letter would make it 15 or 17 steps long and shift the accents
    // against the 4-beat chords. Writing Cm twice in the final progression holds the home chord
    // for 8 beats and keeps the total at 16. The 73 bars last about 132.7 s.
    return renderSong({.name = "Level08",
                       .bpm = 132.0,
                       .sections = {{"intro", Role::Intro, 8},
                                    {"build", Role::Build, 8},
                                    {"drop1", Role::Drop, 16},
                                    {"break", Role::Break, 8},
                                    {"build2", Role::Build, 8},
                                    {"drop2", Role::Drop, 16},
                                    {"final", Role::Final, 8},
                                    {"outro", Role::Outro, 1}},
                       .progression = "Cm:4 Ab:4 Eb:4 Bb:4",
                       .softProgression = "Abmaj7:8 Bb:8",
                       .finalProgression = "Ab:4 Bb:4 Cm:4 Cm:4",
                       .chordOctave = 3,
                       .hook = "g5 - - eb5 c5 - g5 - | ab5 - - - c6 - ab5 - | "
                               "g5 - eb5 - bb4 - eb5 - | f5 - - - d5 - bb4 - |",
                       .answer = "c5 - eb5 - g5 - c6 - | c6 - - - ab5 - f5 - | "
                                 "eb5 - g5 - bb5 - g5 - | d5 - - - - - . . |",
                       .groove = Groove::Gallop,
                       .voice = Voice::Brass,
                       .arpOrder = {0, 1, 2, 1, 0, 1, 2, 3},
                       .arpStep = 0.25,
                       .bassPattern = "R.RR R.RR R.RR RORR",
                       .padCutoff = 700.0,
                       .seed = 2600});
}

} // namespace synth
