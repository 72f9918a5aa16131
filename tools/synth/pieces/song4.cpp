// "Ruvuruzav Dawn", a jukebox song: anthem at 124 BPM in C minor, nine sections (about 2 min 24 s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

Rendered song4() {
    song::Plan plan;
    plan.bpm = 124.0;
    // A fill and a riser precede each C here, so the back-to-back choruses near the end have a
    // lead-in between them too.
    plan.form = "IVCVCBCCO";
    plan.verseChords = "Cm:8 Ab:8 Eb:8 Bb:8";
    plan.chorusChords = "Ab:8 Bb:8 Cm:8 Gm:8";
    plan.bridgeChords = "Fm:8 Ab:8 Cm:8 G:8";
    plan.hook = "g5 - - g5 ab5 - g5 - | eb5 - - - c5 - eb5 f5 |"
                "g5 - - g5 bb5 - ab5 - | g5 - - - f5 - - - |"
                "eb5 - - eb5 f5 - g5 - | ab5 - - - g5 - f5 - |"
                "eb5 - d5 - c5 - d5 - | c5 - - - - - - - |";
    plan.verseTune = "c5 - eb5 - | g5 - - - | f5 - eb5 - | d5 - bb4 - |"
                     "c5 - eb5 g5 | ab5 - g5 - | f5 - d5 - | g5 - - - |";
    plan.kick = "X...x...X...x...";
    plan.snare = "....X.......X...";
    plan.hats = "..x...x...x...x.";
    plan.clapBackbeat = false;
    // One bar of eighths; the closing F puts the fifth on beat 3.5, just before the next bar
    // begins.
    plan.bassPattern = "RROR RROF";
    plan.arpOrder = {0, 1, 2, 1, 0, 1, 2, 3};
    plan.arpStep = 0.25;
    plan.lead = palette::lead();
    {
        Patch p = palette::pad();
        // Render multiplies this by 1.3 in the choruses, giving 936; the other sections and the
        // final ringing chord use 720.
        p.cutoff = 720.0;
        plan.pad = p;
    }
    plan.bass = palette::bass();
    plan.arp = palette::pluck();
    plan.seed = 5;
    return song::render(plan);
}

} // namespace synth
