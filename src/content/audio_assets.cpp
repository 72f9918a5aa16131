#include "content/audio_assets.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/clip_streams.hpp"
#include "platform/audio/ogg_decoder.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/file_read.hpp"
#include "platform/net/http_client.hpp"

namespace content {
namespace {

namespace fs = std::filesystem;

// A clip of the cache: a shared one is kept for the run; a level's track only while a scene
// holds it, or, decoded ahead by a load, until the level's builder takes it.
struct Cached {
    eng::ClipRef kept;
    bool waiting = false; // `kept` is a track for track() to take
    std::weak_ptr<const eng::AudioClip> played;
    eng::HttpCall ahead; // the file, asked for before a load needs it (fetchAhead)

    eng::ClipRef get() const { return kept ? kept : played.lock(); }
};

std::map<std::string, Cached, std::less<>>& cache() {
    static std::map<std::string, Cached, std::less<>> clips;
    return clips;
}

Cached& entry(std::string_view name) {
    auto& clips = cache();
    auto it = clips.find(name);
    if (it == clips.end())
        it = clips.emplace(std::string(name), Cached{}).first;
    return it->second;
}

eng::ClipRef cached(std::string_view name) {
    const auto& clips = cache();
    const auto it = clips.find(name);
    return it != clips.end() ? it->second.get() : nullptr;
}

// Who holds a clip once it is decoded: the cache for the run, or the level that plays it.
enum class Owner { Run, Level };

// Puts a decoded (or stand-in) clip in the cache. A track waits there for track(); a clip the
// run keeps stays kept.
void store(std::string_view name, eng::ClipRef c, Owner owner) {
    Cached& e = entry(name);
    if (owner == Owner::Run) {
        e.kept = std::move(c);
        e.waiting = false;
    } else if (!e.kept || e.waiting) {
        e.played = c;
        e.kept = std::move(c);
        e.waiting = true;
    }
}

// The fetch fetchAhead() started for `name`, handed to the load that needs it (once).
eng::HttpCall fetchedAhead(std::string_view name) {
    auto& clips = cache();
    const auto it = clips.find(name);
    return it != clips.end() ? std::exchange(it->second.ahead, {}) : eng::HttpCall{};
}

// Decodes through the platform decoder; its warnings are held back so that a failure gives one
// warning, ours, which also says what plays instead.
std::shared_ptr<eng::AudioClip> decode(std::string name, const std::vector<unsigned char>& bytes,
                                       std::string& why) {
    std::shared_ptr<eng::AudioClip> c;
    std::vector<eng::log::Line> held;
    {
        eng::log::Capture quiet;
        c = eng::decodeOggVorbis(std::move(name), bytes.data(), bytes.size());
        held = quiet.lines();
    }
    const bool usable = c && c->samples > 0 && !c->pcm.empty();
    for (const eng::log::Line& line : held) {
        if (usable)
            eng::log::write(line.level, line.text);
        else if (line.level == eng::log::Level::Warning)
            why = line.text;
    }
    return usable ? c : nullptr;
}

// No track comes near these; a bigger file is no clip or sections file of ours.
constexpr std::size_t kLargestClip = 64u << 20;
constexpr std::size_t kLargestSections = 1u << 20;

std::vector<unsigned char> readFile(const std::filesystem::path& path,
                                    eng::data::FileFault* fault = nullptr);
std::filesystem::path clipPath(std::string_view name);

eng::ClipRef load(std::string_view name) {
    const fs::path path = clipPath(name);
    eng::data::FileFault fault = eng::data::FileFault::None;
    const std::vector<unsigned char> bytes = readFile(path, &fault);
    std::string why;
    if (!bytes.empty())
        if (auto c = decode(std::string(name), bytes, why))
            return c;
    std::string problem = " does not decode";
    if (bytes.empty() && fault == eng::data::FileFault::None)
        problem = " is empty";
    else if (bytes.empty())
        problem.replace(1, std::string::npos, eng::data::faultText(fault, kLargestClip, "clip"));
    if (!why.empty())
        problem += " (" + why + ")";
    eng::log::warning("audio: " + path.string() + problem + "; playing silence instead");
    return eng::AudioClip::silent(std::string(name), standInSeconds(name));
}

std::vector<unsigned char> readFile(const fs::path& path, eng::data::FileFault* fault) {
    const eng::data::FileBytes read = eng::data::readFile(path.string(), kLargestClip);
    if (fault != nullptr)
        *fault = read.fault;
    return std::vector<unsigned char>(read.bytes.begin(), read.bytes.end());
}

fs::path clipPath(std::string_view name) {
    return fs::path(audioFolder()) / (std::string(name) + ".ogg");
}

std::string& siteSetting();

// Where a clip not on the disk is fetched from.
std::string siteLocation(std::string_view name) {
    return siteSetting() + "/" + std::string(name) + ".ogg";
}

std::string& siteSetting() {
#ifdef __EMSCRIPTEN__
    static std::string site = "tracks";
#else
    static std::string site;
#endif
    return site;
}

// How much one call of a loading step may decode. In the browser, some milliseconds of
// work; elsewhere a count of sample frames, so a headless run counts the same frames on any
// machine.
struct Budget {
#ifdef __EMSCRIPTEN__
    std::chrono::steady_clock::time_point until;
    explicit Budget(int milliseconds)
        : until(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds)) {}
    bool spent() const {
        return std::chrono::steady_clock::now() >= until;
    }
    // Decodes quarter seconds of sound until the time is gone or `most` frames are there.
    void decode(eng::OggVorbisDecoding& d, long long most) {
        while (d.decodedFrames() < most &&
               !d.decodeSome(std::min(kQuarter, most - d.decodedFrames())) && !spent()) {
        }
    }
#else
    long long frames;
    explicit Budget(long long sampleFrames)
        : frames(sampleFrames) {}
    bool spent() const {
        return frames <= 0;
    }
    void decode(eng::OggVorbisDecoding& d, long long most) {
        const long long before = d.decodedFrames();
        d.decodeSome(std::max(0LL, std::min(frames, most - before)));
        frames -= std::max(1LL, d.decodedFrames() - before);
    }
#endif
    static constexpr long long kQuarter = 44100 / 4;
};

// One clip decoded a piece per call, fetched first when it is not on the disk; its decoder's
// lines are held back until the end, as decode() does, so a failure is told once. A level's
// clip is decoded only to its first seconds: the world's ClipStreams finishes it behind the
// level. A scene keeps its steps for every load of it: each end leaves the state as new for
// the next load.
struct ClipPreload {
    std::string name;
    Owner owner = Owner::Run;
    bool playsEarly = false; // played from its first seconds on, as a level's clips are
    std::unique_ptr<eng::OggVorbisDecoding> decoding;
    std::vector<eng::log::Line> held;
    eng::HttpCall fetch;
    std::string location; // where the clip was fetched from; empty when read from the disk
    long long waited = 0; // calls spent waiting for the fetch

