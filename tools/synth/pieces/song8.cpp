// "Stonefall", a jukebox song: heavy stomp at 112 BPM in E minor, eight sections (about 2 min 22
// s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

Rendered song8() {
    song::Plan plan;
    plan.bpm = 112.0;
    plan.form = "IVCVCBCO";
    plan.verseChords = "Em:8 C:8 D:8 B:8";
    plan.chorusChords = "C:8 D:8 Em:8 Em:8";
    plan.bridgeChords = "Am:8 C:8 Em:8 B:8";
    plan.hook = "e5 - - - g5 - - a5 | b5 - - - a5 - g5 - |"
                "e5 - - - d5 - - e5 | b4 - - - - - - - |"
                "e5 - - - g5 - - b5 | d6 - - - c6 - b5 - |"
                "a5 - - - g5 - f#5 - | e5 - - - - - - - |";
    // The last two bars, f#4 and d#4, sound over the verse's B chord, of which they are the fifth
    // and the third, so change the tune and those chords together.
    plan.verseTune = "e4 - - - | g4 - a4 - | b4 - - - | a4 - g4 - |"
                     "e4 - - - | d4 - e4 - | f#4 - - - | d#4 - - - |";
    plan.kick = "X..xX...X..xX...";
    plan.snare = "....X.......X...";
    plan.hats = "x.x.x.x.x.x.x.x.";
    plan.clapBackbeat = false;
    plan.bassPattern = "RR.R RR.O";
    // Five of the eight entries are 0, so the arpeggio keeps falling back to the first note of the
    // voicing.
    plan.arpOrder = {0, 0, 1, 0, 2, 0, 1, 0};
    plan.arpStep = 0.25;
    {
        Patch p = palette::lead();
        // The same driven patch plays the hook, its octave-lower double and the verse tune.
        p.drive = 0.35f;
        p.cutoff = 1300.0;
        plan.lead = p;
    }
    plan.pad = palette::pad();
    plan.bass = palette::bass();
    plan.arp = palette::pluck();
    plan.seed = 9;
    return song::render(plan);
}

} // namespace synth
