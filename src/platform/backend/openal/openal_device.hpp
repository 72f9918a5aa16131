#pragma once
#include <memory>

#include "platform/audio/audio_output.hpp"

namespace eng {

struct OpenAlSettings {
    int preferredRate = 48000; // the device may choose another; the mix follows it
    int bufferFrames = 1024;   // stereo frames per queued buffer
    int bufferCount = 4;       // about 85 ms ahead at 48 kHz: enough for a 30 fps frame
};

// The default OpenAL device with one streaming source, topped up from the main loop. Works
// with OpenAL Soft and with Emscripten's OpenAL. When no device can be opened it logs one
// warning and returns null: the game then runs silent.
std::unique_ptr<AudioDevice> openOpenAlDevice(const OpenAlSettings& settings = {});

} // namespace eng
