/*
 * Turns a ship's stored upgrade levels into the run values a level starts with. flyShip() drives
 * the whole path: it reads the ship's levels and the previous run values from the store, lets
 * runValues() lay the table figures over them, and writes the result back. Levels count from 1
 * while table rows count from 0, and column() is the one place that converts between them and
 * rejects levels out of range.
 */
#include "run/ship_tables.hpp"

#include "platform/store/preference_store.hpp"
#include "run/store_keys.hpp"

namespace ships {
namespace {

// The nova pulse of "Screaming Death" fires no projectiles.
constexpr int kNovaShip = 3;

// Index into a table row, or -1 for a level the hangar skips.
int column(int level) {
    return level >= 1 && level <= maxLevel ? level - 1 : -1;
}

} // namespace

int ShipTables::upgradePrice(int level) const {
    const int at = column(level);
    return at < 0 ? 0 : prices[static_cast<std::size_t>(at)];
}

const ShipTable* ShipTables::table(int ship) const {
    return ship >= 0 && ship < shipCount ? &ships[static_cast<std::size_t>(ship)] : nullptr;
}

RunValues runValues(const ShipTables& tables, int ship, const AttributeLevels& levels,
                    RunValues previous) {
    const ShipTable* t = tables.table(ship);
    if (t == nullptr)
        return previous;
    // Starting from the previous values is what lets a skipped attribute keep its old figure.
    RunValues v = previous;
    // Cleared before the levels are looked at, so the nova ship ends with velocity 0 even when its
    // attack power level is out of range and the previous velocity came from another ship.
    if (ship == kNovaShip)
        v.velocity = 0.0f;
    if (const int i = column(levels.thruster); i >= 0)
        v.movement = t->movement[static_cast<std::size_t>(i)];
    if (const int i = column(levels.attackSpeed); i >= 0)
        v.attackSpeed = t->attSpeed[static_cast<std::size_t>(i)];
    // Attack power sets two values, damage and projectile speed, so a level outside 1 to 5 leaves
    // both as they were.
    if (const int i = column(levels.attackPower); i >= 0) {
        v.attackStrength = t->attStrength[static_cast<std::size_t>(i)];
        if (ship != kNovaShip)
            v.velocity = t->velocity[static_cast<std::size_t>(i)];
    }
    if (const int i = column(levels.hull); i >= 0)
        v.structure = t->hull[static_cast<std::size_t>(i)];
    return v;
}

AttributeLevels storedLevels(const eng::PreferenceStore& store, int ship) {
    AttributeLevels levels;
    // Returns level 1 for all four attributes without touching the store, since an unknown ship
    // has no key names to read.
    if (ship < 0 || ship >= shipCount)
        return levels;
    levels.thruster = keys::readInt(store, keys::shipThrusterLevel(ship));
    levels.attackSpeed = keys::readInt(store, keys::shipAttackSpeedLevel(ship));
    levels.attackPower = keys::readInt(store, keys::shipAttackPowerLevel(ship));
    levels.hull = keys::readInt(store, keys::shipHullLevel(ship));
    return levels;
}

RunValues storedRunValues(const eng::PreferenceStore& store) {
    RunValues v;
    v.movement = keys::readFloat(store, keys::movement);
    v.attackSpeed = keys::readFloat(store, keys::attackSpeed);
    v.attackStrength = keys::readInt(store, keys::attackStrength);
    v.structure = keys::readInt(store, keys::structure);
    v.velocity = keys::readFloat(store, keys::velocity);
    return v;
}

// Has to use the same keys and number types as storedRunValues(), because the next flyShip() reads
// these values back as its previous ones.
void storeRunValues(eng::PreferenceStore& store, const RunValues& v) {
    store.setFloat(keys::movement, v.movement);
    store.setFloat(keys::attackSpeed, v.attackSpeed);
    store.setInt(keys::attackStrength, v.attackStrength);
    store.setInt(keys::structure, v.structure);
    store.setFloat(keys::velocity, v.velocity);
}

bool flyShip(const ShipTables& tables, eng::PreferenceStore& store, int ship) {
    // Checked before the first write, so a refused ship leaves the stored choice and run values
    // untouched.
    if (tables.table(ship) == nullptr)
        return false;
    store.setInt(keys::character, ship);
    // A stored level the hangar would skip leaves that run value as it was stored.
    storeRunValues(store,
                   runValues(tables, ship, storedLevels(store, ship), storedRunValues(store)));
    return true;
}

} // namespace ships
