#pragma once
#include <span>
#include <string>

#include "dsp/sequencer.hpp"

namespace synth {

// A named stretch of a track, in whole bars from its start.
struct TrackSection {
    const char* name;
    int firstBar;
    int bars;
};

// The text of <track>.sections.json, which the wave timelines place enemies on: the tempo, the
// track's length in seconds and each section's start and end. Each section ends where the next
// begins; the last one ends at `lengthSeconds`.
std::string sectionsJson(const char* track, const Tempo& tempo,
                         std::span<const TrackSection> sections, double lengthSeconds);

} // namespace synth
