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

    // Every enemy is gone after the last wave entry (the objective counter's report).
    void LevelIsCompleted();
    // How often the level was reported completed in this scene.
    int completionReports() const { return completionReports_; }

private:
    int completionReports_ = 0;
};
