#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/input.hpp"
#include "platform/core/system.hpp"
#include "platform/core/world.hpp"
#include "platform/store/preference_store.hpp"

namespace eng {

// The build's id (its commit, the changes on top, the compiler): a replay plays only on the
// build that made it, since another may turn the same input into another run.
const char* buildId();

// What a replay starts from: the run replays exactly from these and its frames' input.
struct ReplayStart {
    std::string build = buildId();
    std::uint64_t seed = 1;
    std::string scene;              // the first scene
    std::vector<StoredEntry> store; // every stored value as the run found them
};

// A recorded run: its start and, frame by frame, the input the game read and the step it took.
//
// The file: "RUVUREPLAY" and a format number, then the start (build, seed, scene, store), then
// the frames. A frame is a byte of flags and only what changed since the frame before (the
// step, the screen, the touches, the pointer's movement, the keys' and pads' controls, a leave
// of the foreground). A new field of Input needs a flag and its few lines in replay.cpp; the
// eight flags are taken, so a ninth makes the flags two bytes and the format number 2. A run of
// frames like the one before is one byte and a count. A finger that moved by what its
// positions say costs its two coordinates.
class Replay {
public:
    ReplayStart start;

    // Adds a frame: the input after the poll, the step, and whether the player left the game
    // just before it.
    void addFrame(const Input& input, double step, bool left);
    std::uint64_t frameCount() const { return frames_; }

    std::vector<std::uint8_t> bytes() const;
    // Nothing, and why in `error`, for a damaged file or one of another build.
    static std::optional<Replay> parse(const std::vector<std::uint8_t>& bytes, std::string& error);

    // Plays the frames back in order.
    class Reader {
    public:
        explicit Reader(const Replay& replay)
            : replay_(&replay) {}
        // False when no frame is left.
        bool next(Input& input, double& step, bool& left);

    private:
        const Replay* replay_;
        std::size_t at_ = 0;
        std::uint64_t repeats_ = 0;
        Input last_;
        double step_ = 0.0;
    };

private:
    std::vector<std::uint8_t> body_; // the frames, encoded
    std::uint64_t frames_ = 0;
    Input last_;                  // the frame before, for what changed
    double lastStep_ = -1.0;      // none yet: the first frame writes its step
    std::uint64_t repeating_ = 0; // frames like the one before, not yet written
    bool firstFrame_ = true;
};

// Keeps the run as a replay (every run records one) and hands it to the front end's keeper
// on the game's asking: the end screen's "Save replay", a level's best run.
class ReplayRecorder : public System, public InputFeed {
public:
    // Where a replay goes: a file beside the store on the desktop, a download on the web.
    // `name` says which run ("Level01-Normal"); `best` asks to replace the kept best of that
    // name. True when it went.
    using Keeper = std::function<bool(const std::string& name, bool best,
                                      const std::vector<std::uint8_t>& bytes)>;

    void begin(World& world, ReplayStart start, Keeper keeper);
    bool recording() const { return recording_; }
    const Replay& replay() const { return replay_; }
    bool keep(const std::string& name, bool best);

    double feed(World& world, double step) override;

private:
    Replay replay_;
    Keeper keeper_;
    int leaves_ = 0;
    bool recording_ = false;
};

// Plays a replay in place of the player: each frame's input and step are the recorded ones,
// the viewer's own touches and leaves count for nothing.
class ReplayPlayer : public InputFeed {
public:
    explicit ReplayPlayer(const Replay& replay)
        : reader_(replay) {}
    double feed(World& world, double step) override;
    bool finished() const { return finished_; }

private:
    Replay::Reader reader_;
    bool finished_ = false;
};

// The store a replay starts on: the recorded values, in memory, so the player's own are
// never touched.
std::unique_ptr<PreferenceStore> replayStore(const ReplayStart& start);
// Every value of `store`, as ReplayStart keeps them.
std::vector<StoredEntry> storeSnapshot(const PreferenceStore& store);

// The file read and parsed; nothing and a message naming the file when it cannot be.
std::optional<Replay> readReplay(const std::filesystem::path& path, std::string& error);
bool writeReplay(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

} // namespace eng
