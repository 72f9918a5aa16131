#pragma once
#include "dsp/instruments.hpp"

// The shared sounds of the soundtrack, so every track sits in the same world.
namespace synth::palette {

// Wide, slow supersaw pad.
inline Patch pad() {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 7;
    p.detune = 0.3;
    p.width = 0.95;
    p.cutoff = 650.0;
    p.envAmount = 1500.0;
    p.filterEnv = {1.4, 1.6, 0.45, 1.6};
    p.resonance = 0.8;
    p.lfoCutoff = 180.0;
    p.lfoRate = 0.09;
    p.amp = {0.9, 1.2, 0.85, 1.8};
    p.gain = 0.12f;
    return p;
}

// Short, bright pluck for arpeggios: the filter snaps shut after each note.
inline Patch pluck() {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 2;
    p.detune = 0.09;
    p.width = 0.5;
    p.second = true;
    p.secondWave = Wave::Square;
    p.secondSemitones = 12.0;
    p.secondLevel = 0.25f;
    p.cutoff = 450.0;
    p.envAmount = 4200.0;
    p.filterEnv = {0.001, 0.16, 0.0, 0.1};
    p.keyTrack = 0.3;
    p.resonance = 1.2;
    p.amp = {0.002, 0.32, 0.0, 0.12};
    p.gain = 0.25f;
    return p;
}

// Saw bass with a square an octave down; snappy filter.
inline Patch bass() {
    Patch p;
    p.wave = Wave::Saw;
    p.second = true;
    p.secondWave = Wave::Square;
    p.secondSemitones = -12.0;
    p.secondLevel = 0.45f;
    p.cutoff = 230.0;
    p.envAmount = 1100.0;
    p.filterEnv = {0.002, 0.13, 0.12, 0.05};
    p.resonance = 0.95;
    p.amp = {0.003, 0.2, 0.85, 0.04};
    p.gain = 0.3f;
    p.drive = 0.15f;
    return p;
}

// Round sub for quiet passages.
inline Patch subBass() {
    Patch p;
    p.wave = Wave::Triangle;
    p.second = true;
    p.secondWave = Wave::Sine;
    p.secondSemitones = 0.0;
    p.secondLevel = 0.6f;
    p.cutoff = 400.0;
    p.amp = {0.08, 0.5, 0.9, 0.6};
    p.gain = 0.28f;
    return p;
}

// Singing lead: detuned saws over a square, vibrato that arrives late, gliding when legato.
inline Patch lead() {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 3;
    p.detune = 0.12;
    p.width = 0.35;
    p.second = true;
    p.secondWave = Wave::Square;
    p.secondSemitones = 0.0;
    p.secondLevel = 0.35f;
    p.vibratoDepth = 0.2;
    p.vibratoRate = 5.4;
    p.vibratoDelay = 0.22;
    p.glideTime = 0.05;
    p.cutoff = 1500.0;
    p.envAmount = 2600.0;
    p.filterEnv = {0.01, 0.35, 0.3, 0.3};
    p.keyTrack = 0.5;
    p.resonance = 0.9;
    p.amp = {0.012, 0.3, 0.75, 0.25};
    p.gain = 0.3f;
    return p;
}

// Synth brass: the pitch scoops up and the filter opens like a breath.
inline Patch brass() {
    Patch p;
    p.wave = Wave::Saw;
    p.unison = 4;
    p.detune = 0.16;
    p.width = 0.6;
    p.scoop = 0.5;
    p.scoopTime = 0.07;
    p.cutoff = 450.0;
    p.envAmount = 3200.0;
    p.filterEnv = {0.07, 0.45, 0.45, 0.3};
    p.keyTrack = 0.4;
    p.resonance = 0.8;
    p.amp = {0.03, 0.35, 0.8, 0.35};
    p.gain = 0.25f;
    return p;
}

} // namespace synth::palette
