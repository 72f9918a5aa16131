#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

// On the persistent music object: the menu theme and where the jukebox songs are.
class ArchiveMusic : public eng::Component {
public:
    std::vector<std::string> songs;
    eng::ClipRef menuMusic;
    // While the menu theme is still decoded behind the menu: the rest of that work, a piece
    // per call, kept here so a menu left early resumes it. Empty once menuMusic is there.
    std::function<float(eng::World&)> menuMusicLoad;
};
