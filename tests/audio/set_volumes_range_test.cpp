// A volume slider's value reaches the mixer only within the slider's range; a value that is not
// a number changes nothing (it would otherwise play at full volume) and is not stored.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/set_volumes.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"
#include "support/scene_fixture.hpp"

namespace {

class VolumeRange : public SceneFixture {};

TEST_F(VolumeRange, TheMixerGetsTheSlidersRangeAndNeverNaN) {
    auto& slider = makeObject("MusicSlider").addComponent<eng::Slider>();
    slider.minValue = 0.001f;
    slider.maxValue = 1.0f;
    auto& volumes = slider.gameObject().addComponent<SetVolumes>();
    volumes.m_Slider = slider;
    auto& mixer = world.system<eng::AudioMixer>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        float decibels;
    };
    const Case cases[] = {{0.1f, -20.0f}, {7.0f, 0.0f}, {-3.0f, -60.0f}, {nan, -60.0f}};
    for (const Case& c : cases) {
        volumes.SetMusicLevel(c.value);
        float db = 1.0f;
        ASSERT_TRUE(mixer.getFloat(eng::AudioMixer::musicParameter, db));
        EXPECT_NEAR(db, c.decibels, 1e-3f) << c.value;
    }
    EXPECT_LT(mixer.groupGain(eng::AudioMixer::musicGroup), 0.01f);

    world.store().setFloat(keys::optionVolume, 0.5f);
    slider.setValueWithoutNotify(nan);
    volumes.onDisable();
    EXPECT_EQ(world.store().getFloat(keys::optionVolume), 0.5f) << "NaN is not stored";
}

} // namespace
