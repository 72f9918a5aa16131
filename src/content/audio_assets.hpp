#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace eng {
class World;
}

namespace content {

// Where the game's music and sounds are read from, first match wins: the RUVU_AUDIO_DIR
// environment variable; on the web, /audio (preloaded into the virtual file system); the
// folder the build generated them into; "audio" beside the executable.
std::string audioFolder();

// The clip called `name` ("Click1" reads Click1.ogg from audioFolder()), decoded once and
// then shared for the rest of the run: the menu theme, the sound effects, the tracks every
// level plays. A missing or unreadable file logs one warning and gives a silent clip of the
// sound's usual length, so the game runs on.
eng::ClipRef clip(std::string_view name);

// A level's own track, read as clip() reads it but the level's: the cache holds it no longer
// than the scene that plays it, so leaving the level frees its samples (a track of two minutes
// is some 50 MB of floats). Decoded ahead by preloadTracks(), it waits in the cache until this
// or clip() takes it (clip() keeps it for the run); once that scene is gone, the next call
// decodes it again.
eng::ClipRef track(std::string_view name);

// A scene's loading work for the clip called `name`: each call decodes about a second of sound
// (in the browser, what some 10 ms allow), so a long track is spread over the frames of a
// background load, and returns the share done;
// 1 once the clip waits in the cache for clip() (at once when it was there already). A clip not
// in audioFolder() is first fetched from trackSite(), the share creeping up while it comes. A
// file that is missing, fails to come or does not decode gives what clip() gives, with one
// warning.
// With `streamed` (a long clip such as the menu theme), the clip is decoded only to its first
// seconds, as a level's track is, and the world's eng::ClipStreams decodes the rest while it
// plays, holding only the stretch around where it plays; the run keeps it all the same.
std::function<float(eng::World&)> preloadClip(std::string name, bool streamed = false);

// A level's tracks loaded by one step, in turn, each then waiting for track() or clip(). The
// first call asks for every track that has to be fetched, so they come at once while the
// earlier ones decode. A track is decoded only to its first seconds: the level can start on
// it, and the world's eng::ClipStreams decodes the rest behind the level, a slice a frame,
// always ahead of where it plays. When given, `wanted` is asked then, once a load, of each
// name: a track it turns down is neither fetched nor decoded.
std::function<float(eng::World&)>
preloadTracks(std::vector<std::string> names,
              std::function<bool(const std::string&)> wanted = nullptr);

// Short clips the run keeps (the sound effects) decoded whole by one step, as many a call as
// a second of sound (in the browser, some 25 ms) allows.
std::function<float(eng::World&)> preloadClips(std::vector<std::string> names);

// Starts fetching the files of `names` from trackSite() that are neither cached nor on the
// disk, so that the load that needs them later finds them come (the next level's tracks).
// Only the file is kept, never its decoded sound, and only one call's: the files an earlier
// call fetched are let go. Nothing where trackSite() is empty.
void fetchAhead(eng::World& world, const std::vector<std::string>& names);

// Where preloadClip() fetches a clip that is not in audioFolder(): "<site>/<name>.ogg" through
// the world's HTTP client. On the web "tracks" (beside the page), where the level tracks are
// kept out of the first download; elsewhere empty (nothing is fetched). Tests may set it.
std::string trackSite();
void setTrackSite(std::string site);

// The text of the sections file the synthesiser writes beside a track (`track`.sections.json in
// audioFolder()), which wave timelines place enemies on; nothing when it is not there or is no
// file of a sane size, and then `fault` (when given) says which.
std::optional<std::string> trackLayoutText(std::string_view track, std::string* fault = nullptr);

// How long the silent stand-in for `name` lasts, in seconds.
double standInSeconds(std::string_view name);

// Whether clip(`name`) would give a clip without reading its file.
bool clipIsCached(std::string_view name);

// Forgets every cached clip, so the next clip() reads its file again.
void clearClipCache();

} // namespace content
