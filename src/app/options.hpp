#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The highest --fps, well above any display's refresh rate.
inline constexpr int kMaxFps = 1000;

// The command line of `ruvu`. Tests, tools and the level checks rely on these options.
struct Options {
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<std::uint64_t> frames;
    std::optional<std::string> store;
    std::uint64_t seed = 1;
    bool seedGiven = false; // else a window's game seeds from the clock
    bool printStore = false;
    std::optional<std::string> screenshot; // PNG of the last frame of a windowed run
    bool autoplay = false;
    bool campaign = false;         // with autoplay: the campaign bot plays from the start-up scene
    std::optional<int> difficulty; // stored as "DifficultySelected" before the first scene
    std::optional<int> ship; // stored as "_character" with its run values before the first scene
    bool admin = false;      // the admin controls: crediting buttons, the ship list in a level
    int fps = 60;            // headless frames per game second: the frame step is 1/fps
    bool fixedStep = false;  // a window steps 1/fps a frame too, whatever the clock
    bool help = false;
    bool listScenes = false;             // print the scene names as a JSON array, then exit
    std::optional<std::string> dataDir;  // read data/ from this folder instead of the build
    bool checkData = false;              // check every data file, print the faults, then exit
    std::optional<std::string> checkDir; // the folder --check-data checks (else --data's)
    // Compile each level's wave timeline into this folder, then exit.
    std::optional<std::string> compileWaves;
    // The web time source's address, instead of the build's.
    std::optional<std::string> timeSource;
    // Play the balance report's runs and write it into this folder, then exit.
    std::optional<std::string> balance;
    // A windowed run writes each frame's mean brightness here, a line a frame.
    std::optional<std::string> frameBrightness;
    // Write the run's replay here when it ends.
    std::optional<std::string> record;
    // Play this replay back: its seed, first scene, store and every frame's input.
    std::optional<std::string> replay;
    int seeds = 3; // with --balance: each run flown with --seed, --seed + 1, ...
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line is valid
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

} // namespace app
