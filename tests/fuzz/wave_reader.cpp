// Fuzz target: a wave file read by the spawner's reader, and the same text compiled as a
// timeline on a made-up track.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/timeline/timeline.hpp"
#include "enemies/wave_file.hpp"
#include "platform/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::log::Capture quiet;
    // A view of the input bytes, not a copy; it has no terminating zero, so the readers must go by
    // its length.
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    WaveFileCheck check;
    // Accepts a whole family of names, so inputs can pass this check and reach the code behind it.
    check.templateExists = [](std::string_view name) { return name.starts_with("Dida"); };
    check.spawnPointCount = 5;
    (void)readWaveFile(text, "fuzz.json", check);
    (void)readWaveFile(text, "fuzz.json");

    using namespace content::timeline;
    TrackLayout track;
    track.track = "Fuzz";
    // 120 beats a minute with 2-second bars makes four beats a bar. The sections agree: 16 s is 8
    // bars, and the remaining 48 s is 24 bars.
    track.bpm = 120;
    track.barSeconds = 2;
    track.length = 64;
    track.sections = {{"intro", 0, 16, 0, 8}, {"drop", 16, 64, 8, 24}};
    Context context;
    context.levelTrack = &track;
    context.bossTrack = &track;
    context.enemyExists = check.templateExists;
    context.spawnPointCount = 5;
    context.formationsText = R"({"formations": {"pair": [{"point": 0, "beat": 0},
                                                         {"point": 1, "beat": 1}]}})";
    (void)compile(text, "fuzz timeline", context);
    return 0;
}
