// "Long Way Home", a jukebox song: warm ballad at 84 BPM in Bb major, six sections (about 2 min 23
// s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

Rendered song7() {
    song::Plan plan;
    plan.bpm = 84.0;
    // Six sections and the ring make 196 beats, exactly 140 s at 84 BPM; the 3 s of tail bring the
    // audio to 143 s.
    plan.form = "IVCBCO";
    plan.verseChords = "Bb:8 Gm7:8 Eb:8 F:8";
    plan.chorusChords = "Eb:8 F:8 Dm7:8 Gm7:8";
    plan.bridgeChords = "Cm7:8 Eb:8 Bb:8 F:8";
    plan.hook = "d6 - - - c6 - bb5 - | g5 - - - - - f5 - |"
                "bb5 - - - c6 - d6 - | c6 - - - - - - - |"
                "eb6 - - - d6 - c6 - | bb5 - - - g5 - bb5 - |"
                "c6 - - - bb5 - a5 - | bb5 - - - - - - - |";
    plan.verseTune = "f5 - - bb5 | a5 - - - | g5 - f5 - | d5 - - - |"
                     "eb5 - g5 - | f5 - d5 - | c5 - d5 - | f5 - - - |";
    plan.kick = "X.......X.......";
    plan.snare = "....X.......X...";
    plan.hats = "x...x...x...x...";
    plan.clapBackbeat = false;
    // The roots on beats 0 and 2 coincide with the two kicks, and the fifth follows alone on beat
    // 3.
    plan.bassPattern = "R... R.F.";
    plan.arpOrder = {0, 1, 2, 3, 2, 1, 0, 2};
    plan.arpStep = 0.5;
    {
        Patch p = palette::lead();
        // The verse tune is darker still, at 0.7 of this, or 700.
        p.cutoff = 1000.0;
        p.vibratoDepth = 0.3;
        plan.lead = p;
    }
    {
        Patch p = palette::pad();
        p.cutoff = 600.0;
        plan.pad = p;
    }
    // One patch serves both the pattern of the verses and choruses and the long held roots of the
    // bridge.
    plan.bass = palette::subBass();
    {
        Patch p = palette::pluck();
        p.cutoff = 360.0;
        plan.arp = p;
    }
    plan.seed = 8;
    return song::render(plan);
}

} // namespace synth
