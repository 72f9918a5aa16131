// Victory: a ten-second brass fanfare in C major at 120 BPM. A triplet pickup, a rising call,
// the bVI-bVII-I cadence and a held tonic that shimmers and fades. Does not loop.
#include "dsp/master.hpp"
#include "dsp/mixer.hpp"
#include "pieces/arrange.hpp"
#include "pieces/palette.hpp"
#include "pieces/pieces.hpp"

namespace synth {

Rendered victory() {
    const Tempo tempo{120.0};
    constexpr double kSeconds = 10.0;
    Mixer mix(static_cast<std::size_t>(framesOf(kSeconds)),
              {.room = 0.85, .damping = 0.35, .width = 1.0, .preDelay = 0.025, .lowCut = 200.0},
              tempo.seconds(0.75), 0.3);
    const double third = 1.0 / 3.0;

    // The call, on brass with a second brass a third below.
    std::vector<Note> call = {
        {0.0, third * 0.9, 67.0, 0.75f},
        {third, third * 0.9, 67.0, 0.75f},
        {2 * third, third * 0.9, 67.0, 0.8f},
        {1.0, 1.0, 72.0, 0.95f},
        {2.0, 0.5, 76.0, 0.85f},
        {2.5, 0.5, 79.0, 0.9f},
        {3.0, 2.75, 84.0, 1.0f},
        {6.0, 0.9, 80.0, 0.95f},
        {7.0, 0.9, 82.0, 0.95f},
        {8.0, 5.0, 84.0, 1.0f},
    };
    Stereo& brass = mix.bus({.gain = 1.0f, .reverb = 0.35f, .delay = 0.12f, .ducked = false});
    Patch horn = palette::brass();
    horn.gain = 0.4f;
    horn.vibratoDepth = 0.15;
    horn.vibratoDelay = 0.4;
    playAll(brass, tempo, call, horn, 401);
    Patch second = horn;
    second.gain = 0.25f;
    second.pan = -0.3;
    std::vector<Note> harmony = {
        {1.0, 1.0, 67.0, 0.8f},  {2.0, 0.5, 72.0, 0.75f}, {2.5, 0.5, 76.0, 0.8f},
        {3.0, 2.75, 79.0, 0.9f}, {6.0, 0.9, 75.0, 0.85f}, {7.0, 0.9, 77.0, 0.85f},
        {8.0, 5.0, 79.0, 0.9f},
    };
    playAll(brass, tempo, harmony, second, 402);

    // Chords under it: C, then Ab and Bb, then C held.
    Stereo& pads = mix.bus({.gain = 1.0f, .reverb = 0.4f, .delay = 0.0f, .ducked = false});
    Patch warm = palette::brass();
    warm.unison = 6;
    warm.cutoff = 600.0;
    warm.envAmount = 1500.0;
    warm.amp = {0.05, 0.5, 0.75, 1.2};
    warm.gain = 0.12f;
    struct Block {
        double beat, length;
        const char* notes;
    };
    for (const Block& b :
         {Block{1.0, 4.75, "c3 g3 c4 e4 g4"}, Block{6.0, 0.95, "ab2 eb3 ab3 c4 eb4"},
          Block{7.0, 0.95, "bb2 f3 bb3 d4 f4"}, Block{8.0, 5.5, "c3 g3 c4 e4 g4 c5"}})
        playAll(pads, tempo, arrange::held(pitches(b.notes), b.beat, b.length, 0.9f), warm, 403);

    Stereo& bass = mix.bus({.gain = 1.0f, .reverb = 0.0f, .delay = 0.0f, .ducked = false});
    Patch low = palette::bass();
    low.amp = {0.005, 0.4, 0.7, 0.5};
    low.gain = 0.18f;
    for (const Note& n : std::vector<Note>{{1.0, 4.5, 36.0, 1.0f},
                                           {6.0, 0.9, 32.0, 1.0f},
                                           {7.0, 0.9, 34.0, 1.0f},
                                           {8.0, 5.5, 36.0, 1.0f}})
        play(bass, tempo, n, low, 404);

    // Timpani-like toms, a snare roll on the pickup, crashes on the arrivals.
    Stereo& drums = mix.bus({.gain = 1.0f, .reverb = 0.35f, .delay = 0.0f, .ducked = false});
    const Snare roll{.toneHz = 200.0, .noiseDecay = 0.15, .gain = 0.5f};
    for (int i = 0; i < 8; ++i)
        snare(drums, tempo.frame(i * 0.125), roll, 0.35f + 0.07f * static_cast<float>(i), 405);
    for (double at : {1.0, 6.0, 7.0, 8.0}) {
        tom(drums, tempo.frame(at), 65.0, 1.0f, 0.4f, 0.0);
        kick(drums, tempo.frame(at), Kick{.decay = 0.5, .gain = 0.45f}, 1.0f);
    }
    for (int i = 0; i < 12; ++i) // a timpani roll under the held chord, swelling to the end
        tom(drums, tempo.frame(10.0 + i * 0.25), 65.0, 0.25f + 0.03f * static_cast<float>(i), 0.3f,
            i % 2 ? 0.2 : -0.2);
    for (double at : {1.0, 8.0})
        crash(drums, tempo.frame(at), 3.0, 1.0f, 0.15f, 406);

    // Shimmer: a bell arpeggio rising over the last chord.
    Stereo& bells = mix.bus({.gain = 1.0f, .reverb = 0.5f, .delay = 0.35f, .ducked = false});
    const auto sparkle = pitches("c6 e6 g6 c7 g6 e6 g6 c7");
    for (std::size_t i = 0; i < sparkle.size(); ++i)
        bell(bells, tempo,
             {8.5 + static_cast<double>(i) * 0.5, 0.5, static_cast<double>(sparkle[i]), 0.6f},
             {.ratio = 3.5, .index = 2.0, .decay = 1.5, .gain = 0.3f, .pan = i % 2 ? 0.45 : -0.45});

    Rendered out;
    out.channels = finish(mix.mixdown(), {.channels = 2, .targetRms = 0.13f, .fadeOut = 1.5});
    return out;
}

} // namespace synth
