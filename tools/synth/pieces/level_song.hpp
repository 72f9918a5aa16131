#pragma once
#include <cstdint>
#include <vector>

#include "pieces/pieces.hpp"

// The campaign's level tracks share one arrangement engine: a plan names the sections (each
// with the role it plays), the tempo, the harmony, the hook and the groove, and the engine lays
// pads, arpeggio, bass, drums, lead and effects over them. Each level's plan is its own piece.
namespace synth {

enum class Role {
    Intro, // pads and a filtered arpeggio, the beat coming in late
    Build, // filters opening, claps, a snare roll and a riser into what follows
    Drop,  // everything: the hook, driving bass, full drums
    Break, // the hook on bells over a sub, no kick
    Final, // the hook an octave up over its double, the fullest section
    Outro, // the last chord rings out
};

// How the drums move in the loud sections.
enum class Groove {
    FourFloor, // kick on every beat, claps on two and four
    Breakbeat, // syncopated kick, snare on two and four with ghosts
    HalfTime,  // kick on one, snare on three: heavy and slow-feeling
    Gallop,    // kick triplet-feel gallop under a straight backbeat
};

// The lead's sound.
enum class Voice { Lead, Brass, Square, Bell };

struct SongSection {
    const char* name;
    Role role;
    int bars;
};

struct SongPlan {
    const char* name; // the track's name: NAME.ogg and NAME.sections.json
    double bpm;
    std::vector<SongSection> sections; // from bar 0, end to end
    const char* progression;           // chord names with beats, repeated through a section
    const char* softProgression;       // for intros and breaks
    const char* finalProgression;      // for the final section
    int chordOctave;                   // the roots' octave (3 or 4)
    const char* hook;                  // eighth-note melody tokens, whole bars
    const char* answer;                // a second phrase, played after the hook in drops
    Groove groove;
    Voice voice;
    std::vector<int> arpOrder; // indices into the chord, one per arpeggio step
    double arpStep;            // beats
    const char* bassPattern;   // sixteenths in drops (see arrange::bassline)
    double padCutoff;          // Hz: darker or brighter pads
    std::uint32_t seed;        // noise seeds of the drums
};

// Renders a plan with its sections file beside it.
Rendered renderSong(const SongPlan& plan);

} // namespace synth
