#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace eng {
class Button;
}

// The menu's jukebox: ten songs, song 0 always there, the others unlocked by progress.
class PlaylistManager : public eng::Component {
public:
    std::vector<bool> playlist = std::vector<bool>(10, false);
    std::vector<eng::Ref<eng::Button>> buttons;
    std::string spritePlay = "play";
    std::string spriteLock = "lock";
    std::string spriteStop = "stop";

    // The level whose unlock opens each song (none for song 0).
    static const std::vector<std::string>& unlockKeys();

    void InitializePlayList();
    void BuildPlayList();
};
