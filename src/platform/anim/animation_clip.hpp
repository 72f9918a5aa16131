#pragma once
#include <string>
#include <vector>

#include "platform/core/math.hpp"

// Keyframed motion: a clip moves and turns objects over a set length of time. Values between
// keys are interpolated linearly; before the first key the first one holds, after the last the
// last one.
namespace eng::anim {

template <class T> struct Key {
    float time = 0.0f; // seconds from the clip's start
    T value;
};

// One object's motion in a clip, relative to the pose the object had when its animator started:
// positions are offsets from its rest position in its parent's frame, rotations (Euler degrees,
// as Quat::euler reads them) turn it further from its rest rotation. Angles are interpolated as
// numbers, so a key pair 0 -> 360 makes a whole turn.
struct Track {
    std::string target; // a path below the animated object ("Wing/Gun"); empty: the object itself
    std::vector<Key<Vec3>> position;
    std::vector<Key<Vec3>> rotation;
};

struct Clip {
    std::string name;
    float length = 1.0f; // seconds; the clip has ended once its state has played this long
    bool loop = false;   // past its length a looping clip starts over, another holds its end
    std::vector<Track> tracks;
};

// The value of `keys` (sorted by time) at `time`; zero when there are none.
Vec3 sample(const std::vector<Key<Vec3>>& keys, float time);

// Where in the clip a state that has played for `stateTime` seconds stands.
float clipTime(const Clip& clip, float stateTime);

// Sorts every track's keys by time (stable, so equal times keep their order).
void sortKeys(Clip& clip);

} // namespace eng::anim
