/*
 * Computes levels directly from time, with no state kept between calls, so samples can be asked
 * for in any order.
 */
#include "dsp/envelopes.hpp"

#include <cmath>

namespace synth {
namespace {
// With a zero attack the first branch is skipped for t >= 0, so nothing divides by zero. Halfway
// through the attack the level is already 0.75.
double held(const Adsr& e, double t) {
    if (t < e.attack) {
        const double x = t / e.attack;
        return x * (2.0 - x); // fast start, soft arrival
    }
    if (e.decay <= 0.0)
        return e.sustain;
    const double y = (t - e.attack) / e.decay;
    if (y >= 1.0)
        return e.sustain;
    const double k = 1.0 - y;
    return e.sustain + (1.0 - e.sustain) * k * k * k;
}
} // namespace

double Adsr::at(double t, double gate) const {
    if (t < 0.0)
        return 0.0;
    if (t < gate)
        return held(*this, t);
    if (release <= 0.0)
        return 0.0;
    const double r = (t - gate) / release;
    if (r >= 1.0)
        return 0.0;
    const double k = 1.0 - r;
    // The release falls from the level reached at the gate's end, so a note let go during its
    // attack does not jump.
    return held(*this, gate) * k * k * k;
}

double decayCurve(double t, double length, double curve) {
    if (t < 0.0 || t >= length)
        return 0.0;
    const double x = t / length;
    // Exponential fall, bent to land on zero at the end.
    const double floor = std::exp(-curve);
    // Subtracting floor and rescaling gives exactly 1 at the start and 0 at the end. curve must
    // not be 0, which would make the divisor 0.
    return (std::exp(-curve * x) - floor) / (1.0 - floor);
}

double smoothRise(double t, double length) {
    if (t <= 0.0)
        return 0.0;
    if (t >= length)
        return 1.0;
    const double x = t / length;
    return x * x * (3.0 - 2.0 * x);
}

} // namespace synth
