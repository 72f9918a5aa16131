// "Drift Signal", a jukebox song: slow, wide cruise at 96 BPM in E minor, seven sections (about 2
// min 26 s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

// Fills a song::Plan with the harmony, tunes, patterns and sounds, then passes it to song::render.
// Three of the four sounds are palette patches adjusted for this song.
Rendered song1() {
    song::Plan plan;
    plan.bpm = 96.0;
    plan.form = "IVCBCVO";
    plan.verseChords = "Em:8 Cmaj7:8 G:8 D:8";
    plan.chorusChords = "Cmaj7:8 D:8 Bm7:8 Em:8";
    plan.bridgeChords = "Am7:8 Cmaj7:8 Em:8 D:8";
    // The two closing dots count as tokens too, so the last bar keeps its full eight.
    plan.hook = "b5 - - - a5 - g5 - | e5 - - - - - d5 e5 |"
                "g5 - - - f#5 - d5 - | e5 - - - - - - - |"
                "g5 - - - a5 - b5 - | d6 - - - b5 - a5 - |"
                "g5 - - - a5 - f#5 - | e5 - - - - - . . |";
    plan.verseTune = "e5 - - g5 | b4 - - - | d5 - e5 - | f#5 - - - |"
                     "g5 - f#5 e5 | d5 - - - | e5 - b4 - | e5 - - - |";
    // Only steps 0, 8 and 10 of sixteen carry a kick, leaving 4 and 12 to the snare.
    plan.kick = "X.......x.x.....";
    plan.snare = "....X.......X...";
    plan.hats = "x.o.x.o.x.o.x.o.";
    plan.clapBackbeat = false;
    plan.bassPattern = "R... R.O.";
    plan.arpOrder = {0, 2, 1, 3, 0, 2, 3, 1};
    plan.arpStep = 0.5;
    {
        // The palette returns a fresh Patch by value, so these changes stay in this song and leave
        // the shared sound alone.
        Patch p = palette::lead();
        p.vibratoDepth = 0.3;
        p.cutoff = 1100.0;
        plan.lead = p;
    }
    {
        Patch p = palette::pad();
        p.cutoff = 520.0;
        plan.pad = p;
    }
    plan.bass = palette::subBass();
    {
        // Lowers the pluck's cutoff from 450 to 380, as the pad's went from 650 to 520.
        Patch p = palette::pluck();
        p.cutoff = 380.0;
        plan.arp = p;
    }
    plan.seed = 2;
    return song::render(plan);
}

} // namespace synth
