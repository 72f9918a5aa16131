// The one translation unit that holds stb_vorbis: memory decoding only, no file access (the
// web build has none) and no push API.
#include <climits>
#include <cstddef>

// stb_vorbis takes its allocation sizes as int, though many are size_t products of counts the
// file gives: these overloads see them before they are cut to int and refuse what cannot fit.
struct stb_vorbis;
static void* setup_malloc(stb_vorbis* f, std::size_t sz);
static void* setup_temp_malloc(stb_vorbis* f, std::size_t sz);

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_INTEGER_CONVERSION
#include <stb/stb_vorbis.h>

namespace {
// Room for stb_vorbis's rounding up to 8 bytes without overflowing its int.
constexpr std::size_t kLargestAllocation = static_cast<std::size_t>(INT_MAX) - 16;
} // namespace

static void* setup_malloc(stb_vorbis* f, std::size_t sz) {
    void* p = sz == 0 || sz > kLargestAllocation ? nullptr : setup_malloc(f, static_cast<int>(sz));
    // A failed open walks the comment list to free it: a list that was never allocated must
    // not be walked.
    if (p == nullptr && f->comment_list == nullptr)
        f->comment_list_length = 0;
    return p;
}

static void* setup_temp_malloc(stb_vorbis* f, std::size_t sz) {
    return sz > kLargestAllocation ? nullptr : setup_temp_malloc(f, static_cast<int>(sz));
}

#include "platform/audio/ogg_decoder.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/log.hpp"

namespace eng {

namespace {

// stb_vorbis allocates from one block of ours and never frees into the heap: whatever a
// damaged file does to its bookkeeping, closing it is dropping the block. Most files need
// well under the first size; a file whose setup asks for more gets a larger block, up to
// the last size.
constexpr std::size_t kFirstArenaBytes = std::size_t{512} << 10;
constexpr std::size_t kLastArenaBytes = std::size_t{32} << 20;

// Sample rates a clip may have (Vorbis allows any 32-bit rate; the mixer resamples these).
constexpr unsigned kLowestRate = 1000;
constexpr unsigned kHighestRate = 384000;

// The most a clip decodes to, in samples (all channels): twenty minutes of 48 kHz stereo.
// Longer ones keep their first part, with a warning. It bounds the memory and decode time a
// file can ask for.
constexpr long long kMostSamples = 48000LL * 2 * 60 * 20;

// The most a decoder asks stb_vorbis for at once.
constexpr int kChunkFrames = 4096;

// The reservation made from the length the file announces is at most this many sample frames
// per byte of file (a quiet Vorbis stream stays well below); a longer clip grows as it decodes.
constexpr long long kReservedFramesPerByte = 64;

// Gives a vector's memory back: assigning {} would only empty it and keep its room.
template <class T> void release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

std::uint32_t le32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// What the Ogg pages say about the file, read before stb_vorbis sees it.
struct OggLayout {
    std::string unsafe; // why stb_vorbis must not open it, empty when it may
    bool chained = false;
    bool cutShort = false;
};

// Whether the comment header's lengths fit inside its packet: stb_vorbis trusts them.
std::string checkCommentPacket(std::span<const unsigned char> p) {
    if (p.size() < 7 || p[0] != 3)
        return {}; // not a comment header: stb_vorbis refuses it before reading any length
    std::size_t at = 7;
    auto length = [&](std::size_t& out) {
        if (p.size() - at < 4)
            return false;
        out = le32(p, at);
        at += 4;
        return true;
    };
    std::size_t vendor = 0;
    if (!length(vendor) || vendor > p.size() - at)
        return "its comment header is damaged (vendor length)";
    at += vendor;
    std::size_t count = 0;
    if (!length(count) || count > (p.size() - at) / 4)
        return "its comment header is damaged (comment count)";
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t n = 0;
        if (!length(n) || n > p.size() - at)
            return "its comment header is damaged (comment length)";
        at += n;
    }
    return {};
}

// Walks the pages from the start as stb_vorbis reads them: the first page holds the
// identification packet alone, the comment packet starts on the second.
OggLayout inspectPages(std::span<const unsigned char> file) {
    OggLayout out;
    std::vector<unsigned char> comment;
    bool commentDone = false;
    bool commentCut = false;
    std::uint32_t serial = 0;
    std::size_t at = 0;
    int page = 0;
    bool lastFlag = false;
    bool walkedToEnd = false;
    while (true) {
        if (at == file.size()) {
            walkedToEnd = true;
            break;
        }
        const std::size_t left = file.size() - at;
        const bool pattern = left >= 4 && file[at] == 'O' && file[at + 1] == 'g' &&
                             file[at + 2] == 'g' && file[at + 3] == 'S';
        if (!pattern)
            break; // not a page where one should start: the decoder judges the rest
        if (left < 27 || left < 27u + file[at + 26]) {
            out.cutShort = true;
            break;
        }
        const unsigned flags = file[at + 5];
        const std::uint32_t pageSerial = le32(file, at + 14);
        const std::size_t segments = file[at + 26];
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s)
            body += file[at + 27 + s];
        const std::size_t header = 27 + segments;
        if (left - header < body) {
            out.cutShort = true;
            if (page >= 1 && !commentDone)
                commentCut = true;
            break;
        }
        if (page == 0)
            serial = pageSerial;
        else if ((flags & 0x02) != 0 || pageSerial != serial)
            out.chained = true;
        if (page >= 1 && !commentDone) {
            std::size_t offset = at + header;
            for (std::size_t s = 0; s < segments && !commentDone; ++s) {
                const std::size_t n = file[at + 27 + s];
                comment.insert(comment.end(), file.begin() + static_cast<std::ptrdiff_t>(offset),
                               file.begin() + static_cast<std::ptrdiff_t>(offset + n));
                offset += n;
                commentDone = n < 255;
            }
        }
        lastFlag = (flags & 0x04) != 0;
        at += header + body;
        ++page;
    }
    if (page >= 1 && !commentDone)
        commentCut = true;
    // A file that ends on a page boundary without its last page was cut there.
    if (walkedToEnd && page > 0 && !lastFlag)
        out.cutShort = true;
    if (commentCut && page >= 1)
        out.unsafe = "its headers are cut short";
    else if (commentDone)
        out.unsafe = checkCommentPacket(comment);
    return out;
}

