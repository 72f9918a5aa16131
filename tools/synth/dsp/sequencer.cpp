/*
 * Turns short text patterns into timed notes, drum hits and chords, and reshapes the resulting
 * lists. Text is cut into tokens, pitches go through parsePitch, and a running beat places each
 * event; times stay in beats until Tempo::frame converts them. The functions share no state and
 * return new lists, so their results can be chained. Malformed pitches, drum characters and chord
 * names throw instead of being skipped.
 */
#include "dsp/sequencer.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

#include "dsp/buffer.hpp"

namespace synth {

long Tempo::frame(double beats) const {
    return framesOf(seconds(beats));
}

int parsePitch(std::string_view name) {
    // Semitones above C, indexed by letter from 'a'. Octaves start at C, so a and b hold the
    // highest values.
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    if (name.empty())
        throw std::invalid_argument("empty pitch");
    // Upper case is accepted too, which progression relies on for roots such as "A" or "Bb".
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (letter < 'a' || letter > 'g')
        throw std::invalid_argument("bad pitch: " + std::string(name));
    int semitone = kLetters[letter - 'a'];
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++semitone;
        // A 'b' counts as a flat only when an octave follows it. "bb3" is the letter b, a flat and
        // octave 3; "b3" has no second 'b' and stays natural.
        ++i;
    } else if (i + 1 < name.size() && name[i] == 'b' &&
               (std::isdigit(static_cast<unsigned char>(name[i + 1])) || name[i + 1] == '-')) {
        --semitone;
        ++i;
    }
    const std::string octave(name.substr(i));
    if (octave.empty())
        throw std::invalid_argument("pitch without octave: " + std::string(name));
    // Octave -1 starts at 0. "eb5" gives 12 * 6 + 3 = 75. stoi throws when the octave doesn't
    // start with a number.
    return 12 * (std::stoi(octave) + 1) + semitone;
}

namespace {
// Words between spaces and bar lines.
bool separator(char c) {
    return c == '|' || std::isspace(static_cast<unsigned char>(c));
}

std::vector<std::string_view> tokensOf(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && separator(text[i]))
            ++i;
        std::size_t j = i;
        while (j < text.size() && !separator(text[j]))
            ++j;
        // Separators at the end of the text leave i equal to j, and no empty token is added.
        if (j > i)
            out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}
} // namespace

std::vector<int> pitches(std::string_view names) {
    std::vector<int> out;
    for (std::string_view t : tokensOf(names))
        out.push_back(parsePitch(t));
    return out;
}

std::vector<Note> melody(std::string_view tokens, double stepBeats, double startBeat,
                         float velocity) {
    std::vector<Note> out;
    double beat = startBeat;
    // True while the last note may still be lengthened. A rest clears it, so a "-" after a rest,
    // or at the very start, only lets time pass. With steps of 0.5, "c4 - . -" gives one note of
    // length 1 and moves on by 2 beats.
    bool holding = false;
    for (std::string_view t : tokensOf(tokens)) {
        if (t == "-") {
            if (holding)
                out.back().length += stepBeats;
        } else if (t == ".") {
            holding = false;
        } else {
            float v = velocity;
            // The mark has to come off before parsePitch sees the token. An accent on the default
            // velocity 0.8 gives 1.0; louder ones are capped there.
            if (t.back() == '!') {
                v = std::min(1.0f, velocity * 1.25f);
                t.remove_suffix(1);
            }
            out.push_back({beat, stepBeats, static_cast<double>(parsePitch(t)), v, -1.0});
            holding = true;
        }
        beat += stepBeats;
    }
    return out;
}

std::vector<Hit> hits(std::string_view pattern, double stepBeats, double startBeat) {
    std::vector<Hit> out;
    double beat = startBeat;
    // Skipped characters take no time, while '.' falls through to the step below and advances the
    // beat without a hit.
    for (char c : pattern) {
        if (c == ' ' || c == '|')
            continue;
        if (c == 'X')
            out.push_back({beat, 1.0f});
        else if (c == 'x')
            out.push_back({beat, 0.8f});
        else if (c == 'o')
            out.push_back({beat, 0.45f});
        else if (c != '.')
            throw std::invalid_argument(std::string("bad hit: ") + c);
        beat += stepBeats;
    }
    return out;
}

std::vector<Hit> repeatHits(const std::vector<Hit>& pattern, double patternBeats, double fromBeat,
                            double toBeat) {
    std::vector<Hit> out;
    // The small tolerance stops rounding in the running sum from adding a hit at toBeat itself.
    // The last copy is cut short where needed: a 4-beat pattern from 0 to 6 plays its second copy
    // only up to its beat 2. patternBeats must be above zero, or the loop would not advance.
    for (double at = fromBeat; at < toBeat - 1e-9; at += patternBeats)
        for (const Hit& h : pattern)
            if (at + h.beat < toBeat - 1e-9)
                out.push_back({at + h.beat, h.velocity});
    return out;
}

