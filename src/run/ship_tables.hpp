#pragma once
#include <array>
#include <string>
#include <string_view>

namespace eng {
class PreferenceStore;
}

// The hangar's tables, read from data/ships.json: what each ship's four attributes are worth at
// each upgrade level, and how a ship's attribute levels become the five run values a level
// reads when it starts. The world's copy is RunState's `ships`.
namespace ships {

inline constexpr int shipCount = 5;
inline constexpr int maxLevel = 5; // attribute levels run from 1 to maxLevel

// One ship's values at attribute levels 1 to 5 (index 0 is level 1).
struct ShipTable {
    std::string code; // prefix of its stored keys
    std::string englishName;
    std::string frenchName;
    std::array<float, maxLevel> movement;  // thruster
    std::array<float, maxLevel> attSpeed;  // fire rate: seconds between shots
    std::array<int, maxLevel> attStrength; // damage per hit
    std::array<float, maxLevel> velocity;  // projectile speed, set with the damage level
    std::array<int, maxLevel> hull;        // hit points
};

struct ShipTables {
    std::array<ShipTable, shipCount> ships{};
    // Ruvuruzavs from level 1 to 2, ... 4 to 5; the top level's 0.
    std::array<int, maxLevel> prices{};

    // nullptr outside 0 to 4.
    const ShipTable* table(int ship) const;
    // Ruvuruzavs that raise an attribute from `level` to the next one, the same for every ship
    // and attribute; 0 at the top level (nothing left to buy) and outside 1 to maxLevel.
    int upgradePrice(int level) const;
};

// A ship's four upgrade levels, as the hangar stores them.
struct AttributeLevels {
    int thruster = 1;
    int attackSpeed = 1;
    int attackPower = 1;
    int hull = 1;
};

// The five run values, under the keys "_movement", "_attackSpeed", "_attackStrength",
// "_structure" and "_velocity".
struct RunValues {
    float movement = 0.0f;
    float attackSpeed = 0.0f;
    int attackStrength = 0;
    int structure = 0;
    float velocity = 0.0f;
    friend bool operator==(const RunValues&, const RunValues&) = default;
};

// Ship `ship`'s values at `levels`, laid over `previous` as the hangar's refresh does: an
// attribute whose level is outside 1 to 5 keeps its previous value. The fourth ship has no
// projectiles, so its velocity is always 0. A ship outside 0 to 4 returns `previous`.
RunValues runValues(const ShipTables& tables, int ship, const AttributeLevels& levels,
                    RunValues previous = {});

// The four stored attribute levels of `ship` (1 when missing).
AttributeLevels storedLevels(const eng::PreferenceStore& store, int ship);
// The five stored run values (0 when missing).
RunValues storedRunValues(const eng::PreferenceStore& store);
void storeRunValues(eng::PreferenceStore& store, const RunValues& values);

// What choosing a ship in the hangar leaves for the next level: "_character" and the ship's
// run values at its stored attribute levels. False, with nothing written, outside 0 to 4.
bool flyShip(const ShipTables& tables, eng::PreferenceStore& store, int ship);

} // namespace ships
