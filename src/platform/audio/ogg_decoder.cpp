// The one translation unit that holds stb_vorbis: memory decoding only, no file access (the
// web build has none) and no push API.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>

#include "platform/audio/ogg_decoder.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/core/log.hpp"

namespace eng {

std::shared_ptr<AudioClip> decodeOggVorbis(std::string name, const unsigned char* data,
                                           std::size_t size) {
    std::vector<unsigned char> file;
    if (data != nullptr)
        file.assign(data, data + size);
    OggVorbisDecoding decoding(std::move(name), std::move(file));
    while (!decoding.decodeSome(LLONG_MAX)) {
    }
    return decoding.take();
}

OggVorbisDecoding::OggVorbisDecoding(std::string name, std::vector<unsigned char> file)
    : file_(std::move(file))
    , clip_(std::make_shared<AudioClip>()) {
    clip_->name = std::move(name);
    if (file_.empty()) {
        fail("no data");
        return;
    }
    if (file_.size() > static_cast<std::size_t>(INT_MAX)) {
        fail("file too large");
        return;
    }
    int error = 0;
    vorbis_ = stb_vorbis_open_memory(file_.data(), static_cast<int>(file_.size()), &error, nullptr);
    if (vorbis_ == nullptr) {
        fail("not an Ogg Vorbis stream (error " + std::to_string(error) + ")");
        return;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    if (info.channels <= 0 || info.sample_rate == 0) {
        fail("no channels or sample rate");
        return;
    }
    clip_->frequency = static_cast<int>(info.sample_rate);
    clip_->channels = info.channels;
    expected_ = stb_vorbis_stream_length_in_samples(vorbis_);
    clip_->pcm.reserve(static_cast<std::size_t>(expected_) *
                       static_cast<std::size_t>(info.channels));
    constexpr int kChunkFrames = 4096;
    chunk_.resize(static_cast<std::size_t>(kChunkFrames * info.channels));
}

OggVorbisDecoding::~OggVorbisDecoding() {
    close();
}

void OggVorbisDecoding::close() {
    if (vorbis_ != nullptr)
        stb_vorbis_close(vorbis_);
    vorbis_ = nullptr;
    file_ = {};
    chunk_ = {};
}

void OggVorbisDecoding::fail(const std::string& why) {
    log::warning("Audio clip '" + clip_->name + "' could not be decoded: " + why);
    clip_.reset();
    finished_ = true;
    close();
}

bool OggVorbisDecoding::decodeSome(long long frames) {
    if (finished_)
        return true;
    const int channels = clip_->channels;
    long long left = frames;
    while (left > 0) {
        const long long room = static_cast<long long>(chunk_.size()) / channels;
        const int want = static_cast<int>(std::min(left, room) * channels);
        const int got =
            stb_vorbis_get_samples_float_interleaved(vorbis_, channels, chunk_.data(), want);
        if (got <= 0) {
            const int late = stb_vorbis_get_error(vorbis_);
            clip_->samples = frames_;
            // stb_vorbis reports running out of data as an error even for a whole file.
            const bool damaged = late != VORBIS__no_error && late != VORBIS_need_more_data;
            if (frames_ == 0 && (expected_ > 0 || damaged)) {
                fail("no sound could be decoded");
                return true;
            }
            if (damaged || (expected_ > 0 && frames_ < expected_))
                log::warning("Audio clip '" + clip_->name + "' is damaged; kept " +
                             std::to_string(frames_) +
                             (expected_ > 0 ? " of " + std::to_string(expected_) : std::string()) +
                             " samples.");
            finished_ = true;
            close();
            return true;
        }
        clip_->pcm.insert(clip_->pcm.end(), chunk_.begin(),
                          chunk_.begin() + static_cast<std::ptrdiff_t>(got * channels));
        frames_ += got;
        left -= got;
    }
    return false;
}

float OggVorbisDecoding::progress() const {
    if (finished_)
        return 1.0f;
    if (expected_ <= 0)
        return 0.0f;
    return std::min(1.0f, static_cast<float>(frames_) / static_cast<float>(expected_));
}

std::shared_ptr<AudioClip> OggVorbisDecoding::take() {
    return finished_ ? std::move(clip_) : nullptr;
}

} // namespace eng
