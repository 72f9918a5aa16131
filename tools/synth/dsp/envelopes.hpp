#pragma once

namespace synth {

// Attack, decay, sustain, release, evaluated in closed form so a note can be rendered at any
// offset. Times in seconds. Curves reach their targets with zero slope, so nothing clicks.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;

    // Level at `t` seconds after note-on for a note held `gate` seconds.
    double at(double t, double gate) const;
    double end(double gate) const { return gate + release; }
};

// A one-shot decay from 1 to exactly 0 over `length` seconds; higher `curve` falls faster.
double decayCurve(double t, double length, double curve = 4.0);

// Rises from 0 to 1 over `length` seconds along a smooth S-shape.
double smoothRise(double t, double length);

} // namespace synth
