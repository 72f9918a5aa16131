// Death: the ship explodes, and the blast sinks into a low, falling drone (3 s). Stereo, as it
// plays in the music's place.
#include <cmath>

#include "dsp/filters.hpp"
#include "dsp/instruments.hpp"
#include "dsp/master.hpp"
#include "dsp/mixer.hpp"
#include "dsp/oscillators.hpp"
#include "pieces/pieces.hpp"

namespace synth {

Rendered death() {
    constexpr double kSeconds = 3.0;
    const auto frames = static_cast<std::size_t>(framesOf(kSeconds));
    Mixer mix(frames,
              {.room = 0.85, .damping = 0.5, .width = 1.0, .preDelay = 0.02, .lowCut = 120.0}, 0.3,
              0.2);

    Stereo& hit = mix.bus({.gain = 1.0f, .reverb = 0.35f, .delay = 0.0f, .ducked = false});
    blast(hit, 0, 1.6, 0.9f, 501);
    boom(hit, 0, 1.8, 1.0f);

    // The drone: detuned saws on D and A sinking a minor third, with a rub of Eb above.
    Stereo& drone = mix.bus({.gain = 1.0f, .reverb = 0.45f, .delay = 0.0f, .ducked = false});
    const long start = framesOf(0.15);
    struct Voice {
        double note;
        double pan;
        float level;
    };
    for (const Voice& v : {Voice{38.0, -0.4, 1.0f}, Voice{38.08, 0.4, 1.0f}, Voice{45.0, 0.2, 0.6f},
                           Voice{51.0, -0.2, 0.3f}}) {
        Oscillator a(Wave::Saw, 0.1), b(Wave::Saw, 0.6);
        Svf filter;
        const PanGains pan = panGains(v.pan);
        const long n = static_cast<long>(frames) - start;
        for (long i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double fall = 3.0 * smoothRise(t, 2.6);
            const double hz = midiToHz(v.note - fall);
            if (i % 16 == 0)
                filter.set(900.0 * std::exp(-t / 1.2) + 140.0, 1.1);
            const float s = filter.lowpass(0.5f * (a.next(hz) + b.next(hz * 1.004)));
            const double env = smoothRise(t, 0.5) * (1.0 - smoothRise(t - 0.9, 1.9));
            drone.addPanned(start + i, static_cast<float>(s * env) * 0.35f * v.level, pan);
        }
    }

    Rendered out;
    out.channels = finish(mix.mixdown(), {.channels = 2, .targetPeak = 0.95f, .fadeOut = 0.3});
    return out;
}

} // namespace synth
