#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

// On the persistent music object: the menu theme and where the jukebox songs are.
class ArchiveMusic : public eng::Component {
public:
    std::vector<std::string> songs;
    eng::ClipRef menuMusic;
};
