#pragma once
#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

// The level's victory track as the music controller sees it on "Level End": levelEnd derives
// from it, so the controller stops looping for it without reaching up to the level's outcome.
class VictoryTrack : public eng::Component {
public:
    eng::ClipRef newTrack; // the victory track
};
