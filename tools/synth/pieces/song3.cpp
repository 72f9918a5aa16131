// "Hangar Lights", a jukebox song: funky half-time at 104 BPM in G major, seven sections (about 2
// min 15 s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

Rendered song3() {
    song::Plan plan;
    plan.bpm = 104.0;
    // There is no outro, so the full beat runs to the end of the form, and the chord left ringing
    // is the chorus's closing D.
    plan.form = "IVCVCBC";
    plan.verseChords = "G:8 Em7:8 Cmaj7:8 D:8";
    plan.chorusChords = "Cmaj7:8 D:8 Bm7:8 Em7:4 D:4";
    plan.bridgeChords = "Am7:8 D:8 G:8 G:8";
    plan.hook = "d6 - b5 - g5 - a5 b5 | c6 - - - b5 - a5 - |"
                "b5 - g5 - e5 - g5 a5 | b5 - - - a5 - - - |"
                "d6 - b5 - g5 - a5 b5 | c6 - - - e6 - d6 - |"
                "b5 - a5 - g5 - f#5 - | g5 - - - - - - - |";
    plan.verseTune = "g5 - b5 - | a5 - g5 - | e5 - g5 - | f#5 - - - |"
                     "g5 - b5 d6 | c6 - b5 - | a5 - f#5 - | g5 - - - |";
    // Counting from zero, hits fall on steps 0, 3, 6, 10 and 13, that is beats 0, 0.75, 1.5, 2.5
    // and 3.25; the same hits duck the pads, arpeggio and bass.
    plan.kick = "X..x..X...x..x..";
    plan.snare = "....X.......X.o.";
    plan.hats = "x.xox.xox.xox.xo";
    plan.clapBackbeat = false;
    plan.bassPattern = "R.OR .ROF";
    plan.arpOrder = {0, 2, 1, 3, 2, 0, 3, 1};
    plan.arpStep = 0.25;
    {
        Patch p = palette::lead();
        p.wave = Wave::Square;
        // Verses scale this by 0.7, to 1260; the hook uses it as it is.
        p.cutoff = 1800.0;
        plan.lead = p;
    }
    plan.pad = palette::pad();
    plan.bass = palette::bass();
    plan.arp = palette::pluck();
    plan.seed = 4;
    return song::render(plan);
}

} // namespace synth