    bool skipped = false; // not wanted by this load (see preloadTracks)

    // Whether a call would do no work: the clip is not wanted, or already there.
    bool idle() const { return skipped || (!decoding && !fetch.valid() && cached(name)); }

    // Asks for the clip now when it has to be fetched, so that its step finds it on its way.
    void ask(eng::World& world) {
        if (skipped || decoding || fetch.valid() || !location.empty() || siteSetting().empty() ||
            cached(name))
            return;
        std::error_code ec;
        const fs::path path = clipPath(name);
        if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec)
            return;
        location = siteLocation(name);
        fetch = fetchedAhead(name);
        if (!fetch.valid())
            fetch = eng::http(world).getBytes(location, kFetchTimeoutSeconds);
    }

    float step(eng::World& world, Budget& budget) {
        if (skipped)
            return 1.0f;
        // Still there (a scene about to go may hold it): held again for the scene to come.
        if (eng::ClipRef c = cached(name))
            return done(std::move(c));
        if (!decoding) {
            std::vector<unsigned char> bytes;
            if (fetch.valid()) {
                if (!fetch.done())
                    return fetchShare(++waited);
                const eng::HttpResult reply = fetch.result();
                fetch = {};
                if (!reply.ok)
                    return silence(location + " could not be fetched (" + reply.error + ")");
                bytes.assign(reply.body.begin(), reply.body.end());
            } else {
                bytes = readFile(clipPath(name));
                if (bytes.empty() && !siteSetting().empty()) {
                    location = siteLocation(name);
                    fetch = eng::http(world).getBytes(location, kFetchTimeoutSeconds);
                    return fetchShare(0);
                }
                if (bytes.empty())
                    return done(load(name)); // the stand-in, with its warning
            }
            eng::log::Capture quiet;
            decoding = std::make_unique<eng::OggVorbisDecoding>(name, std::move(bytes),
                                                                streams() ? kHeadSeconds : 0.0);
            held = quiet.lines();
        }
        // A level's clip plays once its first seconds are there.
        const long long head = streams() && decoding->sampleRate() > 0
                                   ? static_cast<long long>(kHeadSeconds * decoding->sampleRate())
                                   : LLONG_MAX;
        {
            eng::log::Capture quiet;
            budget.decode(*decoding, head);
            held.insert(held.end(), quiet.lines().begin(), quiet.lines().end());
        }
        if (!decoding->finished() && decoding->decodedFrames() >= head)
            if (std::shared_ptr<eng::AudioClip> streamed = decoding->stream()) {
                for (const eng::log::Line& line : held)
                    eng::log::write(line.level, line.text);
                auto& streams = world.system<eng::ClipStreams>();
#ifdef __EMSCRIPTEN__
                // Behind a level that plays: a few milliseconds a frame keep well ahead of
                // the music and leave the frame its time.
                streams.setSlice({0, 0.003});
#endif
                streams.add(std::move(decoding));
                return done(std::move(streamed));
            }
        // A fetched clip has used the bar's first half coming.
        const float base = location.empty() ? 0.0f : kFetchShare;
        // Below 1 until the clip is in the cache: 1 would end the step.
        if (!decoding->finished())
            return std::min(base + (1.0f - base) * decoding->progress(), 0.99f);
        std::shared_ptr<eng::AudioClip> whole = decoding->take();
        if (!whole || whole->samples <= 0 || whole->pcm.empty()) {
            if (!location.empty()) {
                std::string why;
                for (const eng::log::Line& line : held)
                    if (line.level == eng::log::Level::Warning)
                        why = " (" + line.text + ")";
                return silence(location + " does not decode" + why);
            }
            return done(load(name)); // decodes again, to give the one warning and the stand-in
        }
        for (const eng::log::Line& line : held)
            eng::log::write(line.level, line.text);
        return done(std::move(whole));
    }

