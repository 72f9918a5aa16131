#include "platform/audio/clip_streams.hpp"

#include <algorithm>
#include <chrono>
#include <climits>

#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"

namespace eng {
namespace {
// A piece of a time-bounded slice: small enough that the slice ends near its time.
constexpr long long kPieceFrames = 4096;
} // namespace

void ClipStreams::add(std::unique_ptr<OggVorbisDecoding> decoding) {
    if (decoding && !decoding->finished() && decoding->streamedClip()) {
        streams_.push_back(std::move(decoding));
        busy_ = true;
    }
}

bool ClipStreams::decoding(const AudioClip& clip) const {
    return std::any_of(streams_.begin(), streams_.end(),
                       [&](const auto& d) { return d->streamedClip().get() == &clip; });
}

void ClipStreams::around(const AudioClip& clip, long long position, bool loop) {
    const double rate = clip.frequency;
    const long long length = clip.samples;
    const auto behind = static_cast<long long>(kBehindSeconds * rate);
    const auto ahead = static_cast<long long>(kAheadSeconds * rate);
    const auto lead = static_cast<long long>(kLeadSeconds * rate);
    keep_.push_back({position - behind, position + ahead});
    need_.push_back({position - behind, position + lead});
    if (!loop)
        return;
    // A loop's next lap, and the last lap's end just before its start.
    if (position + ahead > length) {
        keep_.push_back({0, position + ahead - length});
        need_.push_back({0, position + lead - length});
    }
    if (position < behind) {
        keep_.push_back({length + position - behind, length});
        need_.push_back({length + position - behind, length});
    }
}

void ClipStreams::gather(World& world, const AudioClip& clip) {
    keep_.clear();
    need_.clear();
    keep_.push_back({0, static_cast<long long>(kLeadSeconds * clip.frequency)});
    for (const AudioSource* s : world.system<AudioClock>().sources()) {
        if (s->isPlaying() && s->clip.get() == &clip)
            around(clip, s->timeSamples(), s->loop);
        for (const AudioSource::OneShot& shot : s->oneShots())
            if (shot.clip.get() == &clip)
                around(clip, shot.position, false);
    }
}

bool ClipStreams::background(OggVorbisDecoding& d, long long& budget) {
    bool whole = true;
    for (const Range& r : keep_)
        whole = d.fill(r, budget) && whole;
    return whole;
}

void ClipStreams::beginFrame(World& world) {
    busy_ = false;
    if (streams_.empty())
        return;
    using Now = std::chrono::steady_clock;
    const Now::time_point until = Now::now() + std::chrono::duration_cast<Now::duration>(
                                                   std::chrono::duration<double>(slice_.seconds));
    long long share = slice_.frames;
    for (const auto& d : streams_) {
        // A clip nobody holds any more (its level is gone) is not worth decoding.
        const std::shared_ptr<const AudioClip> clip = d->streamedClip();
        if (!clip) {
            d->decodeSome(0); // ends it
            continue;
        }
        gather(world, *clip);
        d->keep(keep_, keep_.size() > 1); // beyond its start, some source plays it
        // What a source is about to play comes first, whatever the slice says.
        for (const Range& r : need_) {
            long long all = LLONG_MAX;
            d->fill(r, all);
        }
        bool whole = false;
        if (slice_.seconds > 0.0) {
            do {
                long long piece = kPieceFrames;
                whole = background(*d, piece);
            } while (!whole && Now::now() < until);
        } else {
            // A fixed share, first come first served, so a headless run is the same each time.
            whole = background(*d, share);
        }
        busy_ = busy_ || !whole;
    }
    std::erase_if(streams_, [](const auto& d) { return d->finished(); });
}

} // namespace eng
