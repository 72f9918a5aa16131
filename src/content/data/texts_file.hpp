#pragma once

namespace eng {
class World;
namespace data {
struct Problems;
}
} // namespace eng

namespace content {

// Reads data/texts.json into the world's text table (run/texts.hpp), warning of each fault.
void loadTexts(eng::World& world);
// Reads it as loadTexts does, for `--check-data`: the faults join `problems`.
void checkTexts(eng::data::Problems& problems);

} // namespace content
