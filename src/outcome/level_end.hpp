#pragma once
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

// The level's end. The two run flags are class-wide and outlive scene changes.
class levelEnd : public eng::Component {
public:
    // True while the ship may steer and fire.
    static inline bool isEnabledBool = false;
    // The ship was destroyed in this run.
    static inline bool gameOver = false;

    eng::ClipRef newTrack; // the victory track
};
