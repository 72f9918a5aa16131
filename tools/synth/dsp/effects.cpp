/*
 * Shapes single samples with tanh curves and works on whole buffers: reverb and echo add only
 * their wet signal to the output, while gain, folding and limiting change a buffer in place.
 * Reverb and echo build their delay lines afresh in each process call, so a signal has to go
 * through in one call to keep its tail. A duck curve is computed first and then multiplied in by
 * applyGain. Folding sums tails onto the loop's start and can raise peaks, so a ceiling holds only
 * if limiting comes after it.
 */
#include "dsp/effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

#include "dsp/filters.hpp"

namespace synth {

// The bend meets the straight part with equal value and slope, so crossing the knee adds no
// corner. With knee 0.5, an input of 1.0 gives over = 1 and comes out as 0.5 + 0.5 * tanh(1),
// about 0.88.
float softClip(float x, float knee) {
    const float a = std::fabs(x);
    if (a <= knee)
        return x;
    const float over = (a - knee) / (1.0f - knee);
    const float bent = knee + (1.0f - knee) * std::tanh(over);
    return x < 0.0f ? -bent : bent;
}

float drive(float x, float amount) {
    if (amount <= 0.0f)
        return x;
    // Dividing by tanh(g) maps an input of 1 back to 1 while quieter parts rise: with amount 0.5,
    // g is 5 and an input of 0.1 comes out near 0.46.
    const float g = 1.0f + amount * 8.0f;
    return std::tanh(x * g) / std::tanh(g);
}

namespace {
// Comb lengths in samples at 44.1 kHz, mutually prime so their echoes do not line up.
constexpr std::array<int, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> kAllpasses = {556, 441, 341, 225};
// Added to each right-hand length, so 1116 on the left pairs with 1139 on the right and the two
// tails differ.
constexpr int kStereoSpread = 23;

class Comb {
public:
    Comb(int length, double feedback, double damp)
        : buffer_(static_cast<std::size_t>(length), 0.0f)
        , feedback_(feedback)
        , damp_(damp) {}
    // The slot is read before it is overwritten, so an input returns exactly one buffer length
    // later. store_ low-passes what goes back into the line, which dulls each round trip.
    float process(float x) {
        const float out = buffer_[index_];
        store_ = out * (1.0 - damp_) + store_ * damp_;
        buffer_[index_] = static_cast<float>(x + store_ * feedback_);
        if (++index_ == buffer_.size())
            index_ = 0;
        return out;
    }

private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
    double feedback_;
    double damp_;
    double store_ = 0.0;
};

class Allpass {
public:
    explicit Allpass(int length)
        : buffer_(static_cast<std::size_t>(length), 0.0f) {}
    // A single 1 comes out at once as -1, then as 1, 0.5, 0.25 and so on, one buffer length apart,
    // which thickens the echoes of the combs.
    float process(float x) {
        const float delayed = buffer_[index_];
        buffer_[index_] = x + delayed * 0.5f;
        if (++index_ == buffer_.size())
            index_ = 0;
        return delayed - x;
    }

private:
    std::vector<float> buffer_;
    std::size_t index_ = 0;
};
} // namespace

Reverb::Reverb(Settings settings)
    : s_(settings) {}

void Reverb::process(const Stereo& in, Stereo& out, float gain) {
    // Room 0..1 maps to 0.7..0.98, which stays under 1 so the combs still die out at full room.
    const double feedback = 0.7 + 0.28 * s_.room;
    const double damp = 0.4 * s_.damping;
    std::vector<Comb> combsL, combsR;
    std::vector<Allpass> passL, passR;
    for (int len : kCombs) {
        combsL.emplace_back(len, feedback, damp);
        combsR.emplace_back(len + kStereoSpread, feedback, damp);
    }
    for (int len : kAllpasses) {
        passL.emplace_back(len);
        passR.emplace_back(len + kStereoSpread);
    }
    OnePole lowCut(s_.lowCut);
    const long pre = framesOf(s_.preDelay);
    // The two weights sum to 1: width 1 gives 1 and 0, which keeps the sides apart, and width 0
    // gives 0.5 and 0.5, the same signal on both.
    const float wet1 = static_cast<float>(0.5 + 0.5 * s_.width);
    const float wet2 = static_cast<float>(0.5 - 0.5 * s_.width);
    const float inputGain = 0.015f; // the combs' summed gain is large
    // Runs only over the input's own frames, so the tail rings out only as far as the input
    // carries silence at its end.
    for (std::size_t i = 0; i < in.frames(); ++i) {
        const float x = lowCut.high((in.left[i] + in.right[i]) * inputGain);
        float l = 0.0f, r = 0.0f;
        for (std::size_t c = 0; c < kCombs.size(); ++c) {
            l += combsL[c].process(x);
            r += combsR[c].process(x);
        }
        for (std::size_t a = 0; a < kAllpasses.size(); ++a) {
            l = passL[a].process(l);
            r = passR[a].process(r);
        }
        const long at = static_cast<long>(i) + pre;
        out.add(at, (l * wet1 + r * wet2) * gain, (r * wet1 + l * wet2) * gain);
    }
}

// The delay is at least one frame, since process reads a slot of each line before writing it.
PingPongDelay::PingPongDelay(double seconds, double feedback, double toneHz)
    : delay_(std::max(1L, framesOf(seconds)))
    , feedback_(feedback)
    , tone_(toneHz) {}

void PingPongDelay::process(const Stereo& in, Stereo& out, float gain) {
    const auto n = static_cast<std::size_t>(delay_);
    std::vector<float> lineL(n, 0.0f), lineR(n, 0.0f);
    OnePole toneL(tone_), toneR(tone_);
    std::size_t index = 0;
    for (std::size_t i = 0; i < in.frames(); ++i) {
        // Both echoes are taken before either line is written, so the sides trade values of the
        // same instant. With feedback 0.4, a click of 1 is heard left at 1, right at 0.4, then
        // left at 0.16, one delay apart, before the tone filters soften it.
        const float echoL = lineL[index];
        const float echoR = lineR[index];
        // The input enters on the left; each side feeds the other.
        const float mono = 0.5f * (in.left[i] + in.right[i]);
        lineL[index] = toneL.low(mono + echoR * static_cast<float>(feedback_));
        lineR[index] = toneR.low(echoL * static_cast<float>(feedback_));
        if (++index == n)
            index = 0;
        out.add(static_cast<long>(i), echoL * gain, echoR * gain);
    }
}

std::vector<float> duckCurve(std::size_t frames, const std::vector<long>& kicks, float depth,
                             double releaseSeconds) {
    std::vector<float> gain(frames, 1.0f);
    const long attack = framesOf(0.004);
    const long release = framesOf(releaseSeconds);
    for (long k : kicks) {
        // The gain ramps down to 1 - depth, then recovers along a square: with depth 0.6 it
        // bottoms at 0.4 and is back at 0.85 halfway through the release.
        for (long i = 0; i < attack + release; ++i) {
            const long at = k + i;
            if (at < 0 || static_cast<std::size_t>(at) >= frames)
                continue;
            double amount = 0.0;
            if (i < attack) {
                amount = static_cast<double>(i) / static_cast<double>(attack);
            } else {
                const double x = static_cast<double>(i - attack) / static_cast<double>(release);
                amount = (1.0 - x) * (1.0 - x);
            }
            const auto g = static_cast<float>(1.0 - depth * amount);
            // Overlapping dips keep the deeper gain instead of multiplying, so close kicks do not
            // push it below 1 - depth.
            gain[static_cast<std::size_t>(at)] = std::min(gain[static_cast<std::size_t>(at)], g);
        }
    }
    return gain;
}

void applyGain(Stereo& signal, const std::vector<float>& gain) {
    const std::size_t n = std::min(signal.frames(), gain.size());
    for (std::size_t i = 0; i < n; ++i) {
        signal.left[i] *= gain[i];
        signal.right[i] *= gain[i];
    }
}

void foldLoop(Stereo& signal, std::size_t loopFrames) {
    // With a loop of 100, frame 230 lands on 30, so tails several loops long fold in too.
    // loopFrames is the divisor and must be above zero; a signal shorter than the loop is padded
    // with zeros by the resize.
    for (std::size_t i = loopFrames; i < signal.frames(); ++i) {
        signal.left[i % loopFrames] += signal.left[i];
        signal.right[i % loopFrames] += signal.right[i];
    }
    signal.left.resize(loopFrames);
    signal.right.resize(loopFrames);
}

void limit(std::vector<std::vector<float>>& channels, float ceiling, double releaseSeconds,
           bool circular) {
    if (channels.empty() || channels[0].empty())
        return;
    const auto n = static_cast<long>(channels[0].size());
    // Gain each sample needs on its own.
    std::vector<double> need(static_cast<std::size_t>(n), 1.0);
    for (long i = 0; i < n; ++i) {
        float peak = 0.0f;
        // The channels share one gain, set by the loudest of them, so the stereo image does not
        // shift. They must be at least as long as the first.
        for (const auto& c : channels)
            peak = std::max(peak, std::fabs(c[static_cast<std::size_t>(i)]));
        if (peak > ceiling)
            need[static_cast<std::size_t>(i)] = ceiling / peak;
    }
    auto needAt = [&](long i) {
        // Remainders keep their sign in C++, so with n = 1000, position -1 gives -1, and adding n
        // before reducing again gives 999.
        if (circular)
            return need[static_cast<std::size_t>(((i % n) + n) % n)];
        return i < 0 || i >= n ? 1.0 : need[static_cast<std::size_t>(i)];
    };
    // A minimum over +-(L-1) then a mean over L keeps every sample at or under its need, with
    // the gain gliding down over L samples ahead of a peak.
    constexpr long L = 221;
    constexpr long R = L - 1;
    // L is odd, so the mean reaches H = 110 samples to each side. For a lone peak at p the gain
    // starts down near p - 330 and is fully down by p - 110.
    constexpr long H = (L - 1) / 2;
    const long first = -H, last = n + H; // range of the minimum that the mean reads
    std::vector<double> minimum(static_cast<std::size_t>(last - first));
    // Needs rise from front to back, so the front is the window's minimum. An older entry with an
    // equal or higher need can be dropped once a newer one arrives, because the newer one stays in
    // the window longer.
    std::deque<std::pair<long, double>> window;
    long pushed = first - R;
    for (long i = first; i < last; ++i) {
        while (pushed <= i + R) {
            const double v = needAt(pushed);
            while (!window.empty() && window.back().second >= v)
                window.pop_back();
            window.emplace_back(pushed, v);
            ++pushed;
        }
        while (window.front().first < i - R)
            window.pop_front();
        minimum[static_cast<std::size_t>(i - first)] = window.front().second;
    }
    std::vector<double> prefix(minimum.size() + 1, 0.0);
    for (std::size_t i = 0; i < minimum.size(); ++i)
        prefix[i + 1] = prefix[i] + minimum[i];
    std::vector<double> smooth(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        // first is -H, so lo equals i, and the L entries from there cover positions i - H to i +
        // H.
        const auto lo = static_cast<std::size_t>(i - H - first);
        smooth[static_cast<std::size_t>(i)] = (prefix[lo + L] - prefix[lo]) / L;
    }
    // Slow recovery after a peak; never above the smoothed need.
    const double coef = 1.0 - std::exp(-1.0 / (releaseSeconds * kSampleRate));
    double g = 1.0;
    std::vector<double> gain(static_cast<std::size_t>(n));
    // For a loop, the first pass finds the gain with which the end arrives. g is not reset, so the
    // second pass starts from it and overwrites the gains.
    for (int pass = 0; pass < (circular ? 2 : 1); ++pass) {
        for (long i = 0; i < n; ++i) {
            const double s = smooth[static_cast<std::size_t>(i)];
            // Drops at once, because smooth already glides, and recovers by a fraction of the gap,
            // so g does not rise past smooth.
            g = s < g ? s : g + (s - g) * coef;
            gain[static_cast<std::size_t>(i)] = g;
        }
    }
    for (auto& c : channels)
        for (long i = 0; i < n; ++i)
            c[static_cast<std::size_t>(i)] = static_cast<float>(c[static_cast<std::size_t>(i)] *
                                                                gain[static_cast<std::size_t>(i)]);
}

} // namespace synth