    bool streams() const {
        return playsEarly || owner == Owner::Level;
    }

    float done(eng::ClipRef c) {
        store(name, std::move(c), owner);
        decoding.reset();
        held.clear();
        fetch = {};
        location.clear();
        waited = 0;
        return 1.0f;
    }

    // The share shown while the fetch is under way: it moves every call and stays below half,
    // since the transport does not say how much has come.
    static float fetchShare(long long calls) {
        const auto n = static_cast<float>(calls);
        return kFetchShare * n / (n + 60.0f);
    }

    float silence(const std::string& problem) {
        eng::log::warning("audio: " + problem + "; playing silence instead");
        return done(eng::AudioClip::silent(name, standInSeconds(name)));
    }

    // The sound a level's clip has before the level starts; ClipStreams does the rest.
    static constexpr double kHeadSeconds = 4.0;
    static constexpr float kFetchShare = 0.5f;
    // A track is a few megabytes; a phone on a slow line needs more than a record's timeout.
    static constexpr double kFetchTimeoutSeconds = 60.0;
};

#ifdef __EMSCRIPTEN__
// In the browser, some milliseconds a call, so a fast machine gets to the menu sooner and a
// slow phone still keeps its frames short. A level's tracks are loaded behind the menu's
// launch sound and the Loader's screen; only their first seconds are needed, so the same
// short calls do, and the menu's last frames stay smooth.
Budget menuBudget() {
    return Budget(10);
}
Budget loadBudget() {
    return Budget(10);
}
#else
// About a second of a 44.1 kHz track a call: a few milliseconds of work here.
Budget menuBudget() {
    return Budget(44100);
}
Budget loadBudget() {
    return Budget(44100);
}
#endif

// Clips loaded in turn by one step, as many a call as its budget allows; a clip with nothing
// to do (not wanted, or there already) costs the call nothing.
struct ClipsInTurn {
    std::vector<std::shared_ptr<ClipPreload>> clips;
    std::function<bool(const std::string&)> wanted;
    std::size_t next = 0;
    bool asked = false;

    float step(eng::World& world) {
        if (!asked) {
            // Every clip that has to be fetched is asked for at once, so they come together
            // while the first decode.
            for (const std::shared_ptr<ClipPreload>& clip : clips) {
                clip->skipped = wanted && !wanted(clip->name);
                clip->ask(world);
            }
            asked = true;
        }
        Budget budget = loadBudget();
        while (next < clips.size()) {
            ClipPreload& clip = *clips[next];
            const bool idle = clip.idle();
            if (!idle && budget.spent())
                break;
            const float share = clip.step(world, budget);
            if (share < 1.0f)
                return (static_cast<float>(next) + share) / static_cast<float>(clips.size());
            ++next;
        }
        if (next < clips.size())
            return static_cast<float>(next) / static_cast<float>(clips.size());
        // Asked again on the scene's next load, its tracks gone by then.
        next = 0;
        asked = false;
        return 1.0f;
    }
};

} // namespace

