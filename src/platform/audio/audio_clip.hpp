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

    double length() const { return frequency > 0 ? static_cast<double>(samples) / frequency : 0; }
    static std::shared_ptr<AudioClip> silent(std::string name, double seconds,
                                             int frequency = 44100);
};

using ClipRef = std::shared_ptr<const AudioClip>;

} // namespace eng
