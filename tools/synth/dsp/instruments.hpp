#pragma once
#include <cstdint>
#include <vector>

#include "dsp/buffer.hpp"
#include "dsp/envelopes.hpp"
#include "dsp/oscillators.hpp"
#include "dsp/sequencer.hpp"

namespace synth {

// A subtractive voice: detuned unison oscillators, an optional second oscillator, noise, a
// low-pass with its own envelope and an amplitude envelope.
struct Patch {
    Wave wave = Wave::Saw;
    int unison = 1;
    double detune = 0.0; // total spread of the unison voices, semitones
    double width = 0.0;  // stereo spread of the unison voices, 0..1
    double pulseWidth = 0.5;

    bool second = false; // a second oscillator, e.g. a sub an octave down
    Wave secondWave = Wave::Square;
    double secondSemitones = -12.0;
    float secondLevel = 0.0f;
    float noise = 0.0f;

    double vibratoDepth = 0.0; // semitones
    double vibratoRate = 5.5;
    double vibratoDelay = 0.25;
    double glideTime = 0.06;
    double scoop = 0.0; // semitones below the note that the pitch rises from
    double scoopTime = 0.05;

    double cutoff = 2000.0;
    double envAmount = 0.0; // added to cutoff at the filter envelope's peak, Hz
    double keyTrack = 0.0;  // 1 moves the cutoff with the pitch
    double resonance = 0.7;
    Adsr filterEnv{0.005, 0.2, 0.0, 0.2};
    double lfoCutoff = 0.0; // slow cutoff wobble, Hz of swing
    double lfoRate = 0.2;

    Adsr amp{0.005, 0.2, 0.8, 0.15};
    float gain = 0.2f;
    double pan = 0.0;
    float drive = 0.0f;
};

// Renders one note into `out`; `seed` picks the unison phases.
void play(Stereo& out, const Tempo& tempo, const Note& note, const Patch& patch,
          std::uint32_t seed);
void playAll(Stereo& out, const Tempo& tempo, const std::vector<Note>& notes, const Patch& patch,
             std::uint32_t seed);

// Two-operator FM bell: a sine carrier and modulator whose depth fades with the note.
struct Bell {
    double ratio = 3.5;
    double index = 4.0;
    double decay = 1.2;
    float gain = 0.2f;
    double pan = 0.0;
};
void bell(Stereo& out, const Tempo& tempo, const Note& note, const Bell& bell);

// Drum machine voices, each struck at frame `at`.
struct Kick {
    double startHz = 150.0;
    double endHz = 46.0;
    double sweep = 0.045; // seconds for the pitch to fall
    double decay = 0.42;
    float click = 0.35f;
    float drive = 0.25f;
    float gain = 0.5f;
};
void kick(Stereo& out, long at, const Kick& k, float velocity);

struct Snare {
    double toneHz = 185.0;
    double toneDecay = 0.09;
    double noiseDecay = 0.18;
    double noiseHz = 4200.0; // centre of the noise band
    float tone = 0.45f;
    float gain = 0.9f;
};
void snare(Stereo& out, long at, const Snare& s, float velocity, std::uint32_t seed);
void clap(Stereo& out, long at, float velocity, float gain, std::uint32_t seed);
// Metallic hat from six detuned squares and noise; a long decay opens it.
void hat(Stereo& out, long at, double decay, float velocity, float gain, double pan,
         std::uint32_t seed);
void crash(Stereo& out, long at, double length, float velocity, float gain, std::uint32_t seed);
void tom(Stereo& out, long at, double hz, float velocity, float gain, double pan);
// Noise swelling up through a rising band-pass between frames `from` and `to`.
void riser(Stereo& out, long from, long to, float gain, std::uint32_t seed);
// Low sine boom falling in pitch, for the first beat of a drop.
void boom(Stereo& out, long at, double length, float gain);

// An explosion: noise whose low-pass falls from bright to dull, with crackling debris.
void blast(Stereo& out, long at, double seconds, float gain, std::uint32_t seed);

} // namespace synth
