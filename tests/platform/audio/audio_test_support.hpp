#pragma once
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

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

// Encodes interleaved PCM as an Ogg Vorbis file in memory.
inline std::vector<unsigned char> encodeOgg(const std::vector<float>& pcm, int channels, int rate) {
    std::vector<unsigned char> file;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.5f) != 0) {
        vorbis_info_clear(&info);
        return file;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_page page;
    const auto append = [&] {
        file.insert(file.end(), page.header, page.header + page.header_len);
        file.insert(file.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0)
        append();

    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    append();
            }
        }
    };
    const std::size_t frames = pcm.size() / static_cast<std::size_t>(channels);
    constexpr std::size_t kChunk = 1024;
    for (std::size_t start = 0; start < frames; start += kChunk) {
        const std::size_t n = std::min(kChunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            for (int ch = 0; ch < channels; ++ch)
                buffer[ch][i] = pcm[(start + i) * static_cast<std::size_t>(channels) +
                                    static_cast<std::size_t>(ch)];
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        append();

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return file;
}

} // namespace audio_test
