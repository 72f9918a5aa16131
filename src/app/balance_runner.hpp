#pragma once
#include <cstdint>
#include <optional>
#include <string>

// `ruvu --balance [OUT_DIR]`: plays the balance report's runs as child processes of this binary
// and writes OUT_DIR/balance.md and OUT_DIR/balance.svg.
namespace balance {

struct RunnerSettings {
    std::string outDir = "docs";
    std::optional<std::string> dataDir; // handed to every run as --data
    std::uint64_t seed = 1;             // the first seed
    int seeds = 3;                      // each run is flown with seed, seed + 1, ...
    int processes = 0;                  // at once; 0 for one per core
};

// Returns the exit code: 0 when both files were written from runs that all ended.
int runBalance(const RunnerSettings& settings);

} // namespace balance
