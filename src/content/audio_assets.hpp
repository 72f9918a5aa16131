#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.hpp"

namespace content {

// Where the game's music and sounds are read from, first match wins: the RUVU_AUDIO_DIR
// environment variable; on the web, /audio (preloaded into the virtual file system); the
// folder the build generated them into; "audio" beside the executable.
std::string audioFolder();

// The clip called `name` ("Level01" reads Level01.ogg from audioFolder()), decoded once and
// then shared. A missing or unreadable file logs one warning and gives a silent clip of the
// sound's usual length, so the game runs on.
eng::ClipRef clip(std::string_view name);

// The text of the sections file the synthesiser writes beside a track (`track`.sections.json in
// audioFolder()), which wave timelines place enemies on; nothing when it is not there.
std::optional<std::string> trackLayoutText(std::string_view track);

// How long the silent stand-in for `name` lasts, in seconds.
double standInSeconds(std::string_view name);

// Forgets every cached clip, so the next clip() reads its file again.
void clearClipCache();

} // namespace content
