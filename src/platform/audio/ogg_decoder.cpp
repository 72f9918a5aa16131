// The one translation unit that holds stb_vorbis: memory decoding only, no file access (the
// web build has none) and no push API.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>

#include "platform/audio/ogg_decoder.hpp"

#include <climits>
#include <string>

#include "platform/core/log.hpp"

namespace eng {

std::shared_ptr<AudioClip> decodeOggVorbis(std::string name, const unsigned char* data,
                                           std::size_t size) {
    const auto fail = [&](const std::string& why) {
        log::warning("Audio clip '" + name + "' could not be decoded: " + why);
        return std::shared_ptr<AudioClip>();
    };
    if (data == nullptr || size == 0)
        return fail("no data");
    if (size > static_cast<std::size_t>(INT_MAX))
        return fail("file too large");
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
    if (vorbis == nullptr)
        return fail("not an Ogg Vorbis stream (error " + std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels <= 0 || info.sample_rate == 0) {
        stb_vorbis_close(vorbis);
        return fail("no channels or sample rate");
    }

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = static_cast<int>(info.sample_rate);
    clip->channels = info.channels;
    const unsigned int expected = stb_vorbis_stream_length_in_samples(vorbis);
    clip->pcm.reserve(static_cast<std::size_t>(expected) * static_cast<std::size_t>(info.channels));

    constexpr int kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
    long long frames = 0;
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(
            vorbis, info.channels, chunk.data(), static_cast<int>(chunk.size()));
        if (got <= 0)
            break;
        clip->pcm.insert(clip->pcm.end(), chunk.begin(),
                         chunk.begin() + static_cast<std::ptrdiff_t>(got * info.channels));
        frames += got;
    }
    const int late = stb_vorbis_get_error(vorbis);
    stb_vorbis_close(vorbis);
    clip->samples = frames;

    // stb_vorbis reports running out of data as an error even for a whole file.
    const bool damaged = late != VORBIS__no_error && late != VORBIS_need_more_data;
    if (frames == 0 && (expected > 0 || damaged))
        return fail("no sound could be decoded");
    if (damaged || (expected > 0 && frames < static_cast<long long>(expected)))
        log::warning("Audio clip '" + clip->name + "' is damaged; kept " + std::to_string(frames) +
                     (expected > 0 ? " of " + std::to_string(expected) : std::string()) +
                     " samples.");
    return clip;
}

} // namespace eng
