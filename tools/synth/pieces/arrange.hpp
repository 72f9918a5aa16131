#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "dsp/instruments.hpp"
#include "dsp/sequencer.hpp"

// Helpers that lay patterns of drum hits and notes onto buses.
namespace synth::arrange {

// Kicks at each hit; returns their frames, which key the sidechain duck.
inline std::vector<long> kicks(Stereo& bus, const Tempo& t, const std::vector<Hit>& hs,
                               const Kick& k) {
    std::vector<long> at;
    for (const Hit& h : hs) {
        at.push_back(t.frame(h.beat));
        kick(bus, at.back(), k, h.velocity);
    }
    return at;
}

inline void snares(Stereo& bus, const Tempo& t, const std::vector<Hit>& hs, const Snare& s,
                   std::uint32_t seed) {
    for (const Hit& h : hs)
        snare(bus, t.frame(h.beat), s, h.velocity, seed);
}

inline void claps(Stereo& bus, const Tempo& t, const std::vector<Hit>& hs, float gain,
                  std::uint32_t seed) {
    for (const Hit& h : hs)
        clap(bus, t.frame(h.beat), h.velocity, gain, seed);
}

inline void hats(Stereo& bus, const Tempo& t, const std::vector<Hit>& hs, double decay, float gain,
                 double pan, std::uint32_t seed) {
    for (const Hit& h : hs)
        hat(bus, t.frame(h.beat), decay, h.velocity, gain, pan, seed);
}

// Plays notes with a patch that `shape` may change for each note (filter sweeps and the like).
inline void playShaped(Stereo& bus, const Tempo& t, const std::vector<Note>& notes,
                       const Patch& base, std::uint32_t seed,
                       const std::function<void(Patch&, const Note&)>& shape) {
    for (const Note& n : notes) {
        Patch p = base;
        shape(p, n);
        play(bus, t, n, p, seed);
    }
}

// A bassline over chords: `pattern` gives, per step of `stepBeats`, 'R' root, 'O' octave up,
// 'F' the fifth, '.' rest; it repeats for the whole length of each chord.
inline std::vector<Note> bassline(const std::vector<Chord>& chords, std::string_view pattern,
                                  double stepBeats, double gate, int octaveShift, float velocity) {
    std::vector<Note> out;
    std::vector<char> steps;
    for (char c : pattern)
        if (c != ' ' && c != '|')
            steps.push_back(c);
    for (const Chord& c : chords) {
        const auto count = static_cast<int>(c.length / stepBeats + 0.5);
        for (int i = 0; i < count; ++i) {
            const char s = steps[static_cast<std::size_t>(i) % steps.size()];
            if (s == '.')
                continue;
            int pitch = c.root + 12 * octaveShift;
            if (s == 'O')
                pitch += 12;
            else if (s == 'F')
                pitch += 7;
            const float v = (i % 2 == 0) ? velocity : velocity * 0.85f;
            out.push_back(
                {c.beat + i * stepBeats, stepBeats * gate, static_cast<double>(pitch), v, -1.0});
        }
    }
    return out;
}

// A chord's notes as held notes.
inline std::vector<Note> held(const std::vector<int>& voicing, double beat, double length,
                              float velocity) {
    std::vector<Note> out;
    for (int p : voicing)
        out.push_back({beat, length, static_cast<double>(p), velocity, -1.0});
    return out;
}

} // namespace synth::arrange
