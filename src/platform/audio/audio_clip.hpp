#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Decoded sound: interleaved PCM samples at a sample rate.
struct AudioClip {
    std::string name;
    int frequency = 44100; // samples per second per channel
    int channels = 1;
    std::vector<float> pcm; // may stay empty where only timing matters (the headless clock)
    long long samples = 0;  // length in samples per channel
    // A long clip played while it decodes holds only the stretch around where it plays, in
    // blocks of kBlockFrames sample frames, pcm staying empty; each block holds the frames
    // decoded from its start, and is empty when not decoded yet or let go.
    static constexpr int kBlockShift = 15;
    static constexpr long long kBlockFrames = 1LL << kBlockShift;
    std::vector<std::vector<float>> blocks;

    bool hasPcm() const { return !pcm.empty() || !blocks.empty(); }

    double length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0; }
    static std::shared_ptr<AudioClip> silent(std::string name, double seconds,
                                             int frequency = 44100);
};

using ClipRef = std::shared_ptr<const AudioClip>;

} // namespace eng
