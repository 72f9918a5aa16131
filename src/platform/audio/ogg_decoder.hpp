#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"

struct stb_vorbis;

namespace eng {

// Decodes an Ogg Vorbis file held in memory into a clip named `name`: interleaved float PCM
// with the file's rate and channels. Bad data gives nullptr (a silent clip) and one warning
// naming the clip; a file cut short, chained or damaged after some sound keeps what could be
// decoded, with one warning. Memory and time are bounded whatever the file claims.
std::shared_ptr<AudioClip> decodeOggVorbis(std::string name, const unsigned char* data,
                                           std::size_t size);

// The same decoding a piece at a time, so that a long track can be spread over frames (a scene
// that loads in the background). It keeps its own copy of the file. The warnings are those of
// decodeOggVorbis, given when the fault is met.
class OggVorbisDecoding {
public:
    // `firstSeconds` above 0 says only that much is wanted before the clip is streamed (see
    // stream()), so only that much room is taken up front.
    OggVorbisDecoding(std::string name, std::vector<unsigned char> file, double firstSeconds = 0.0);
    ~OggVorbisDecoding();
    OggVorbisDecoding(const OggVorbisDecoding&) = delete;
    OggVorbisDecoding& operator=(const OggVorbisDecoding&) = delete;

    // Decodes up to `frames` more sample frames (one sample per channel each). True once the
    // stream is over, decoded whole or given up on.
    bool decodeSome(long long frames);
    bool finished() const { return finished_; }
    // The share of the stream's announced length decoded so far, 0 to 1 (1 once finished).
    float progress() const;
    // Once finished: the clip, or nullptr when nothing usable came out. Hands it over once.
    std::shared_ptr<AudioClip> take();

    // The clip while it decodes, to be played before it is whole: its length is the one the
    // stream announces, and its sound is held in blocks (AudioClip::blocks) that keep() lets
    // go and fill() decodes, again when needed. Nullptr when the stream does not announce a
    // length (or failed); the decoding then runs to take() as before. Once streamed, the
    // length stays: a stream that ends early or breaks keeps what it decoded and the rest is
    // silent, with one warning. The players hold the clip: once none does, the decoding stops
    // (decodeSome() ends it); until then it stays open to decode any part again.
    std::shared_ptr<AudioClip> stream();
    // Sample frames decoded so far; once streamed, where the decoder stands.
    long long decodedFrames() const { return frames_; }

    // Sample frames of a streamed clip, from `from` up to `to`.
    struct Range {
        long long from = 0;
        long long to = 0;
    };
    // Lets go of the streamed clip's blocks that meet none of `ranges`; those let go are kept
    // for the next ones while it `plays`, else handed back too.
    void keep(std::span<const Range> ranges, bool plays);
    // Decodes what the streamed clip lacks of `range`, taking the sample frames it decodes
    // from `frames`, seeking when the decoder stands elsewhere; true once the clip holds all
    // of it (or the stream has nothing there).
    bool fill(Range range, long long& frames);
    // The stream's sample rate, 0 once it has failed or been handed over.
    int sampleRate() const { return clip_ ? clip_->frequency : 0; }
    // The streamed clip while anyone holds it (its decoding does not), else null.
    std::shared_ptr<const AudioClip> streamedClip() const;

private:
    void fail(const std::string& why);
    void finish();
    void report();
    void close();
    // Streamed: decodes up to `frames` frames into the block the decoder stands in; the
    // frames it got, 0 once the stream has ended there.
    long long decodeBlock(AudioClip& clip, long long frames);
    bool seek(long long frame);

    std::vector<unsigned char> file_;
    // The block stb_vorbis allocates from; vorbis_ lives inside it.
    std::unique_ptr<std::uint64_t[]> arena_;
    stb_vorbis* vorbis_ = nullptr;
    std::string name_;
    std::shared_ptr<AudioClip> clip_;    // until it is taken or streamed
    std::weak_ptr<AudioClip> streaming_; // once streamed
    std::vector<float> chunk_;
    long long expected_ = 0;
    long long frames_ = 0;
    long long limit_ = 0;                   // the most sample frames decoded
    long long end_ = 0;                     // streamed: where the stream's sound ends
    std::vector<std::vector<float>> spare_; // let-go blocks, kept for the next ones
    std::vector<std::string> notes_;        // what is wrong with a clip that still plays
    bool finished_ = false;
    bool streamed_ = false;
};

} // namespace eng
