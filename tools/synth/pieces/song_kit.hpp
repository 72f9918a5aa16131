#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "dsp/instruments.hpp"
#include "pieces/pieces.hpp"

// The jukebox songs share one arrangement: a song is a form of eight-bar sections, its chords,
// tunes, drum patterns and sounds. Each song file fills one plan with its own material.
namespace synth::song {

struct Plan {
    double bpm = 120.0;
    // One letter per eight-bar section: 'I' intro (pads, a closed arpeggio), 'V' verse (light
    // beat, the verse tune), 'C' chorus (full beat, the hook), 'B' bridge (bells over a sub),
    // 'O' outro (the beat leaves, the last chord rings).
    std::string_view form = "IVCVCBCO";
    // Chords of one eight-bar section ("Am:8 F:8 C:8 G:8"), roots in octave 4.
    std::string_view verseChords;
    std::string_view chorusChords;
    std::string_view bridgeChords;
    // Tunes over one section: the hook in eighths (64 steps), the verse in quarters (32).
    std::string_view hook;
    std::string_view verseTune;
    // One bar each, sixteen steps: kick, snare (or clap) and hats of the chorus; the verse
    // keeps the kick and the hats.
    std::string_view kick = "X...x...X...x...";
    std::string_view snare = "....X.......X...";
    std::string_view hats = "..x...x...x...x.";
    bool clapBackbeat = false;
    // Per step of the bass line, an eighth each: 'R' root, 'O' octave, 'F' fifth, '.' rest.
    std::string_view bassPattern = "RROR RROR";
    std::vector<int> arpOrder = {0, 1, 2, 3, 2, 1, 0, 1};
    double arpStep = 0.25; // beats
    Patch lead;
    Patch pad;
    Patch bass;
    Patch arp;
    float bellGain = 0.26f;
    int transpose = 0; // semitones for the whole song
    std::uint32_t seed = 1;
};

// Renders the plan: stereo, played once, with a short fade at the end.
Rendered render(const Plan& plan);

// Seconds the plan lasts (its sections plus the last chord's ring).
double lengthSeconds(const Plan& plan);

} // namespace synth::song
