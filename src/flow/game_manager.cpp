#include "flow/game_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "audio/archive_music.hpp"
#include "audio/playlist_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/numbers.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

// Sets `slider` to the volume stored under `key`, or leaves its scene value when none is
// stored, then notifies its listeners even when the value did not change: the mixer follows
// the slider from the start, not from the first drag.
void loadVolume(const eng::PreferenceStore& store, eng::Slider* slider, std::string_view key) {
    if (slider == nullptr)
        return;
    const float stored = store.getFloat(key, slider->value());
    const float lo = std::min(slider->minValue, slider->maxValue);
    const float hi = std::max(slider->minValue, slider->maxValue);
    if (std::isnan(stored))
        eng::log::warning("GameManager: the stored " + std::string(key) +
                          " is not a number; the slider keeps " +
                          eng::formatFloat(slider->value()) + ".");
    else if (stored < lo || stored > hi)
        eng::log::warning("GameManager: the stored " + std::string(key) + " " +
                          eng::formatFloat(stored) + " lies outside " + eng::formatFloat(lo) +
                          " to " + eng::formatFloat(hi) + "; the slider takes the nearest end.");
    if (!std::isnan(stored))
        slider->setValueWithoutNotify(stored); // clamps to the range
    slider->onValueChanged.invoke(slider->value());
}

} // namespace

void GameManager::awake() {
    const eng::PreferenceStore& store = world().store();
    loadVolume(store, m_MusicSlider.get(), keys::optionVolume);
    loadVolume(store, m_SoundSlider.get(), keys::soundVolume);
}

void GameManager::start() {
    if (PlaylistManager* playlist = world().findObjectOfType<PlaylistManager>())
        playlist->InitializePlayList();
    if (ArchiveMusic* archive = world().findObjectOfType<ArchiveMusic>())
        if (auto* source = archive->getComponent<eng::AudioSource>()) {
            source->clip = archive->menuMusic;
            source->play();
            source->loop = true;
        }
    UpdateRuvuruzavCount();
}

void GameManager::UpdateRuvuruzavCount() {
    _count = keys::readInt(world().store(), keys::count);
    if (eng::Text* text = ruvuruzavCount.get())
        text->text = std::to_string(_count);
}
