/*
 * Turns a play time into a position within a clip and reads interpolated key values there, relying
 * on keys sorted by time.
 */
#include "platform/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>

namespace eng::anim {

Vec3 sample(const std::vector<Key<Vec3>>& keys, float time) {
    if (keys.empty())
        return {};
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The first key later than `time`; the one before it is at or before `time`.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key<Vec3>& k) { return t < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    const float t = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return Vec3::lerp(prev->value, next->value, t);
}

float clipTime(const Clip& clip, float stateTime) {
    if (clip.length <= 0.0f || stateTime <= 0.0f)
        return 0.0f;
    if (!clip.loop)
        return std::min(stateTime, clip.length);
    // With a length of 2 s, a state time of 5 s lands at 1 s, and exactly 2 s is already back at
    // 0.
    return std::fmod(stateTime, clip.length);
}

void sortKeys(Clip& clip) {
    const auto byTime = [](const Key<Vec3>& a, const Key<Vec3>& b) { return a.time < b.time; };
    for (Track& t : clip.tracks) {
        std::stable_sort(t.position.begin(), t.position.end(), byTime);
        std::stable_sort(t.rotation.begin(), t.rotation.end(), byTime);
    }
}

} // namespace eng::anim
