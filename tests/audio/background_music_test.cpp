/*
 * Checks how a level's music is swapped and faded, and how the volume sliders reach the mixer and
 * the store. ChangeBGM puts a new clip on the controller's source and raises the volume from
 * silence, while the fade callers use the shared isFading flag to keep a fade-in waiting behind a
 * fade-out. Time moves only through frames(), where 60 frames are one second. The last test needs
 * none of the music objects and works on the loaded main menu instead.
 */
#include <cmath>

#include "audio/audio_controller.hpp"
#include "audio/audio_fade.hpp"
#include "audio/set_volumes.hpp"
#include "flow_fixture.hpp"
#include "outcome/level_end.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

namespace {

// A level's music: the controller with its source, the fade host and the level end.
class BackgroundMusic : public FlowFixture {
protected:
    BackgroundMusic() {
        {
            eng::World::BuildScope scope(world);
            eng::GameObject& manager = world.createObject("AudioManager");
            source = &manager.addComponent<eng::AudioSource>();
            source->clip = eng::AudioClip::silent("Level01", 120);
            controller = &manager.addComponent<audioController>();
            controller->bossMusic = eng::AudioClip::silent("Boss", 60);
            manager.addComponent<audioFade>();
            end = &world.createObject("Level End").addComponent<levelEnd>();
            end->newTrack = eng::AudioClip::silent("Victory", 20);
        }
        frames(1);
        source->play();
        // Half a second of play moves the source off sample 0, so a position of 0 after ChangeBGM
        // proves a restart.
        frames(30);
    }

    eng::AudioSource* source = nullptr;
    audioController* controller = nullptr;
    levelEnd* end = nullptr;
};

TEST_F(BackgroundMusic, BossMusicStartsFromSilenceLoopsAndIsNotRestarted) {
    controller->ChangeBGM(controller->bossMusic);
    EXPECT_EQ(source->clip->name, "Boss");
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 0);
    EXPECT_LT(source->volume, 0.05f);

    frames(12); // 0.2 s of the 0.5 s rise
    // The rise is linear: 0.2 s of 0.5 s gives 0.4.
    EXPECT_NEAR(source->volume, 0.4f, 0.05f);
    const long long position = source->timeSamples();
    // This is a new clip object with the same name, so it is the name that decides whether the
    // music is left alone.
    controller->ChangeBGM(eng::AudioClip::silent("Boss", 60)); // same name: left alone
    EXPECT_EQ(source->timeSamples(), position);
    frames(30);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

TEST_F(BackgroundMusic, VictoryTrackStopsLoopingOthersKeepTheSetting) {
    for (const bool loop : {false, true}) {
        source->loop = loop;
        controller->ChangeBGM(eng::AudioClip::silent(loop ? "Death" : "Other", 3));
        EXPECT_EQ(source->loop, loop);
    }
    // The last pass left loop at true, so the false seen here is set by ChangeBGM for the level
    // end's track.
    controller->ChangeBGM(end->newTrack);
    EXPECT_FALSE(source->loop);
    // A null clip is ignored and the current track stays.
    controller->ChangeBGM(nullptr);
    EXPECT_EQ(source->clip->name, "Victory");
}

TEST_F(BackgroundMusic, FadeHoldsAtTimeScaleZero) {
    controller->ChangeBGM(controller->bossMusic);
    frames(6);
    const float held = source->volume;
    // The fade runs on game time and so stops here, a fifth of the way up, while the source keeps
    // playing.
    world.setTimeScale(0);
    frames(60);
    EXPECT_FLOAT_EQ(source->volume, held);
    EXPECT_GT(source->timeSamples(), 44100) << "the music itself goes on";
}

TEST_F(BackgroundMusic, FadeInWaitsForAFadeOutThenRestartsFromSilence) {
    source->volume = 0.8f;
    audioFade::FadeOutCaller(source, 1.0f);
    frames(6); // 0.1 s into the fade-out
    EXPECT_TRUE(runState(world).isFading);
    audioFade::FadeInCaller(source, 0.5f, 1.0f);
    EXPECT_LT(source->volume, 0.8f) << "the fade-in has not touched the source yet";

    frames(60); // the fade-out ends at 1 s; the fade-in tests every 0.5 s
    EXPECT_FALSE(runState(world).isFading);
    // Asked for at 0.1 s and testing every 0.5 s, the fade-in still finds the fade-out running at
    // 0.6 s and can start from about 1.1 s. These frames reach 1.7 s, so a restarted source has
    // played for less than a second.
    frames(36);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->timeSamples(), 44100) << "restarted from the beginning";
    frames(40);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

TEST_F(FlowFixture, VolumeSlidersSetDecibelsAndAreStoredWhenClosed) {
    load("MainMenu");
    frames(1);
    world.find("Canvas/SectionBar/OptionsSection")->getComponent<eng::Button>()->click();
    auto& mixer = world.system<eng::AudioMixer>();
    auto* music = world.find("Canvas/OptionsPanel/MusicSlider")->getComponent<eng::Slider>();
    auto* sound = world.find("Canvas/OptionsPanel/SoundSlider")->getComponent<eng::Slider>();
    // Decibels are 20 * log10(value), so 0.1 gives -20 and 0.01 gives -40.
    const std::pair<float, float> cases[] = {{1.0f, 0.0f}, {0.1f, -20.0f}, {0.01f, -40.0f}};
    for (auto [value, decibels] : cases) {
        music->setValue(value);
        sound->setValue(value);
        // 1 is none of the expected values, so a getFloat that left it untouched would be noticed.
        float got = 1;
        ASSERT_TRUE(mixer.getFloat("VolumeParameter", got));
        EXPECT_NEAR(got, decibels, 1e-4) << value;
        ASSERT_TRUE(mixer.getFloat("SoundVolume", got));
        EXPECT_NEAR(got, decibels, 1e-4) << value;
    }
    EXPECT_NEAR(mixer.groupGain("Music"), 0.01f, 1e-6);

    music->setValue(0.3f);
    sound->setValue(0.6f);
    // Leaving the section closes the panel and stores both values. The panel is gone afterwards,
    // so music and sound must not be used past this click.
    world.find("Canvas/SectionBar/PlaySection")->getComponent<eng::Button>()->click();
    EXPECT_EQ(world.find("Canvas/OptionsPanel"), nullptr) << "closed";
    EXPECT_FLOAT_EQ(store().getFloat(keys::optionVolume), 0.3f);
    EXPECT_FLOAT_EQ(store().getFloat(keys::soundVolume), 0.6f);
}

} // namespace
