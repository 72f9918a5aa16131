#include "audio/playlist_manager.hpp"

#include "flow/store_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"

const std::vector<std::string>& PlaylistManager::unlockKeys() {
    static const std::vector<std::string> table = {"",        "Level19", "Level08", "Level36",
                                                   "Level28", "Level87", "Level65", "Level46",
                                                   "Level77", "Level56"};
    return table;
}

void PlaylistManager::InitializePlayList() {
    if (playlist.empty())
        return;
    playlist[0] = true;
    const auto& table = unlockKeys();
    for (std::size_t i = 1; i < playlist.size() && i < table.size(); ++i)
        if (keys::readInt(world().store(), table[i]) == 1)
            playlist[i] = true;
    BuildPlayList();
}

void PlaylistManager::BuildPlayList() {
    for (std::size_t i = 0; i < playlist.size() && i < buttons.size(); ++i)
        if (eng::Button* b = buttons[i].get())
            if (auto* image = b->getComponent<eng::Image>())
                image->sprite = playlist[i] ? spritePlay : spriteLock;
}
