/*
 * Opens an audio device on a driver that needs no hardware and checks how much sound it asks of a
 * producer: the full queue on the first refill, whole buffers on the next, and no warning up to
 * its closing.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend/openal/openal_device.hpp"
#include "platform/core/log.hpp"

namespace {

class CountingProducer : public eng::AudioDevice::Producer {
public:
    // Two samples, left and right, make one frame, so a span of 1024 samples counts as 512.
    void produce(std::span<std::int16_t> stereo) override {
        frames += stereo.size() / 2;
        for (std::int16_t& s : stereo)
            s = 0;
    }
    std::size_t frames = 0;
};

// OpenAL Soft's "null" driver plays to nowhere at the real rate: a device without hardware.
TEST(OpenAlDevice, OpensFillsItsQueueAndCloses) {
    // Must come before the device is opened, or the driver choice would be missed.
    setenv("ALSOFT_DRIVERS", "null", 1);
    eng::log::Capture log;
    eng::OpenAlSettings settings;
    settings.bufferFrames = 512;
    settings.bufferCount = 3;
    auto device = eng::openOpenAlDevice(settings);
    if (!device)
        GTEST_SKIP() << "this OpenAL has no null driver";
    EXPECT_GT(device->sampleRate(), 0);
    CountingProducer producer;
    device->refill(producer);
    EXPECT_EQ(producer.frames, 3u * 512u) << "the whole queue is filled at once";
    device->refill(producer);
    EXPECT_EQ(producer.frames % 512u, 0u) << "only whole buffers that were played";
    device.reset();
    EXPECT_TRUE(log.warnings().empty());
}

} // namespace
