#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace synth {

using Tags = std::vector<std::pair<std::string, std::string>>;

// Ogg Vorbis (VBR at `quality`, -0.1..1) of planar float channels. `serial` names the logical
// stream; a fixed one keeps the bytes the same from run to run.
std::vector<unsigned char> encodeOggVorbis(const std::vector<std::vector<float>>& channels,
                                           int sampleRate, float quality, std::uint32_t serial,
                                           const Tags& tags = {});

// Largest absolute sample of an Ogg Vorbis stream once decoded; lossy coding can overshoot
// the peaks it was given. Negative if the bytes do not decode.
float decodedPeak(const std::vector<unsigned char>& ogg);

// Encodes, and while the decoded peak would reach `maxPeak`, turns the channels down and
// encodes again: what the game decodes never clips.
std::vector<unsigned char> encodeWithHeadroom(std::vector<std::vector<float>> channels,
                                              int sampleRate, float quality, std::uint32_t serial,
                                              const Tags& tags, float maxPeak = 0.97f);

} // namespace synth
