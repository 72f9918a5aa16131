// Cost of the audio work of one frame. Targets: mixing a 60 fps frame (800 frames at 48 kHz)
// of 32 playing sources in well under 1 ms; the 512-bin spectrum of the music in under 50 us.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/mixer_renderer.hpp"
#include "platform/core/world.hpp"

namespace {

std::shared_ptr<eng::AudioClip> tone(int rate, int channels, double seconds) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = "Tone";
    c->frequency = rate;
    c->channels = channels;
    c->samples = static_cast<long long>(seconds * rate);
    c->pcm.resize(static_cast<std::size_t>(c->samples * channels));
    for (std::size_t i = 0; i < c->pcm.size(); ++i)
        c->pcm[i] = 0.1f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    return c;
}

// Sources alternate between a 44.1 kHz stereo clip (resampled) and a 48 kHz mono one.
void mixFrame(benchmark::State& state) {
    eng::World world;
    const auto wide = tone(44100, 2, 5.0);
    const auto mono = tone(48000, 1, 5.0);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        auto& s = world.createObject("Speaker").addComponent<eng::AudioSource>();
        s.clip = i % 2 == 0 ? wide : mono;
        s.loop = true;
        s.outputGroup = "Effects";
        s.play();
    }
    eng::MixerRenderer renderer(48000);
    const auto& mixer = world.system<eng::AudioMixer>();
    std::vector<std::int16_t> out(800 * 2);
    for (auto _ : state) {
        renderer.mix(world.system<eng::AudioClock>().sources(), &mixer, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(mixFrame)->Arg(1)->Arg(32);

void spectrum(benchmark::State& state) {
    eng::World world;
    auto& s = world.createObject("Music").addComponent<eng::AudioSource>();
    s.clip = tone(44100, 2, 10.0);
    s.play();
    for (int i = 0; i < 10; ++i)
        world.step(1.0 / 60.0);
    std::vector<float> bins(512);
    for (auto _ : state) {
        s.getSpectrumData(bins);
        benchmark::DoNotOptimize(bins.data());
    }
}
BENCHMARK(spectrum);

} // namespace
