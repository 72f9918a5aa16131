/*
 * Encodes float channels to an Ogg Vorbis stream held in memory and checks the result by decoding
 * it again. Samples go to the encoder in chunks; finished blocks become packets, packets become
 * pages, and pages are appended to the output bytes. The decoder reads those bytes through
 * callbacks that imitate a file. The headroom loop joins both halves: it encodes, measures the
 * decoded peak, scales its own copy of the channels and repeats.
 */
#include "dsp/encoder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace synth {
namespace {
// A read cursor over bytes it does not own. at stays within 0..size, which the subtraction in
// readMemory relies on.
struct Memory {
    const std::vector<unsigned char>* bytes;
    std::size_t at = 0;
};

// Follows fread: the result counts whole items, and a read at the end gives 0, which the decoder
// takes as end of file. The request is cut to the bytes left.
std::size_t readMemory(void* to, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    const std::size_t n = std::min(size * count, m->bytes->size() - m->at);
    std::copy_n(m->bytes->data() + m->at, n, static_cast<unsigned char*>(to));
    m->at += n;
    return size == 0 ? 0 : n / size;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    const auto size = static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR)
        to += static_cast<ogg_int64_t>(m->at);
    else if (whence == SEEK_END)
        to += size;
    // The end itself is a valid position, since the decoder seeks there and asks for the position
    // to learn the length. A rejected seek leaves the cursor where it was.
    if (to < 0 || to > size)
        return -1;
    m->at = static_cast<std::size_t>(to);
    return 0;
}

long tellMemory(void* source) {
    return static_cast<long>(static_cast<Memory*>(source)->at);
}

// The page only points into the stream's own storage, so its bytes are copied out before the next
// call on that stream.
void appendPage(std::vector<unsigned char>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

std::vector<unsigned char> encodeOggVorbis(const std::vector<std::vector<float>>& channels,
                                           int sampleRate, float quality, std::uint32_t serial,
                                           const Tags& tags) {
    if (channels.empty())
        throw std::invalid_argument("no channels to encode");
    const auto count = static_cast<int>(channels.size());
    // The first channel sets the length; the others must hold at least as many samples, as the
    // copy below reads that many from each.
    const std::size_t frames = channels[0].size();

    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, count, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis encoder rejected its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const auto& [key, value] : tags)
        vorbis_comment_add_tag(&comment, key.c_str(), value.c_str());

    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask keeps the serial non-negative as an int, so serials that differ only in the top bit
    // become the same.
    ogg_stream_init(&stream, static_cast<int>(serial & 0x7fffffffu));

    std::vector<unsigned char> out;
    ogg_page page;
    ogg_packet header, commentPacket, codebooks;
    // A Vorbis stream must open with these three packets in this order: identification, comments,
    // codebooks.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    // Audio starts on a fresh page, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // Empties the encoder after each write. The analysis gets no packet of its own because the
    // bitrate manager hands the packets out, and pageout gives only pages that are ready, leaving
    // the rest for later calls.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    appendPage(out, page);
            }
        }
    };

    constexpr std::size_t kChunk = 4096;
    // n is at least 1 here, which matters because a write of 0 samples tells the encoder that the
    // stream has ended. With 10000 frames the chunks are 4096, 4096 and 1808.
    for (std::size_t at = 0; at < frames; at += kChunk) {
        const std::size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (int c = 0; c < count; ++c)
            std::copy_n(channels[static_cast<std::size_t>(c)].begin() +
                            static_cast<std::ptrdiff_t>(at),
                        n, buffer[c]);
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Marks the end, so the drain gets the last blocks; the flush then writes out whatever page is
    // still partly filled.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    // The block and the analysis state go before info, which the analysis state still refers to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

float decodedPeak(const std::vector<unsigned char>& ogg) {
    Memory memory{&ogg};
    OggVorbis_File file;
    // No close callback: the memory belongs to the caller, so ov_clear has nothing to release
    // there.
    const ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        return -1.0f;
    float peak = 0.0f;
    const int channels = ov_info(&file, -1)->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&file, &pcm, 4096, &section);
        // A gap or damaged data counts as failure, because a peak taken from part of the stream
        // would prove nothing.
        if (n < 0) {
            ov_clear(&file);
            return -1.0f;
        }
        if (n == 0)
            break;
        for (int c = 0; c < channels; ++c)
            for (long i = 0; i < n; ++i)
                peak = std::max(peak, std::fabs(pcm[c][i]));
    }
    ov_clear(&file);
    return peak;
}

std::vector<unsigned char> encodeWithHeadroom(std::vector<std::vector<float>> channels,
                                              int sampleRate, float quality, std::uint32_t serial,
                                              const Tags& tags, float maxPeak) {
    // Stops after five encodes and returns the last one whatever its peak. Gains build up in the
    // copied channels: with maxPeak 0.97 and a decoded peak of 1.05, the factor is about 0.896,
    // aiming at 0.94.
    for (int attempt = 0;; ++attempt) {
        auto bytes = encodeOggVorbis(channels, sampleRate, quality, serial, tags);
        const float peak = decodedPeak(bytes);
        if (peak < 0.0f)
            throw std::runtime_error("encoded stream does not decode");
        if (peak < maxPeak || attempt == 4)
            return bytes;
        // Aim a little under the limit: the coding error moves with the level.
        const float gain = 0.97f * maxPeak / peak;
        for (auto& c : channels)
            for (float& v : c)
                v *= gain;
    }
}

} // namespace synth
