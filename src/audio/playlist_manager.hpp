#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"
#include "platform/net/http_client.hpp"

namespace eng {
class AudioSource;
class Button;
class Text;
} // namespace eng
class ArchiveMusic;

// The menu's jukebox: ten songs, song 0 always there, the others unlocked by progress. A song
// is read from its location (ArchiveMusic::songs) only when its button is pressed, and plays
// once on the persistent music object.
class PlaylistManager : public eng::Component {
public:
    std::vector<bool> playlist = std::vector<bool>(10, false);
    std::vector<eng::Ref<eng::Button>> buttons;
    // A padlock on each button, shown while its song is locked (indexed like `buttons`).
    std::vector<eng::Ref<eng::GameObject>> lockMarks;
    std::string spritePlay = "play";
    std::string spriteLock = "lock";
    std::string spriteStop = "stop";
    bool isPlaying = false;
    eng::Ref<eng::AudioSource> audioSource;
    eng::ClipRef audioClip;
    eng::Ref<ArchiveMusic> archiveMusic;
    int clipOrder = 0;
    std::string audioURL;
    eng::HttpCall www;

    // The store key whose value 1 unlocks each song, indexed like `playlist`; song 0 needs
    // none. Set by the menu from the song table.
    std::vector<std::string> unlockKeys;
    // How each picture looks on a button: its tint and the mark before the song's number.
    eng::Color colorPlay{0.12f, 0.42f, 0.5f, 0.95f};
    eng::Color colorLock{0.16f, 0.16f, 0.2f, 0.7f};
    eng::Color colorStop{0.85f, 0.5f, 0.12f, 1.0f};
    // Shows the song on its way or playing, by the titles (indexed like `playlist`).
    eng::Ref<eng::Text> nowPlaying;
    std::vector<std::string> titles;
    std::string loadingText = "...";
    // Sample frames decoded per frame once a song's file is in, so no frame decodes it whole.
    long long framesPerStep = 4 * 44100;

    void start() override;

    void InitializePlayList();
    void BuildPlayList();
    void Play(int playButton);
    eng::Routine GetAudioType(int a);

    // Whether a song's file is being read or decoded now.
    bool loading() const { return loading_; }

private:
    void findMusic();
    void showImage(std::size_t button, const std::string& sprite);
    void showNowPlaying(const std::string& text);
    bool loading_ = false;
    int requests_ = 0; // counts song requests, so a later press supersedes an earlier one
};
