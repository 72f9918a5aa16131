#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "audio_test_support.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/audio_source.hpp"
#include "support/scene_fixture.hpp"

namespace {

// A device that takes one frame's worth of sound per refill, in two parts, and keeps it.
class RecordingDevice : public eng::AudioDevice {
public:
    explicit RecordingDevice(int rate)
        : rate_(rate) {}
    int sampleRate() const override { return rate_; }
    void refill(Producer& producer) override {
        const std::size_t frames = static_cast<std::size_t>(rate_ / 60);
        for (std::size_t part : {frames / 4, frames - frames / 4}) {
            std::vector<std::int16_t> pcm(part * 2, 12345);
            producer.produce(pcm);
            for (std::size_t i = 0; i < pcm.size(); i += 2)
                left.push_back(pcm[i]);
        }
    }
    std::vector<std::int16_t> left;

private:
    int rate_;
};

// Starts its object's source in the update of a frame, as game behaviours do.
class StartInUpdate : public eng::Component {
public:
    bool armed = false;
    void update() override {
        if (armed)
            getComponent<eng::AudioSource>()->play();
        armed = false;
    }
};

class AudioOutputTest : public SceneFixture {
protected:
    RecordingDevice& attach(int rate) {
        auto device = std::make_unique<RecordingDevice>(rate);
        RecordingDevice& ref = *device;
        world.system<eng::AudioOutput>().attach(world, std::move(device));
        return ref;
    }
    eng::AudioSource& source = makeObject("Music").addComponent<eng::AudioSource>();
};

TEST_F(AudioOutputTest, TheDeviceRateBecomesTheOutputRate) {
    auto& clock = world.system<eng::AudioClock>();
    world.system<eng::AudioOutput>().attach(world, nullptr);
    EXPECT_EQ(clock.outputSampleRate(), 48000);
    attach(44100);
    EXPECT_EQ(clock.outputSampleRate(), 44100);
    EXPECT_EQ(world.system<eng::AudioOutput>().renderer().outputRate(), 44100);
}

TEST_F(AudioOutputTest, TheDeviceHearsWhatTheClockPlaysFrameAfterFrame) {
    RecordingDevice& device = attach(48000);
    // Sample i of the clip comes out as the 16-bit value i.
    source.clip = audio_test::ramp("Ramp", 30000, 48000, 32767.0f);
    stepFrames(3); // silence before the music starts
    ASSERT_EQ(device.left.size(), 3u * 800u);
    EXPECT_EQ(std::count(device.left.begin(), device.left.end(), 0), 2400);

    source.gameObject().addComponent<StartInUpdate>().armed = true;
    world.setTimeScale(0); // a paused game's music goes on
    stepFrames(20);
    const std::vector<std::int16_t> heard(device.left.begin() + 2400, device.left.end());
    ASSERT_EQ(heard.size(), 20u * 800u);
    // Mixed at the end of each frame from the clock's position: the first frame's sound
    // starts at sample 0 and every later one goes on where the clock stands.
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], static_cast<std::int16_t>(i)) << i;
    EXPECT_EQ(source.timeSamples(), 19 * 800) << "the mix runs one frame ahead of the clock";
}

} // namespace
