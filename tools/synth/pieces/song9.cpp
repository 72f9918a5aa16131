// "Beyond the Finale", a jukebox song: closing victory lap at 128 BPM in E major, nine sections
// (about 2 min 20 s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

Rendered song9() {
    song::Plan plan;
    plan.bpm = 128.0;
    // The outro takes its chords from verseChords, so the chord that rings after the form is B.
    plan.form = "IVCVCBCCO";
    plan.verseChords = "E:8 C#m:8 A:8 B:8";
    // The last two chords share eight beats, which keeps the total at 32 while the harmony moves
    // faster into the next section.
    plan.chorusChords = "A:8 B:8 G#m:8 C#m:4 B:4";
    plan.bridgeChords = "F#m:8 A:8 E:8 B:8";
    plan.hook = "b5 - - b5 c#6 - b5 - | g#5 - - - e5 - g#5 a5 |"
                "b5 - - b5 e6 - d#6 - | c#6 - - - b5 - - - |"
                "a5 - - a5 b5 - c#6 - | d#6 - - - c#6 - b5 - |"
                "g#5 - a5 - b5 - d#6 - | e6 - - - - - - - |";
    plan.verseTune = "e5 - g#5 - | b5 - - - | c#6 - b5 - | g#5 - - - |"
                     "a5 - g#5 f#5 | e5 - - - | f#5 - g#5 - | b4 - - - |";
    plan.kick = "X...x...X...x...";
    plan.snare = "....X.......X...";
    plan.hats = "..x...x...x...x.";
    plan.clapBackbeat = true;
    plan.bassPattern = "RROR RROR";
    plan.arpOrder = {0, 1, 2, 3, 4, 2, 3, 1};
    plan.arpStep = 0.25;
    // The palette sounds go in unchanged, so the differences in brightness and level between
    // sections come from render alone.
    plan.lead = palette::lead();
    plan.pad = palette::pad();
    plan.bass = palette::bass();
    plan.arp = palette::pluck();
    plan.seed = 10;
    return song::render(plan);
}

} // namespace synth
