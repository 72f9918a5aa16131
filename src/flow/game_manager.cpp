#include "flow/game_manager.hpp"

#include "audio/archive_music.hpp"
#include "audio/playlist_manager.hpp"
#include "flow/store_keys.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"

void GameManager::awake() {
    // A volume never stored leaves the slider where the scene put it.
    const eng::PreferenceStore& store = world().store();
    if (eng::Slider* music = m_MusicSlider.get())
        music->setValue(store.getFloat(keys::optionVolume, music->value()));
    if (eng::Slider* sound = m_SoundSlider.get())
        sound->setValue(store.getFloat(keys::soundVolume, sound->value()));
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
    _count = world().store().getInt(keys::count, 0);
    if (eng::Text* text = ruvuruzavCount.get())
        text->text = std::to_string(_count);
}
