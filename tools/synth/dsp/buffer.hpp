#pragma once
#include <cmath>
#include <cstddef>
#include <vector>

namespace synth {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Equal-power pan gains; pan runs from -1 (left) to 1 (right).
struct PanGains {
    float left;
    float right;
};
inline PanGains panGains(double pan) {
    const double angle = (pan + 1.0) * 0.25 * kPi;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// A stereo signal at kSampleRate; every write outside the buffer is dropped.
struct Stereo {
    std::vector<float> left;
    std::vector<float> right;

    Stereo() = default;
    explicit Stereo(std::size_t frames)
        : left(frames, 0.0f)
        , right(frames, 0.0f) {}

    std::size_t frames() const { return left.size(); }
    void add(long index, float l, float r) {
        if (index < 0 || static_cast<std::size_t>(index) >= left.size())
            return;
        left[static_cast<std::size_t>(index)] += l;
        right[static_cast<std::size_t>(index)] += r;
    }
    void addPanned(long index, float value, PanGains pan) {
        add(index, value * pan.left, value * pan.right);
    }
    // Adds `other` scaled by `gain`, starting at frame `offset` of this buffer.
    void mix(const Stereo& other, float gain, long offset = 0);
    void scale(float gain);
};

using Mono = std::vector<float>;

// Frames nearest to `seconds`.
inline long framesOf(double seconds) {
    return std::lround(seconds * kSampleRate);
}

} // namespace synth
