/*
 * Turns the text of the ships file into the tables of prices and ship attributes, and keeps one
 * copy for the whole game. Reading goes from the document's root to the prices, then ship by ship
 * and row by row; a fault is added to the shared problems list and reading carries on with the
 * next part. gameShips() does this on its first call and logs the faults, and shareShips() assigns
 * the result to a world's run state.
 */
#include "content/ship_tables_file.hpp"

#include <optional>

#include "content/data/data_files.hpp"
#include "platform/core/log.hpp"
#include "platform/data/json_reader.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

namespace content {
namespace {

using eng::data::Object;
using eng::data::Value;

// Upper limits handed to the JSON reader: the first for fractional attributes, the second for
// whole ones and for the upgrade prices.
constexpr float kMaxValue = 1000.0f;
constexpr int kMaxWhole = 100000;

// A row of exactly one value per attribute level.
template <class T, class Read>
void readRow(Object& ship, const char* key, std::array<T, ships::maxLevel>& row, Read read) {
    // The list test comes first, so the size is asked of a real list. A row of the wrong length is
    // refused whole: with four values for five levels, none of the four is used.
    Value list = ship[key];
    if (!list.isList() || list.raw()->size() != ships::maxLevel) {
        list.problem("must list " + std::to_string(ships::maxLevel) +
                     " values, levels 1 to 5; they stay 0");
        return;
    }
    // The loop below counts by the row and not by the items, so it depends on the length check
    // above.
    const std::vector<Value> items = list.items(ships::maxLevel);
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = read(items[i]);
}

void readShip(const Value& value, int index, ships::ShipTable& t) {
    std::optional<Object> o = value.object();
    if (!o)
        return;
    // The code is stored as read even when it does not match the ship's place; the check below
    // reports the mismatch and the rest of the ship is still read.
    t.code = (*o)["code"].text("");
    // The stored keys of a ship are built from its place: the code must be that place's.
    if (t.code != keys::shipPrefix(index))
        (*o)["code"].problem("must be \"" + std::string(keys::shipPrefix(index)) +
                             "\", the prefix of ship " + std::to_string(index) + "'s stored keys");
    // The English name is read first because it is the fallback for the French one.
    if (std::optional<Object> name = (*o)["name"].object()) {
        t.englishName = (*name)["en"].text("");
        t.frenchName = (*name)["fr"].text(t.englishName);
    }
    // Strength and hull are read as whole numbers, the other three attributes as fractions. Both
    // readers have 0 as fallback and as lower limit.
    const auto number = [](const Value& v) { return v.number(0.0f, 0.0f, kMaxValue); };
    const auto whole = [](const Value& v) { return v.whole(0, 0, kMaxWhole); };
    readRow(*o, "movement", t.movement, number);
    readRow(*o, "attackSpeed", t.attSpeed, number);
    readRow(*o, "attackStrength", t.attStrength, whole);
    readRow(*o, "velocity", t.velocity, number);
    readRow(*o, "hull", t.hull, whole);
}

} // namespace

ships::ShipTables readShipTables(std::string_view text, std::string label,
                                 eng::data::Problems& problems) {
    ships::ShipTables out;
    eng::data::Document doc(text, std::move(label), problems);
    Object root = doc.root();
    // There is one price fewer than there are levels: for five levels, entry 0 is the step from
    // level 1 to 2 and entry 3 the step from 4 to 5. A list of another length is not used at all.
    Value prices = root["upgradePrices"];
    if (!prices.isList() || prices.raw()->size() != ships::maxLevel - 1) {
        prices.problem("must list the " + std::to_string(ships::maxLevel - 1) +
                       " prices from level 1 to 5; they stay 0");
    } else {
        const std::vector<Value> items = prices.items(ships::maxLevel - 1);
        for (std::size_t i = 0; i < items.size(); ++i)
            out.prices[i] = items[i].whole(0, 0, kMaxWhole);
    }
    Value list = root["ships"];
    // Unlike the prices, a ship list of the wrong length is reported and then still read, so the
    // ships it does have get their values. The limit given to items() is what keeps the index
    // inside out.ships.
    if (!list.isList() || list.raw()->size() != ships::shipCount) {
        list.problem("must list the " + std::to_string(ships::shipCount) +
                     " ships, in the hangar's order");
    }
    const std::vector<Value> items = list.items(ships::shipCount);
    for (std::size_t i = 0; i < items.size(); ++i)
        readShip(items[i], static_cast<int>(i), out.ships[i]);
    return out;
}

ships::ShipTables readShipTables(eng::data::Problems& problems) {
    const std::optional<std::string> text =
        requiredDataFile(kShipsFile, "every ship's values are 0", problems);
    // Without the file the tables are returned as they are constructed, so the caller always has
    // something to use.
    return text ? readShipTables(*text, dataFileLabel(kShipsFile), problems) : ships::ShipTables{};
}

const ships::ShipTables& gameShips() {
    // The static is initialised once, on the first call, so the faults are logged once and a later
    // change to the file is not seen until the program is started again.
    static const ships::ShipTables tables = [] {
        eng::data::Problems problems;
        ships::ShipTables read = readShipTables(problems);
        eng::data::warnOnePerCause(problems.lines);
        return read;
    }();
    return tables;
}

void shareShips(eng::World& world) {
    runState(world).ships = gameShips();
}

} // namespace content