std::string errorText(int error) {
    switch (error) {
    case VORBIS_outofmem:
        return "its setup needs more memory than a clip may have";
    case VORBIS_unexpected_eof:
        return "it ends inside its headers";
    case VORBIS_too_many_channels:
        return "too many channels";
    case VORBIS_ogg_skeleton_not_supported:
        return "an Ogg skeleton stream is not supported";
    default:
        return "not an Ogg Vorbis stream (error " + std::to_string(error) + ")";
    }
}

// Whether a decode that gave no more samples stopped on a damaged packet: stb_vorbis reports
// running out of data as an error even for a whole file.
bool stoppedDamaged(stb_vorbis* vorbis) {
    const int late = stb_vorbis_get_error(vorbis);
    return late != VORBIS__no_error && late != VORBIS_need_more_data;
}

} // namespace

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

OggVorbisDecoding::OggVorbisDecoding(std::string name, std::vector<unsigned char> file,
                                     double firstSeconds)
    : file_(std::move(file))
    , clip_(std::make_shared<AudioClip>()) {
    clip_->name = std::move(name);
    name_ = clip_->name;
    if (file_.empty()) {
        fail("no data");
        return;
    }
    if (file_.size() > static_cast<std::size_t>(INT_MAX)) {
        fail("file too large");
        return;
    }
    const OggLayout layout = inspectPages(file_);
    if (!layout.unsafe.empty()) {
        fail(layout.unsafe);
        return;
    }
    if (layout.chained)
        notes_.push_back("it holds more than one stream; only the first plays");
    if (layout.cutShort)
        notes_.push_back("the file is cut short");

    int error = 0;
    for (std::size_t bytes = kFirstArenaBytes;; bytes *= 2) {
        arena_.reset(new std::uint64_t[bytes / sizeof(std::uint64_t)]);
        const stb_vorbis_alloc block{reinterpret_cast<char*>(arena_.get()),
                                     static_cast<int>(bytes)};
        vorbis_ =
            stb_vorbis_open_memory(file_.data(), static_cast<int>(file_.size()), &error, &block);
        if (vorbis_ != nullptr || error != VORBIS_outofmem || bytes >= kLastArenaBytes)
            break;
    }
    if (vorbis_ == nullptr) {
        fail(errorText(error));
        return;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    if (info.channels <= 0 || info.sample_rate < kLowestRate || info.sample_rate > kHighestRate) {
        fail("unsupported channels or sample rate (" + std::to_string(info.channels) + ", " +
             std::to_string(info.sample_rate) + " Hz)");
        return;
    }
    clip_->frequency = static_cast<int>(info.sample_rate);
    clip_->channels = info.channels;
    // No more than the file can hold: each audio packet takes at least two bytes (its lacing
    // value and one of data) and gives at most half a long block.
    limit_ = std::min(kMostSamples / info.channels,
                      static_cast<long long>(file_.size()) / 2 * std::max(info.max_frame_size, 1));
    // The announced length is the last page's claim: trusted for progress and the warning of
    // a short clip, never for memory.
    expected_ = std::min<long long>(stb_vorbis_stream_length_in_samples(vorbis_), limit_);
    long long reserve =
        std::min(expected_, static_cast<long long>(file_.size()) * kReservedFramesPerByte);
    if (firstSeconds > 0.0)
        reserve = std::min(reserve,
                           static_cast<long long>(firstSeconds * info.sample_rate) + kChunkFrames);
    clip_->pcm.reserve(static_cast<std::size_t>(reserve) * static_cast<std::size_t>(info.channels));
    chunk_.resize(static_cast<std::size_t>(kChunkFrames * info.channels));
}

OggVorbisDecoding::~OggVorbisDecoding() {
    close();
}

void OggVorbisDecoding::close() {
    if (vorbis_ != nullptr)
        stb_vorbis_close(vorbis_);
    vorbis_ = nullptr;
    arena_.reset();
    release(file_);
    release(chunk_);
}

void OggVorbisDecoding::fail(const std::string& why) {
    log::warning("Audio clip '" + name_ + "' could not be decoded: " + why + "; it is silent.");
    clip_.reset();
    streaming_.reset();
    finished_ = true;
    close();
}

void OggVorbisDecoding::finish() {
    // A clip already playing keeps its length: its players have counted on it.
    if (!streamed_)
        clip_->samples = frames_;
    report();
    finished_ = true;
    close();
}

// Tells what is wrong with the clip, once.
void OggVorbisDecoding::report() {
    if (!notes_.empty()) {
        std::string why;
        for (const std::string& note : notes_)
            why += (why.empty() ? "" : "; ") + note;
        log::warning("Audio clip '" + name_ + "' is damaged (" + why + "); kept " +
                     std::to_string(frames_) +
                     (expected_ > 0 ? " of " + std::to_string(expected_) : std::string()) +
                     (streamed_ ? " samples, the rest is silent." : " samples."));
        notes_.clear();
    }
}

bool OggVorbisDecoding::decodeSome(long long frames) {
    if (finished_)
        return true;
    // A streamed clip nobody holds any more is not worth finishing.
    const std::shared_ptr<AudioClip> target = streamed_ ? streaming_.lock() : clip_;
    if (!target) {
        finished_ = true;
        close();
        return true;
    }
    if (streamed_) {
        // On from where the decoder stands; it stays open for what is played again.
        long long budget = frames;
        fill({frames_, frames_ + frames}, budget);
        return frames_ >= end_;
    }
    const int channels = target->channels;
    long long left = frames;
    while (left > 0) {
        if (frames_ >= limit_) {
            notes_.push_back("longer than a clip may be; the rest is left out");
            finish();
            return true;
        }
        const long long room = static_cast<long long>(chunk_.size()) / channels;
        const int want = static_cast<int>(std::min({left, room, limit_ - frames_}) * channels);
        const int got =
            stb_vorbis_get_samples_float_interleaved(vorbis_, channels, chunk_.data(), want);
        if (got <= 0) {
            const bool damaged = stoppedDamaged(vorbis_);
            if (frames_ == 0 && (expected_ > 0 || damaged)) {
                fail("no sound could be decoded");
                return true;
            }
            if (damaged)
                notes_.push_back("a packet could not be decoded");
            else if (expected_ > 0 && frames_ < expected_ && notes_.empty())
                notes_.push_back("shorter than its last page announces");
            finish();
            return true;
        }
        target->pcm.insert(target->pcm.end(), chunk_.begin(),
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

std::shared_ptr<AudioClip> OggVorbisDecoding::stream() {
    if (streamed_)
        return streaming_.lock();
    if (!clip_ || expected_ <= 0 || finished_)
        return nullptr;
    // From here on its players hold it, this decoding only sees it.
    streamed_ = true;
    clip_->samples = expected_;
    end_ = expected_;
    AudioClip& c = *clip_;
    const auto channels = static_cast<std::size_t>(c.channels);
    c.blocks.resize(static_cast<std::size_t>((expected_ + AudioClip::kBlockFrames - 1) >>
                                             AudioClip::kBlockShift));
    const long long head = std::min(frames_, expected_);
    for (long long from = 0; from < head; from += AudioClip::kBlockFrames) {
        std::vector<float>& block =
            c.blocks[static_cast<std::size_t>(from >> AudioClip::kBlockShift)];
        block.reserve(static_cast<std::size_t>(AudioClip::kBlockFrames) * channels);
        const long long to = std::min(head, from + AudioClip::kBlockFrames);
        block.assign(c.pcm.begin() + static_cast<std::ptrdiff_t>(from * c.channels),
                     c.pcm.begin() + static_cast<std::ptrdiff_t>(to * c.channels));
    }
    release(c.pcm);
    if (frames_ > expected_ && !seek(expected_))
        end_ = expected_;
    streaming_ = clip_;
    return std::move(clip_);
}

void OggVorbisDecoding::keep(std::span<const Range> ranges, bool plays) {
    const std::shared_ptr<AudioClip> clip = streaming_.lock();
    if (!clip)
        return;
    // A few let-go blocks are kept for the next ones, so a clip that plays on allocates nothing.
    const std::size_t spares = plays ? 2 : 0;
    if (spare_.size() > spares)
        release(spare_);
    for (std::size_t b = 0; b < clip->blocks.size(); ++b) {
        std::vector<float>& block = clip->blocks[b];
        if (block.capacity() == 0)
            continue;
        const auto from = static_cast<long long>(b) << AudioClip::kBlockShift;
        const long long to = from + AudioClip::kBlockFrames;
        if (std::any_of(ranges.begin(), ranges.end(),
                        [&](const Range& r) { return r.from < to && from < r.to; }))
            continue;
        if (spare_.size() < spares) {
            block.clear();
            spare_.push_back(std::move(block));
        }
        release(block);
    }
}

bool OggVorbisDecoding::fill(Range range, long long& frames) {
    const std::shared_ptr<AudioClip> clip = streaming_.lock();
    if (!clip || finished_)
        return true;
    long long from = std::max(0LL, range.from);
    while (from < std::min(range.to, end_)) {
        const long long start = from >> AudioClip::kBlockShift << AudioClip::kBlockShift;
        const long long stop = std::min(start + AudioClip::kBlockFrames, end_);
        const long long held =
            static_cast<long long>(
                clip->blocks[static_cast<std::size_t>(start >> AudioClip::kBlockShift)].size()) /
            clip->channels;
        if (start + held >= stop) {
            from = stop;
            continue;
        }
        if (frames <= 0)
            return false;
        if (frames_ != start + held && !seek(start + held))
            continue; // the stream ends there now
        frames -= decodeBlock(*clip, frames);
    }
    return true;
}

bool OggVorbisDecoding::seek(long long frame) {
    const int ok = frame == 0 ? stb_vorbis_seek_start(vorbis_)
                              : stb_vorbis_seek(vorbis_, static_cast<unsigned>(frame));
    if (ok == 0) {
        // Whatever comes after stays silent.
        notes_.push_back("it could not be read again from sample " + std::to_string(frame));
        frames_ = end_ = frame;
        report();
        return false;
    }
    frames_ = frame;
    return true;
}

long long OggVorbisDecoding::decodeBlock(AudioClip& clip, long long frames) {
    const int channels = clip.channels;
    std::vector<float>& block =
        clip.blocks[static_cast<std::size_t>(frames_ >> AudioClip::kBlockShift)];
    if (block.capacity() == 0) {
        if (!spare_.empty()) {
            block = std::move(spare_.back());
            spare_.pop_back();
        } else {
            block.reserve(static_cast<std::size_t>(AudioClip::kBlockFrames * channels));
        }
    }
    const long long stop =
        std::min(((frames_ >> AudioClip::kBlockShift) + 1) << AudioClip::kBlockShift, end_);
    const long long room = static_cast<long long>(chunk_.size()) / channels;
    const int want = static_cast<int>(std::min({frames, room, stop - frames_}) * channels);
    const int got =
        stb_vorbis_get_samples_float_interleaved(vorbis_, channels, chunk_.data(), want);
    if (got <= 0) {
        notes_.push_back(stoppedDamaged(vorbis_) ? "a packet could not be decoded"
                                                 : "shorter than its last page announces");
        end_ = frames_;
        report();
        return 0;
    }
    block.insert(block.end(), chunk_.begin(),
                 chunk_.begin() + static_cast<std::ptrdiff_t>(got * channels));
    frames_ += got;
    if (frames_ >= expected_)
        report(); // what the file's pages said, told once its end is reached
    return got;
}

std::shared_ptr<const AudioClip> OggVorbisDecoding::streamedClip() const {
    return streaming_.lock();
}

} // namespace eng
