#include "run/ship_tables.hpp"

#include "platform/store/preference_store.hpp"
#include "run/store_keys.hpp"

namespace ships {
namespace {

// The floats are the nearest 32-bit floats to the decimals written here.
constexpr std::array<ShipTable, shipCount> kShips = {{
    {"sd",
     "Hills Shatterer",
     "Destructeur de Collines",
     {5.36f, 5.99f, 7.22f, 8.59f, 10.74f},
     {1.0f, 0.9373f, 0.8672f, 0.8049f, 0.7344f},
     {12, 16, 21, 25, 30},
     {22.0f, 26.4f, 30.8f, 35.2f, 39.4f},
     {36, 41, 51, 61, 77}},
    {"fcb",
     "Striking Carter",
     "Le Frappant",
     {8.05f, 8.84f, 9.95f, 10.89f, 12.08f},
     {0.7344f, 0.5923f, 0.4501f, 0.3079f, 0.1771f},
     {10, 12, 16, 20, 24},
     {60.0f, 60.0f, 60.0f, 60.0f, 60.0f},
     {21, 26, 34, 43, 57}},
    {"sc",
     "Chariot of the Gods",
     "Chariot des Dieux",
     {8.05f, 8.84f, 9.95f, 10.89f, 12.08f},
     {0.5312f, 0.4718f, 0.3672f, 0.2417f, 0.1209f},
     {5, 6, 8, 10, 12},
     {30.0f, 37.5f, 45.0f, 52.5f, 60.0f},
     {21, 26, 34, 43, 57}},
    {"sa",
     "Screaming Death",
     "La Mort Hurlante",
     {4.1f, 4.52f, 5.34f, 6.26f, 7.69f},
     {0.8672f, 0.7884f, 0.6992f, 0.6204f, 0.5312f},
     {9, 11, 12, 14, 15},
     {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
     {39, 51, 68, 82, 100}},
    {"cp",
     "Raging Pony",
     "Poney Enragé",
     {10.74f, 12.29f, 14.06f, 15.19f, 16.1f},
     {0.5312f, 0.4212f, 0.2969f, 0.1869f, 0.125f},
     {2, 2, 2, 3, 3},
     {30.0f, 37.5f, 45.0f, 52.5f, 60.0f},
     {15, 16, 18, 21, 27}},
}};

// The nova pulse of "Screaming Death" fires no projectiles.
constexpr int kNovaShip = 3;

// Index into a table row, or -1 for a level the hangar skips.
int column(int level) {
    return level >= 1 && level <= maxLevel ? level - 1 : -1;
}

} // namespace

int upgradePrice(int level) {
    constexpr std::array<int, maxLevel> kPrices = {466, 1096, 1632, 2309, 0};
    const int at = column(level);
    return at < 0 ? 0 : kPrices[static_cast<std::size_t>(at)];
}

const ShipTable* table(int ship) {
    return ship >= 0 && ship < shipCount ? &kShips[static_cast<std::size_t>(ship)] : nullptr;
}

RunValues runValues(int ship, const AttributeLevels& levels, RunValues previous) {
    const ShipTable* t = table(ship);
    if (t == nullptr)
        return previous;
    RunValues v = previous;
    if (ship == kNovaShip)
        v.velocity = 0.0f;
    if (const int i = column(levels.thruster); i >= 0)
        v.movement = t->movement[static_cast<std::size_t>(i)];
    if (const int i = column(levels.attackSpeed); i >= 0)
        v.attackSpeed = t->attSpeed[static_cast<std::size_t>(i)];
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
    if (table(ship) == nullptr)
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

void storeRunValues(eng::PreferenceStore& store, const RunValues& v) {
    store.setFloat(keys::movement, v.movement);
    store.setFloat(keys::attackSpeed, v.attackSpeed);
    store.setInt(keys::attackStrength, v.attackStrength);
    store.setInt(keys::structure, v.structure);
    store.setFloat(keys::velocity, v.velocity);
}

bool flyShip(eng::PreferenceStore& store, int ship) {
    if (table(ship) == nullptr)
        return false;
    store.setInt(keys::character, ship);
    // A stored level the hangar would skip leaves that run value as it was stored.
    storeRunValues(store, runValues(ship, storedLevels(store, ship), storedRunValues(store)));
    return true;
}

} // namespace ships
