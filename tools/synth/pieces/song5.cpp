// "Orbit of Glass", a jukebox song: dreamy bell-led piece at 90 BPM in F major, six sections (about
// 2 min 14 s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

Rendered song5() {
    song::Plan plan;
    plan.bpm = 90.0;
    plan.form = "IVCBCO";
    plan.verseChords = "Fmaj7:8 Am7:8 Bbmaj7:8 C:8";
    plan.chorusChords = "Dm7:8 Bbmaj7:8 F:8 C:8";
    plan.bridgeChords = "Gm7:8 Bbmaj7:8 Dm7:8 C:8";
    plan.hook = "a5 - - - c6 - a5 - | g5 - - - f5 - - - |"
                "d5 - f5 - a5 - g5 - | e5 - - - - - - - |"
                "f5 - - - a5 - c6 - | d6 - - - c6 - a5 - |"
                "bb5 - a5 - g5 - e5 - | f5 - - - - - - - |";
    plan.verseTune = "c5 - f5 - | e5 - - - | d5 - c5 - | a4 - - - |"
                     "bb4 - d5 - | c5 - a4 - | g4 - bb4 - | c5 - - - |";
    plan.kick = "X.......X..x....";
    // The single hit on step 8, counting from zero, falls on beat 2, the middle of the bar,
    // instead of on beats 1 and 3.
    plan.snare = "........X.......";
    plan.hats = "..o...o...o...o.";
    plan.clapBackbeat = false;
    plan.bassPattern = "R... ....";
    // Eight entries at half a beat span a whole four-beat bar; at a quarter beat they would cover
    // only half of it.
    plan.arpOrder = {0, 1, 2, 3, 4, 5, 4, 2};
    plan.arpStep = 0.5;
    {
        Patch p = palette::lead();
        p.vibratoDepth = 0.25;
        // Render scales this to 0.18 for the verse tune and to 0.132 for the octave-lower double
        // of the hook.
        p.gain = 0.24f;
        plan.lead = p;
    }
    {
        Patch p = palette::pad();
        p.gain = 0.14f;
        plan.pad = p;
    }
    plan.bass = palette::subBass();
    {
        Patch p = palette::pluck();
        p.cutoff = 340.0;
        plan.arp = p;
    }
    // Used only in the bridge, where bells play the hook an octave up; the plan's default is 0.26.
    plan.bellGain = 0.34f;
    plan.seed = 6;
    return song::render(plan);
}

} // namespace synth
