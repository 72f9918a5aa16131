#pragma once
#include <span>

#include "platform/audio/audio_clip.hpp"

namespace eng {
class AudioSource;
class World;
} // namespace eng

// Draws one clip of `choices` with the engine's generator, keeps it in `chosen` and starts it
// on `source` from the beginning, cutting off what the source played. An empty slot leaves
// the source silent for this sound; an empty list draws nothing.
void playRandomClip(eng::World& world, eng::AudioSource* source,
                    std::span<const eng::ClipRef> choices, eng::ClipRef& chosen);
