#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/ogg_decoder.hpp"
#include "platform/core/system.hpp"

namespace eng {

// Finishes decoding clips that are handed out before they are whole (a level's track, started
// once its first seconds are there): a slice a frame in the background, and whatever more a
// playing source needs to stay ahead. A source never plays past the decoded part, so a decode
// that falls behind (a slow phone) costs that frame more time rather than a click or a jump,
// and the music keeps its clock. A clip nobody holds any more is dropped with its decoding.
class ClipStreams : public System {
public:
    // Sound decoded ahead of every playing source's position, beyond what the output has queued.
    static constexpr double kLeadSeconds = 2.0;

    // Each frame's background share: `frames` sample frames, or, when `seconds` is above 0,
    // as many as that much time allows (the browser), at least one piece.
    struct Slice {
        long long frames = 22050;
        double seconds = 0.0;
    };

    // Takes over a decoding whose stream() is already handed out.
    void add(std::unique_ptr<OggVorbisDecoding> decoding);
    // Whether some clip is still being decoded.
    bool busy() const { return !streams_.empty(); }
    // Whether `clip` is still being decoded.
    bool decoding(const AudioClip& clip) const;

    void setSlice(Slice slice) { slice_ = slice; }
    const Slice& slice() const { return slice_; }

    void beginFrame(World& world) override;

private:
    // The frame up to which `clip` must be decoded now: ahead of every source playing it.
    static long long needed(World& world, const AudioClip& clip);

    std::vector<std::unique_ptr<OggVorbisDecoding>> streams_;
    Slice slice_;
};

} // namespace eng
