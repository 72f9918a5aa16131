#include "content/menu_theme_load.hpp"

#include <algorithm>

#include "audio/archive_music.hpp"
#include "audio/playlist_manager.hpp"
#include "content/audio_assets.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"

namespace content {
namespace {
constexpr const char* kTheme = "MenuTheme";
}

void MenuThemeLoad::start() {
    // The persistent music object: on a later visit the menu's own copy is on its way out.
    for (ArchiveMusic* archive : world().findObjectsOfType<ArchiveMusic>())
        if (!archive->gameObject().destroyPending())
            archive_ = archive;
    ArchiveMusic* archive = archive_.get();
    if (archive != nullptr && !archive->menuMusic && !archive->menuMusicLoad)
        archive->menuMusicLoad = preloadClip(kTheme, true); // long: it streams
}

bool MenuThemeLoad::ready() const {
    const ArchiveMusic* archive = archive_.get();
    return archive != nullptr && archive->menuMusic != nullptr;
}

void MenuThemeLoad::update() {
    fade();
    ArchiveMusic* archive = archive_.get();
    if (archive == nullptr || archive->menuMusic || !archive->menuMusicLoad) {
        // Nothing left to do: no call each frame from here on.
        if (!fading_)
            setEnabled(false);
        return;
    }
    if (archive->menuMusicLoad(world()) < 1.0f)
        return;
    archive->menuMusicLoad = {};
    archive->menuMusic = clip(kTheme);
    startTheme();
}

void MenuThemeLoad::startTheme() {
    ArchiveMusic* archive = archive_.get();
    auto* source = archive->getComponent<eng::AudioSource>();
    if (source == nullptr || source->isPlaying())
        return;
    // A song chosen before the theme was ready wins.
    for (const PlaylistManager* playlist : world().findObjectsOfType<PlaylistManager>())
        if (playlist->isPlaying)
            return;
    source->clip = archive->menuMusic;
    source->loop = true;
    source->volume = 0.0f;
    source->play();
    fading_ = source;
    faded_ = 0.0f;
}

void MenuThemeLoad::fade() {
    eng::AudioSource* source = fading_.get();
    if (source == nullptr)
        return;
    faded_ += world().time().unscaledDeltaTime;
    const ArchiveMusic* archive = archive_.get();
    // Full volume at the end, or at once when something else took the source over.
    const bool theme =
        archive != nullptr && source->clip == archive->menuMusic && source->isPlaying();
    if (!theme || fadeSeconds <= 0.0f || faded_ >= fadeSeconds) {
        source->volume = 1.0f;
        fading_.reset();
        return;
    }
    source->volume = std::clamp(faded_ / fadeSeconds, 0.0f, 1.0f);
}

} // namespace content
