#pragma once
#include <string>
#include <string_view>

#include "platform/data/json_reader.hpp"
#include "run/ship_tables.hpp"

namespace eng {
class World;
} // namespace eng

// data/ships.json: the hangar's five ships (their key prefix, names and the values of their four
// attributes at levels 1 to 5) and the price of each upgrade.
namespace content {

inline constexpr const char* kShipsFile = "ships.json";

// Every fault is one line in `problems`; a value that cannot be read stays 0.
ships::ShipTables readShipTables(std::string_view text, std::string label,
                                 eng::data::Problems& problems);
// The same from the data files in use.
ships::ShipTables readShipTables(eng::data::Problems& problems);
// The tables the game plays with, read once, logging their faults.
const ships::ShipTables& gameShips();
// Hands the game's tables to the world's run state, where the hangar and the levels read them.
void shareShips(eng::World& world);

} // namespace content
