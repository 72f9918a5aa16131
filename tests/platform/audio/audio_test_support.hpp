#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/encoder.hpp"
#include "platform/audio/audio_clip.hpp"

namespace audio_test {

// A clip of a sine tone. A second channel, if asked for, carries twice the frequency so that
// tests can tell the channels apart.
inline std::shared_ptr<eng::AudioClip> tone(std::string name, double hz, double seconds,
                                            int rate = 48000, int channels = 1,
                                            float amplitude = 0.5f) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = std::move(name);
    c->frequency = rate;
    c->channels = channels;
    c->samples = std::llround(seconds * rate);
    c->pcm.resize(static_cast<std::size_t>(c->samples * channels));
    for (long long i = 0; i < c->samples; ++i)
        for (int ch = 0; ch < channels; ++ch) {
            const double f = hz * (ch + 1);
            c->pcm[static_cast<std::size_t>(i * channels + ch)] = static_cast<float>(
                amplitude * std::sin(2.0 * std::numbers::pi * f * static_cast<double>(i) / rate));
        }
    return c;
}

// A clip whose every sample holds a fixed value per channel (easy to check in a mix).
inline std::shared_ptr<eng::AudioClip> level(std::string name, std::vector<float> perChannel,
                                             long long samples, int rate = 48000) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = std::move(name);
    c->frequency = rate;
    c->channels = static_cast<int>(perChannel.size());
    c->samples = samples;
    for (long long i = 0; i < samples; ++i)
        c->pcm.insert(c->pcm.end(), perChannel.begin(), perChannel.end());
    return c;
}

// A mono clip whose sample i holds i / scale: it shows where in the clip a mix read from.
inline std::shared_ptr<eng::AudioClip> ramp(std::string name, long long samples, int rate,
                                            float scale) {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = std::move(name);
    c->frequency = rate;
    c->channels = 1;
    c->samples = samples;
    c->pcm.resize(static_cast<std::size_t>(samples));
    for (long long i = 0; i < samples; ++i)
        c->pcm[static_cast<std::size_t>(i)] = static_cast<float>(i) / scale;
    return c;
}

// The first frame from `from` on that the clip does not hold (its length when it holds all
// the rest): a streamed clip holds blocks, each decoded from its start.
inline long long firstGap(const eng::AudioClip& c, long long from = 0) {
    if (c.blocks.empty())
        return std::max(from,
                        std::min(c.samples, static_cast<long long>(c.pcm.size()) / c.channels));
    for (long long at = std::max(0LL, from); at < c.samples;) {
        const long long start = at >> eng::AudioClip::kBlockShift << eng::AudioClip::kBlockShift;
        const long long held =
            start +
            static_cast<long long>(
                c.blocks[static_cast<std::size_t>(start >> eng::AudioClip::kBlockShift)].size()) /
                c.channels;
        if (at >= held)
            return at;
        at = held;
        if (held < std::min(c.samples, start + eng::AudioClip::kBlockFrames))
            return at;
    }
    return c.samples;
}

// How many blocks a streamed clip holds memory for.
inline std::size_t heldBlocks(const eng::AudioClip& c) {
    std::size_t n = 0;
    for (const std::vector<float>& b : c.blocks)
        n += b.capacity() > 0 ? 1 : 0;
    return n;
}

// Encodes interleaved PCM as an Ogg Vorbis file in memory, with the synthesiser's encoder.
inline std::vector<unsigned char> encodeOgg(const std::vector<float>& pcm, int channels, int rate) {
    const auto count = static_cast<std::size_t>(channels);
    std::vector<std::vector<float>> planar(count, std::vector<float>(pcm.size() / count));
    for (std::size_t i = 0; i < pcm.size() / count; ++i)
        for (std::size_t ch = 0; ch < count; ++ch)
            planar[ch][i] = pcm[i * count + ch];
    return synth::encodeOggVorbis(planar, rate, 0.5f, 1);
}

} // namespace audio_test