// Matches the whole text exactly, case included. Intervals ascend from the root, and 14 is the
// ninth, an octave plus 2 semitones.
std::vector<int> chordIntervals(std::string_view q) {
    if (q.empty())
        return {0, 4, 7};
    if (q == "m")
        return {0, 3, 7};
    if (q == "5")
        return {0, 7};
    if (q == "7")
        return {0, 4, 7, 10};
    if (q == "m7")
        return {0, 3, 7, 10};
    if (q == "maj7")
        return {0, 4, 7, 11};
    if (q == "6")
        return {0, 4, 7, 9};
    if (q == "m6")
        return {0, 3, 7, 9};
    if (q == "9")
        return {0, 4, 7, 10, 14};
    if (q == "m9")
        return {0, 3, 7, 10, 14};
    if (q == "maj9")
        return {0, 4, 7, 11, 14};
    if (q == "add9")
        return {0, 4, 7, 14};
    if (q == "madd9")
        return {0, 3, 7, 14};
    if (q == "sus2")
        return {0, 2, 7};
    if (q == "sus4")
        return {0, 5, 7};
    if (q == "dim")
        return {0, 3, 6};
    if (q == "aug")
        return {0, 4, 8};
    throw std::invalid_argument("unknown chord quality: " + std::string(q));
}

std::vector<Chord> progression(std::string_view text, int octave, double startBeat, int repeats) {
    std::vector<Chord> out;
    double beat = startBeat;
    const auto tokens = tokensOf(text);
    // The beat runs on across repeats, so each pass starts where the one before it ended.
    for (int r = 0; r < repeats; ++r) {
        for (std::string_view t : tokens) {
            const std::size_t colon = t.find(':');
            if (colon == std::string_view::npos)
                throw std::invalid_argument("chord without length: " + std::string(t));
            const std::string_view name = t.substr(0, colon);
            const double length = std::stod(std::string(t.substr(colon + 1)));
            // The root is one letter plus an optional accidental; what follows is the quality.
            // "F#m7:2" in octave 4 has root 66, quality "m7" and notes 66, 69, 73, 76.
            std::size_t rootEnd = 1;
            if (name.size() > 1 && (name[1] == '#' || name[1] == 'b'))
                rootEnd = 2;
            const int root =
                parsePitch(std::string(name.substr(0, rootEnd)) + std::to_string(octave));
            Chord c;
            c.beat = beat;
            c.length = length;
            c.root = root;
            for (int i : chordIntervals(name.substr(rootEnd)))
                c.notes.push_back(root + i);
            out.push_back(std::move(c));
            beat += length;
        }
    }
    return out;
}

std::vector<int> closeVoicing(const std::vector<int>& notes, int low) {
    std::vector<int> out;
    for (int n : notes) {
        int p = n;
        while (p < low)
            p += 12;
        while (p >= low + 12)
            p -= 12;
        // Notes an octave apart land on the same pitch and are kept once, so the result can be
        // shorter than the input. With low 60, {57, 60, 64} becomes {60, 64, 69}.
        if (std::find(out.begin(), out.end(), p) == out.end())
            out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Note> arpeggio(const Chord& chord, const std::vector<int>& notes,
                           const std::vector<int>& order, double stepBeats, double gate,
                           float velocity) {
    std::vector<Note> out;
    if (notes.empty() || order.empty())
        return out;
    const auto count = static_cast<int>(notes.size());
    // Rounds to the nearest whole step, so a quotient just under 16 still gives 16 steps.
    const int steps = static_cast<int>(std::lround(chord.length / stepBeats));
    for (int s = 0; s < steps; ++s) {
        const int index = order[static_cast<std::size_t>(s) % order.size()];
        // With three notes, index 4 picks the second note an octave up. Indices must not be
        // negative, because % keeps the sign and would reach outside the list.
        const int pitch = notes[static_cast<std::size_t>(index % count)] + 12 * (index / count);
        // Downbeats speak a little louder.
        const float accent = (s % 4 == 0) ? 1.0f : 0.82f;
        out.push_back({chord.beat + s * stepBeats, stepBeats * gate, static_cast<double>(pitch),
                       velocity * accent, -1.0});
    }
    return out;
}

std::vector<Note> shifted(std::vector<Note> notes, double semitones, double beats) {
    for (Note& n : notes) {
        n.pitch += semitones;
        n.beat += beats;
        // A negative glideFrom means no glide and must stay as it is; a large upward shift could
        // otherwise turn it into a real pitch.
        if (n.glideFrom >= 0.0)
            n.glideFrom += semitones;
    }
    return notes;
}

std::vector<Note> legato(std::vector<Note> notes) {
    // Compares neighbours only, so the notes must be in playing order. The tolerance absorbs
    // rounding in summed beats.
    for (std::size_t i = 1; i < notes.size(); ++i) {
        const Note& prev = notes[i - 1];
        if (std::fabs(prev.beat + prev.length - notes[i].beat) < 1e-6)
            notes[i].glideFrom = prev.pitch;
    }
    return notes;
}

// Both bounds are moved by the same tolerance, so a note on the border of two adjoining ranges
// falls into the later one, never both. Only the start counts: a note that rings past toBeat keeps
// its full length.
std::vector<Note> between(const std::vector<Note>& notes, double fromBeat, double toBeat) {
    std::vector<Note> out;
    for (const Note& n : notes)
        if (n.beat >= fromBeat - 1e-9 && n.beat < toBeat - 1e-9)
            out.push_back(n);
    return out;
}

std::vector<Hit> between(const std::vector<Hit>& in, double fromBeat, double toBeat) {
    std::vector<Hit> out;
    for (const Hit& h : in)
        if (h.beat >= fromBeat - 1e-9 && h.beat < toBeat - 1e-9)
            out.push_back(h);
    return out;
}

} // namespace synth
