#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/ogg_decoder.hpp"
#include "platform/core/system.hpp"

namespace eng {

// Decodes the clips handed out before they are whole (a level's track, started once its first
// seconds are there) while they play, and holds only the stretch of each around where it
// plays: blocks are decoded a slice a frame in the background up to kAheadSeconds ahead of
// every source playing the clip, and let go once each is kBehindSeconds behind them all. What
// a playing source needs within kLeadSeconds is decoded whatever the slice says: a source
// never plays past the decoded part, so a decode that falls behind (a slow phone) costs that
// frame more time rather than a click or a jump, and the music keeps its clock. The clip's
// first kLeadSeconds stay, so that it starts again at once (a replay, another source, a loop's
// next lap); any other part played again is decoded again. A clip nobody holds any more is
// dropped with its decoding.
class ClipStreams : public System {
public:
    // Sound decoded ahead of every playing source's position, beyond what the output has queued.
    static constexpr double kLeadSeconds = 2.0;
    // How far ahead the background decodes.
    static constexpr double kAheadSeconds = 4.0;
    // Sound kept behind a source: the spectrum's window and the mixer's neighbours.
    static constexpr double kBehindSeconds = 1.0;

    // Each frame's background share: `frames` sample frames, or, when `seconds` is above 0,
    // as many as that much time allows (the browser), at least one piece.
    struct Slice {
        long long frames = 22050;
        double seconds = 0.0;
    };

    void add(std::unique_ptr<OggVorbisDecoding> decoding);
    // Whether some clip still lacks part of what it should hold (decoded at the last frame).
    bool busy() const { return busy_; }
    // Whether `clip` is decoded while it plays.
    bool decoding(const AudioClip& clip) const;

    void setSlice(Slice slice) { slice_ = slice; }
    const Slice& slice() const { return slice_; }

    void beginFrame(World& world) override;

private:
    using Range = OggVorbisDecoding::Range;
    // The stretches of `clip` to hold (keep_) and to have decoded now (need_): around every
    // source playing it, and its start.
    void gather(World& world, const AudioClip& clip);
    void around(const AudioClip& clip, long long position, bool loop);
    // Decodes what the kept stretches lack, the frame's share of `budget`; whether they are whole.
    bool background(OggVorbisDecoding& d, long long& budget);

    std::vector<std::unique_ptr<OggVorbisDecoding>> streams_;
    std::vector<Range> keep_; // reused from frame to frame
    std::vector<Range> need_;
    Slice slice_;
    bool busy_ = false;
};

} // namespace eng
