// "Pulsar Chase", a jukebox song: urgent electro at 132 BPM in B minor, nine sections (about 2 min
// 16 s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

Rendered song6() {
    song::Plan plan;
    plan.bpm = 132.0;
    plan.form = "IVCCBVCCO";
    plan.verseChords = "Bm:4 G:4 D:4 A:4 Bm:4 G:4 A:8";
    plan.chorusChords = "G:8 A:8 F#m:8 Bm:8";
    plan.bridgeChords = "Em:8 G:8 Bm:8 F#:8";
    plan.hook = "f#5 - b5 - f#5 - d5 - | e5 - f#5 - a5 - g5 f#5 |"
                "e5 - a5 - e5 - c#5 - | d5 - e5 - f#5 - - - |"
                "f#5 - b5 - d6 - c#6 b5 | a5 - f#5 - e5 - d5 - |"
                "e5 - f#5 - a5 - c#6 - | b5 - - - - - - - |";
    plan.verseTune = "b4 - d5 - | f#5 - e5 - | d5 - - - | c#5 - - - |"
                     "b4 - d5 f#5 | g5 - f#5 - | e5 - c#5 - | f#5 - - - |";
    // The x on step 15 lands at beat 3.75, a sixteenth before the next bar, and ducks the pads,
    // arpeggio and bass like the other kicks.
    plan.kick = "X...X...X...X..x";
    plan.snare = "....X.......X...";
    plan.hats = "xxoxxxoxxxoxxxox";
    plan.clapBackbeat = true;
    plan.bassPattern = "RROR RORO";
    // The run 0 1 2 comes twice before 3 2 closes the order, so the eight steps group as 3 + 3 + 2
    // against the even kick.
    plan.arpOrder = {0, 1, 2, 0, 1, 2, 3, 2};
    plan.arpStep = 0.25;
    {
        Patch p = palette::lead();
        p.drive = 0.2f;
        p.cutoff = 1700.0;
        plan.lead = p;
    }
    plan.pad = palette::pad();
    plan.bass = palette::bass();
    {
        Patch p = palette::pluck();
        // The intro opens this from 260 towards 520, verses hold it at 416, choruses use 520 and
        // the outro closes it again.
        p.cutoff = 520.0;
        plan.arp = p;
    }
    plan.seed = 7;
    return song::render(plan);
}

} // namespace synth
