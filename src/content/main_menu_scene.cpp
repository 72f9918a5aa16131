#include "audio/archive_music.hpp"
#include "audio/audio_button_click.hpp"
#include "audio/playlist_manager.hpp"
#include "audio/set_volumes.hpp"
#include "content/audio_assets.hpp"
#include "content/game_content.hpp"
#include "content/scene_kit.hpp"
#include "flow/game_manager.hpp"
#include "flow/scene_loading.hpp"
#include "flow/singleton.hpp"
#include "interface/translation.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/scenes/scene_manager.hpp"

namespace content {
namespace {

// A volume slider driving the mixer. Its floor is -80 dB: 0 would ask for minus infinity.
eng::Slider& volumeSlider(eng::World& world, const char* name, eng::GameObject* parent, float y,
                          void (SetVolumes::*apply)(float)) {
    auto& slider = kit::slider(world, name, parent, {140, y, 800, 50}, 0.8f);
    slider.minValue = 0.0001f;
    auto& volumes = slider.gameObject().addComponent<SetVolumes>();
    volumes.m_Slider = slider;
    slider.onValueChanged.addListener([ref = eng::Ref<SetVolumes>(volumes), apply](float v) {
        if (SetVolumes* s = ref.get())
            (s->*apply)(v);
    });
    return slider;
}

} // namespace

void buildMainMenu(eng::World& world) {
    // The persistent music object: the first menu visit creates it, later ones destroy their copy.
    eng::GameObject& music = kit::object(world, "ArchiveMusic");
    music.addComponent<Singleton>();
    auto& archive = music.addComponent<ArchiveMusic>();
    archive.menuMusic = content::clip("MenuTheme");
    music.addComponent<eng::AudioSource>().outputGroup = "Music";

    eng::GameObject& canvas = kit::object(world, "Canvas");
    kit::text(world, "Title", &canvas, {90, 1500, 900, 160}, "Ruvuruzav Skies", 96);
    auto& balance = kit::text(world, "RuvuruzavCount", &canvas, {90, 1300, 900, 100}, "0", 64);
    eng::GameObject& options = kit::object(world, "OptionsPanel", &canvas);
    kit::translated(world, "MusicLabel", &options, {140, 840, 800, 60}, "Music", "Musique", 40);
    auto& musicSlider =
        volumeSlider(world, "MusicSlider", &options, 780, &SetVolumes::SetMusicLevel);
    kit::translated(world, "SoundLabel", &options, {140, 660, 800, 60}, "Sound", "Sons", 40);
    auto& soundSlider =
        volumeSlider(world, "SoundSlider", &options, 600, &SetVolumes::SetSoundLevel);

    // The languages: the choice is stored and the menu is built again in it.
    auto& english = kit::button(world, "EnglishButton", &options, {140, 450, 380, 100}, "English");
    auto& french = kit::button(world, "FrenchButton", &options, {560, 450, 380, 100}, "Français");
    auto& languages = options.addComponent<Translation>();
    english.onClick.addListener([ref = eng::Ref<Translation>(languages)] {
        if (Translation* t = ref.get())
            t->LanguageToEnglish();
    });
    french.onClick.addListener([ref = eng::Ref<Translation>(languages)] {
        if (Translation* t = ref.get())
            t->LanguageToFrench();
    });

    // Until the level selection comes, one button flies the first level.
    auto& play =
        kit::translatedButton(world, "PlayButton", &canvas, {290, 1040, 500, 160}, "PLAY", "JOUER");
    auto& loader = play.gameObject().addComponent<LevelLoad>();
    play.onClick.addListener([ref = eng::Ref<LevelLoad>(loader)] {
        if (LevelLoad* l = ref.get())
            l->LoadLevel(eng::scenes(l->world()).buildIndexOf("Level01"));
    });

    eng::GameObject& jukebox = kit::object(world, "Jukebox", &canvas);
    auto& playlist = jukebox.addComponent<PlaylistManager>();
    for (int i = 0; i < 10; ++i) {
        const float x = 40.0f + static_cast<float>(i % 5) * 205.0f;
        const float y = 300.0f - static_cast<float>(i / 5) * 130.0f;
        playlist.buttons.emplace_back(kit::button(world, "Song" + std::to_string(i), &jukebox,
                                                  {x, y, 180, 110}, std::to_string(i + 1)));
    }

    // The menu clicks: 0 a section switched, 1 an upgrade bought, 2 going back, 3 a level
    // launched (its scene switches 0.746 s later, once the sound has played).
    eng::GameObject& transport = kit::object(world, "_TransportManager");
    transport.addComponent<eng::AudioSource>().outputGroup = "Effects";
    transport.addComponent<AudioButtonClick>().buttonPressed = {
        content::clip("Click1"), content::clip("Click2"), content::clip("Click4"),
        content::clip("Click3")};

    eng::GameObject& manager = kit::object(world, "_GameManager");
    auto& gm = manager.addComponent<GameManager>();
    gm.ruvuruzavCount = balance;
    gm.m_MusicSlider = musicSlider;
    gm.m_SoundSlider = soundSlider;
}

} // namespace content
