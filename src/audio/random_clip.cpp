/*
 * Picks one clip at random from a list, hands it to the caller and plays it if there is a source.
 */
#include "audio/random_clip.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/world.hpp"

void playRandomClip(eng::World& world, eng::AudioSource* source,
                    std::span<const eng::ClipRef> choices, eng::ClipRef& chosen) {
    // An empty range would give index 0 of nothing.
    if (choices.empty())
        return;
    const int i = world.random().range(0, static_cast<int>(choices.size()));
    // Stored before the source is checked, so the caller gets its clip even with no source.
    chosen = choices[static_cast<std::size_t>(i)];
    if (source == nullptr)
        return;
    source->clip = chosen;
    source->play();
}
