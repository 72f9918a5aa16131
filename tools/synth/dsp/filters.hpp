#pragma once

namespace synth {

// State-variable filter (trapezoidal integration): stable under fast cutoff sweeps.
class Svf {
public:
    struct Out {
        float low;
        float band;
        float high;
    };
    Svf() { set(1000.0, 0.707); }
    void set(double cutoffHz, double q);
    Out process(float x);
    float lowpass(float x) { return process(x).low; }
    float highpass(float x) { return process(x).high; }
    float bandpass(float x) { return process(x).band; }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// One-pole low-pass; high() gives the matching high-pass.
class OnePole {
public:
    explicit OnePole(double cutoffHz = 1000.0) { set(cutoffHz); }
    void set(double cutoffHz);
    float low(float x);
    float high(float x) { return x - low(x); }

private:
    double a_ = 0.0;
    double z_ = 0.0;
};

// Removes the constant offset that asymmetric shaping leaves behind.
class DcBlocker {
public:
    float process(float x);

private:
    double x1_ = 0.0, y1_ = 0.0;
};

} // namespace synth
