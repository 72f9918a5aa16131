#pragma once
#include <string_view>
#include <vector>

namespace synth {

struct Tempo {
    double bpm = 120.0;
    double beatsPerBar = 4.0;

    double seconds(double beats) const { return beats * 60.0 / bpm; }
    long frame(double beats) const;
    double bar(double bars) const { return bars * beatsPerBar; } // in beats
};

// A pitched event; times in beats. `glideFrom` (when set) slides in from that pitch.
struct Note {
    double beat = 0.0;
    double length = 1.0;
    double pitch = 60.0;
    float velocity = 1.0f;
    double glideFrom = -1.0;
};

// An unpitched drum hit.
struct Hit {
    double beat = 0.0;
    float velocity = 1.0f;
};

// "c4" = 60, "a4" = 69; '#' sharpens, 'b' after the letter flattens ("eb5", "bb3").
int parsePitch(std::string_view name);

// "f3 c4 e4 a4": pitches written out, e.g. a hand-made chord voicing.
std::vector<int> pitches(std::string_view names);

// One token per step of `stepBeats`: a pitch starts a note, "-" holds the previous one, "." is a
// rest; "|" (bar lines) is ignored. A trailing "!" accents a note.
std::vector<Note> melody(std::string_view tokens, double stepBeats, double startBeat = 0.0,
                         float velocity = 0.8f);

// One character per step: 'X' accent, 'x' hit, 'o' ghost, '.' rest; spaces and '|' ignored.
std::vector<Hit> hits(std::string_view pattern, double stepBeats, double startBeat = 0.0);

// Repeats `pattern` (whose length is `patternBeats`) from `fromBeat` up to `toBeat`.
std::vector<Hit> repeatHits(const std::vector<Hit>& pattern, double patternBeats, double fromBeat,
                            double toBeat);

// Semitones of a chord quality above its root: "", "m", "5", "7", "m7", "maj7", "6", "m6", "9",
// "m9", "maj9", "add9", "madd9", "sus2", "sus4", "dim", "aug".
std::vector<int> chordIntervals(std::string_view quality);

struct Chord {
    double beat = 0.0;
    double length = 4.0;
    int root = 60;          // in the requested octave
    std::vector<int> notes; // root position, ascending
};

// "Am:4 F:4 C:4 G:4": chord names with lengths in beats, laid end to end from `startBeat`, the
// roots in `octave` (4 puts C at 60).
std::vector<Chord> progression(std::string_view text, int octave, double startBeat = 0.0,
                               int repeats = 1);

// The chord's notes moved into [low, low + 12), sorted: a close voicing.
std::vector<int> closeVoicing(const std::vector<int>& notes, int low);

// Notes of `chord` stepped through `order` (indices into its notes; an index past the end
// climbs an octave), one per `stepBeats`, each held for `gate` of a step.
std::vector<Note> arpeggio(const Chord& chord, const std::vector<int>& notes,
                           const std::vector<int>& order, double stepBeats, double gate,
                           float velocity);

// Moves notes by `semitones` and/or `beats`.
std::vector<Note> shifted(std::vector<Note> notes, double semitones, double beats = 0.0);

// Marks each note that starts where the previous one ends to glide in from its pitch.
std::vector<Note> legato(std::vector<Note> notes);

// Keeps the events that start in [fromBeat, toBeat).
std::vector<Note> between(const std::vector<Note>& notes, double fromBeat, double toBeat);
std::vector<Hit> between(const std::vector<Hit>& hits, double fromBeat, double toBeat);

template <class T> void append(std::vector<T>& to, const std::vector<T>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace synth
