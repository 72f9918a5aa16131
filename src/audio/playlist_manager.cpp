/*
 * Runs the menu's jukebox: it shows which songs are unlocked and lets a button start a song or
 * bring the menu theme back. Play sets the wanted state at once, while GetAudioType fetches and
 * decodes the song over many frames and then plays it on the music object's source. As presses can
 * come during that work, the routine checks requests_, isPlaying and clipOrder before it acts on
 * its result.
 */
#include "audio/playlist_manager.hpp"

#include "audio/archive_music.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/ogg_decoder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

void PlaylistManager::start() {
    findMusic();
}

// Fills only the references still empty, so it can be called again; Play does so in case the music
// object was not there at start.
void PlaylistManager::findMusic() {
    if (!archiveMusic)
        archiveMusic = world().findObjectOfType<ArchiveMusic>();
    if (ArchiveMusic* archive = archiveMusic.get(); archive && !audioSource)
        audioSource = archive->getComponent<eng::AudioSource>();
}

void PlaylistManager::InitializePlayList() {
    if (playlist.empty())
        return;
    // The first song is open without a key. For the others a stored 1 opens the song, and any
    // other value leaves its entry as it was.
    playlist[0] = true;
    for (std::size_t i = 1; i < playlist.size() && i < unlockKeys.size(); ++i)
        if (!unlockKeys[i].empty() && keys::readInt(world().store(), unlockKeys[i]) == 1)
            playlist[i] = true;
    BuildPlayList();
}

void PlaylistManager::BuildPlayList() {
    for (std::size_t i = 0; i < playlist.size() && i < buttons.size(); ++i)
        showImage(i, playlist[i] ? spritePlay : spriteLock);
}

// The sprite name doubles as the button's state: lock, stop, or else play. Image, padlock and
// label are each optional. The label counts from 1, so button 2 reads 3.
void PlaylistManager::showImage(std::size_t button, const std::string& sprite) {
    eng::Button* b = button < buttons.size() ? buttons[button].get() : nullptr;
    if (b == nullptr)
        return;
    if (auto* image = b->getComponent<eng::Image>()) {
        image->sprite = sprite;
        image->color = sprite == spriteLock   ? colorLock
                       : sprite == spriteStop ? colorStop
                                              : colorPlay;
    }
    if (button < lockMarks.size())
        if (eng::GameObject* lock = lockMarks[button].get())
            lock->setActive(sprite == spriteLock);
    if (eng::Transform* label = b->transform().find("Text"))
        if (auto* text = label->gameObject().getComponent<eng::Text>()) {
            // A locked song's padlock says it; its number stands alone.
            const char* mark = sprite == spriteLock   ? ""
                               : sprite == spriteStop ? "\u266A "
                                                      : "\u25B6 ";
            text->text = mark + std::to_string(button + 1);
            text->color.a = sprite == spriteLock ? 0.45f : 1.0f;
        }
}

void PlaylistManager::showNowPlaying(const std::string& text) {
    if (eng::Text* t = nowPlaying.get())
        t->text = text;
}

void PlaylistManager::Play(int playButton) {
    if (playButton < 0 || static_cast<std::size_t>(playButton) >= playlist.size() ||
        !playlist[static_cast<std::size_t>(playButton)])
        return;
    findMusic();
    eng::AudioSource* source = audioSource.get();
    // While a song is on, or still on its way, a press on any unlocked button stops it and returns
    // to the theme; starting another takes a second press.
    if (isPlaying) {
        isPlaying = false;
        audioClip = nullptr; // the song's samples go with it, before the next one is read
        if (source) {
            source->stop();
            if (ArchiveMusic* archive = archiveMusic.get())
                source->clip = archive->menuMusic;
            source->play();
            source->loop = true;
        }
        showImage(static_cast<std::size_t>(playButton), spritePlay);
        showNowPlaying("");
        return;
    }
    clipOrder = playButton;
    isPlaying = true;
    if (source) {
        // Silences the theme while the song is being read, and ends the looping that suits only
        // the theme.
        source->stop();
        source->loop = false;
    }
    startRoutine(GetAudioType(playButton));
    showImage(static_cast<std::size_t>(playButton), spriteStop);
}

eng::Routine PlaylistManager::GetAudioType(int a) {
    ArchiveMusic* archive = archiveMusic.get();
    if (!archive || a < 0 || static_cast<std::size_t>(a) >= archive->songs.size()) {
        eng::log::warning("PlaylistManager: song " + std::to_string(a) + " has no location.");
        co_return;
    }
    audioURL = archive->songs[static_cast<std::size_t>(a)];
    // A press that comes while an earlier song is still read or decoded supersedes it.
    const int order = ++requests_;
    loading_ = true;
    showNowPlaying(loadingText);
    www = eng::http(world()).getBytes(audioURL);
    const eng::HttpResult reply = co_await www;
    www = {}; // the request is released whatever follows
    // Only the number tells apart two runs for the same song: when it is started, stopped and
    // started again, isPlaying and clipOrder fit both, but the first holds 1 while requests_ is 2.
    // The older run leaves loading_ and the text alone, as they now belong to the newer one.
    if (order != requests_)
        co_return;
    if (!reply.ok) {
        loading_ = false;
        showNowPlaying("");
        eng::log::warning("PlaylistManager: " + reply.error);
        co_return;
    }
    const std::string name = "Song" + std::to_string(a);
    eng::OggVorbisDecoding decoding(
        name, std::vector<unsigned char>(reply.body.begin(), reply.body.end()));
    // One slice per frame keeps the menu moving; a larger framesPerStep finishes sooner but makes
    // each frame longer.
    while (!decoding.decodeSome(framesPerStep)) {
        co_await eng::nextFrame();
        if (order != requests_)
            co_return;
    }
    loading_ = false;
    std::shared_ptr<eng::AudioClip> clip = decoding.take();
    if (!clip) { // the decoder has said why
        showNowPlaying("");
        co_return;
    }
    // A song stopped by a press while it was on its way stays stopped.
    if (!isPlaying || clipOrder != a)
        co_return;
    audioClip = clip;
    if (static_cast<std::size_t>(a) < titles.size())
        showNowPlaying("\u266A " + titles[static_cast<std::size_t>(a)]);
    if (eng::AudioSource* source = audioSource.get()) {
        // Set here rather than in Play, because the clip exists only once decoding is done.
        source->clip = audioClip;
        source->loop = false;
        source->play();
    }
}
