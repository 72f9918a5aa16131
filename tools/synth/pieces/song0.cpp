// "First Light", a jukebox song: bright synth-pop at 118 BPM in D minor, eight sections (about 2
// min 15 s).
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"
#include "pieces/song_kit.hpp"

namespace synth {

// Describes the song as data in a song::Plan and leaves the sound-making to song::render, which
// comes last because it needs the filled plan.
Rendered song0() {
    song::Plan plan;
    plan.bpm = 118.0;
    plan.form = "IVCVCBCO";
    // Each of the three progressions adds up to 32 beats, eight bars of four; the chorus gets
    // there as 8 + 8 + 8 + 4 + 4.
    plan.verseChords = "Dm:8 Bb:8 F:8 C:8";
    plan.chorusChords = "Bb:8 C:8 Dm:8 F:4 C:4";
    plan.bridgeChords = "Gm:8 Bb:8 Dm:8 C:8";
    plan.hook = "a5 - - a5 g5 - f5 - | f5 - - - d5 - f5 g5 |"
                "a5 - - a5 c6 - a5 - | g5 - - - - - e5 - |"
                "f5 - - f5 e5 - d5 - | d5 - - - a4 - d5 e5 |"
                "f5 - - - e5 - c5 - | d5 - - - - - - - |";
    // Four tokens to a bar here against the hook's eight, though both run for eight bars.
    plan.verseTune = "d5 - f5 - | a5 - g5 f5 | d5 - - - | c5 - a4 - |"
                     "f5 - e5 d5 | c5 - - - | e5 - f5 g5 | e5 - - - |";
    // The kick falls on steps 0, 4, 8 and 12 of sixteen, and the hats land midway between, on 2,
    // 6, 10 and 14.
    plan.kick = "X...x...X...x...";
    plan.snare = "....X.......X...";
    plan.hats = "..x...x...x...x.";
    plan.clapBackbeat = false;
    plan.bassPattern = "RROR RROR";
    plan.arpOrder = {0, 1, 2, 3, 2, 1, 0, 1};
    plan.arpStep = 0.25;
    plan.lead = palette::lead();
    plan.pad = palette::pad();
    plan.bass = palette::bass();
    plan.arp = palette::pluck();
    plan.seed = 1;
    return song::render(plan);
}

} // namespace synth
