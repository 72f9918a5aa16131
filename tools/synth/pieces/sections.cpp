/*
 * Formats a track's tempo and section list as JSON text, turning bar numbers into seconds on the
 * way.
 */
#include "pieces/sections.hpp"

#include <cstdio>

namespace synth {

std::string sectionsJson(const char* track, const Tempo& tempo,
                         std::span<const TrackSection> sections, double lengthSeconds) {
    // The track name is joined as a string, so the fixed line buffer below cannot cut it short. It
    // goes in unescaped and must hold no quotes or backslashes.
    std::string out = std::string("{\n  \"track\": \"") + track + "\",\n";
    char line[256];
    std::snprintf(line, sizeof line,
                  "  \"bpm\": %.0f,\n  \"beatsPerBar\": %.0f,\n  \"barSeconds\": %.4f,\n"
                  "  \"length\": %.2f,\n  \"sections\": [\n",
                  tempo.bpm, tempo.beatsPerBar, tempo.seconds(tempo.beatsPerBar), lengthSeconds);
    out += line;
    const std::size_t count = sections.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TrackSection& s = sections[i];
        const double start = tempo.seconds(tempo.bar(s.firstBar));
        // The end comes from the section's own bar count, so sections must follow on without gaps.
        // At 2.5 s a bar, firstBar 8 with 8 bars gives 20.00 to 40.00.
        const double end =
            i + 1 < count ? tempo.seconds(tempo.bar(s.firstBar + s.bars)) : lengthSeconds;
        std::snprintf(line, sizeof line,
                      "    {\"name\": \"%s\", \"start\": %.2f, \"end\": %.2f, \"firstBar\": %d, "
                      "\"bars\": %d}%s\n",
                      s.name, start, end, s.firstBar, s.bars, i + 1 < count ? "," : "");
        out += line;
    }
    out += "  ]\n}\n";
    return out;
}

} // namespace synth
