// "Nebula Run", a jukebox song: fast four-to-the-floor at 138 BPM in A minor, ten sections (about 2
// min 24 s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

Rendered song2() {
    song::Plan plan;
    plan.bpm = 138.0;
    // Ten sections of 32 beats plus the 4-beat ring make 324 beats, about 140.9 s at 138 BPM;
    // render adds another 3 s of tail.
    plan.form = "IVCCVCBCCO";
    // The lengths have to add up to the 32 beats of a section: here six chords of 4 and one of 8.
    plan.verseChords = "Am:4 F:4 C:4 G:4 Am:4 F:4 G:8";
    plan.chorusChords = "F:8 G:8 Am:8 Em:8";
    plan.bridgeChords = "Dm:8 F:8 Am:8 G:8";
    plan.hook = "e5 - a5 - c6 - b5 a5 | g5 - e5 - - - c5 d5 |"
                "e5 - a5 - c6 - d6 c6 | b5 - - - g5 - - - |"
                "a5 - c6 - e6 - d6 c6 | b5 - g5 - - - e5 g5 |"
                "a5 - g5 - e5 - d5 - | e5 - - - - - - - |";
    plan.verseTune = "a4 - c5 e5 | d5 - c5 - | e5 - g5 - | d5 - - - |"
                     "a4 - c5 e5 | f5 - e5 d5 | e5 - d5 - | b4 - - - |";
    plan.kick = "X...X...X...X...";
    plan.snare = "....X.......X...";
    plan.hats = "xoxoxoxoxoxoxoxo";
    // Puts claps on the steps of the snare pattern in the choruses; the fills leading into them
    // still use the snare.
    plan.clapBackbeat = true;
    plan.bassPattern = "RORO RORO";
    plan.arpOrder = {0, 1, 2, 3, 4, 3, 2, 1};
    plan.arpStep = 0.25;
    {
        Patch p = palette::lead();
        p.drive = 0.15f;
        plan.lead = p;
    }
    plan.pad = palette::pad();
    plan.bass = palette::bass();
    plan.arp = palette::pluck();
    plan.seed = 3;
    return song::render(plan);
}

} // namespace synth
