#include "platform/audio/clip_streams.hpp"

#include <algorithm>
#include <chrono>

#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"

namespace eng {
namespace {
// A piece of a time-bounded slice: small enough that the slice ends near its time.
constexpr long long kPieceFrames = 4096;
} // namespace

void ClipStreams::add(std::unique_ptr<OggVorbisDecoding> decoding) {
    if (decoding && !decoding->finished() && decoding->streamedClip())
        streams_.push_back(std::move(decoding));
}

bool ClipStreams::decoding(const AudioClip& clip) const {
    return std::any_of(streams_.begin(), streams_.end(),
                       [&](const auto& d) { return d->streamedClip().get() == &clip; });
}

long long ClipStreams::needed(World& world, const AudioClip& clip) {
    long long need = 0;
    const auto lead = static_cast<long long>(kLeadSeconds * clip.frequency);
    for (const AudioSource* s : world.system<AudioClock>().sources()) {
        if (s->isPlaying() && s->clip.get() == &clip)
            need = std::max(need, s->timeSamples() + lead);
        for (const AudioSource::OneShot& shot : s->oneShots())
            if (shot.clip.get() == &clip)
                need = std::max(need, shot.position + lead);
    }
    return need;
}

void ClipStreams::beginFrame(World& world) {
    if (streams_.empty())
        return;
    using Now = std::chrono::steady_clock;
    const Now::time_point until = Now::now() + std::chrono::duration_cast<Now::duration>(
                                                   std::chrono::duration<double>(slice_.seconds));
    long long share = slice_.frames;
    for (const auto& d : streams_) {
        // A clip nobody holds any more (its level is gone) is not worth finishing.
        const std::shared_ptr<const AudioClip> clip = d->streamedClip();
        if (!clip) {
            d->decodeSome(0); // ends it
            continue;
        }
        // What a source is about to play comes first, whatever the slice says.
        const long long behind = needed(world, *clip) - d->decodedFrames();
        if (behind > 0 && d->decodeSome(behind))
            continue;
        if (slice_.seconds > 0.0) {
            while (!d->decodeSome(kPieceFrames) && Now::now() < until) {
            }
        } else if (share > 0) {
            // A fixed share, first come first served, so a headless run is the same each time.
            const long long before = d->decodedFrames();
            d->decodeSome(share);
            share -= d->decodedFrames() - before;
        }
    }
    std::erase_if(streams_, [](const auto& d) { return d->finished(); });
}

} // namespace eng