std::string audioFolder() {
    if (const char* env = std::getenv("RUVU_AUDIO_DIR"); env != nullptr && *env != '\0')
        return env;
#ifdef __EMSCRIPTEN__
    return "/audio";
#else
    std::error_code ec;
#ifdef RUVU_AUDIO_DIR
    if (fs::is_directory(RUVU_AUDIO_DIR, ec))
        return RUVU_AUDIO_DIR;
#endif
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("audio") : (exe.parent_path() / "audio").string();
#endif
}

eng::ClipRef clip(std::string_view name) {
    eng::ClipRef c = cached(name);
    if (!c)
        c = load(name);
    store(name, c, Owner::Run);
    return c;
}

eng::ClipRef track(std::string_view name) {
    Cached& e = entry(name);
    eng::ClipRef c = e.get();
    if (!c)
        c = load(name);
    // Taken: from here on the scene holds it, and the cache only sees it.
    if (!e.kept || e.waiting) {
        e.kept.reset();
        e.waiting = false;
        e.played = c;
    }
    return c;
}

std::function<float(eng::World&)> preloadClip(std::string name, bool streamed) {
    auto state = std::make_shared<ClipPreload>();
    state->name = std::move(name);
    state->playsEarly = streamed;
    return [state](eng::World& world) {
        Budget budget = menuBudget();
        return state->step(world, budget);
    };
}

namespace {
std::function<float(eng::World&)> preloadInTurn(std::vector<std::string> names, Owner owner,
                                                std::function<bool(const std::string&)> wanted) {
    auto turn = std::make_shared<ClipsInTurn>();
    turn->wanted = std::move(wanted);
    for (std::string& name : names) {
        // A name given twice is one clip: one fetch, one decode.
        if (std::any_of(turn->clips.begin(), turn->clips.end(),
                        [&](const auto& s) { return s->name == name; }))
            continue;
        turn->clips.push_back(std::make_shared<ClipPreload>());
        turn->clips.back()->name = std::move(name);
        turn->clips.back()->owner = owner;
    }
    return [turn](eng::World& world) { return turn->step(world); };
}
} // namespace

std::function<float(eng::World&)> preloadTracks(std::vector<std::string> names,
                                                std::function<bool(const std::string&)> wanted) {
    return preloadInTurn(std::move(names), Owner::Level, std::move(wanted));
}

std::function<float(eng::World&)> preloadClips(std::vector<std::string> names) {
    return preloadInTurn(std::move(names), Owner::Run, nullptr);
}

void fetchAhead(eng::World& world, const std::vector<std::string>& names) {
    if (siteSetting().empty())
        return;
    // One level's files at a time: those fetched for another are let go.
    for (auto& [name, e] : cache())
        if (std::find(names.begin(), names.end(), name) == names.end())
            e.ahead = {};
    for (const std::string& name : names) {
        std::error_code ec;
        const fs::path path = clipPath(name);
        if (name.empty() || cached(name) || (fs::is_regular_file(path, ec) && !ec))
            continue;
        Cached& e = entry(name);
        if (!e.ahead.valid())
            e.ahead =
                eng::http(world).getBytes(siteLocation(name), ClipPreload::kFetchTimeoutSeconds);
    }
}

std::string trackSite() {
    return siteSetting();
}

void setTrackSite(std::string site) {
    siteSetting() = std::move(site);
}

std::optional<std::string> trackLayoutText(std::string_view track, std::string* fault) {
    eng::data::FileBytes read = eng::data::readFile(
        (fs::path(audioFolder()) / (std::string(track) + ".sections.json")).string(),
        kLargestSections);
    if (!read.ok()) {
        if (fault != nullptr)
            *fault = eng::data::faultText(read.fault, kLargestSections, "sections file");
        return std::nullopt;
    }
    return std::move(read.bytes);
}

double standInSeconds(std::string_view name) {
    static const std::map<std::string, double, std::less<>> lengths = {
        {"MenuTheme", 80.0}, {"Level01", 140.24}, {"Boss", 60.0}, {"Victory", 10.0}, {"Death", 3.0},
    };
    if (auto it = lengths.find(name); it != lengths.end())
        return it->second;
    // A level track that did not come: a silent stand-in costs no memory, so a long one lets
    // the waves run on game time to the end without the music ending under them.
    if (name.substr(0, 5) == "Level")
        return 600.0;
    return 0.5; // a sound effect
}

bool clipIsCached(std::string_view name) {
    return cached(name) != nullptr;
}

void clearClipCache() {
    cache().clear();
}

} // namespace content
