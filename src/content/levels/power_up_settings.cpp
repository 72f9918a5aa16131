/*
 * Reads a level's pickup settings from JSON into a plain struct, then copies that struct onto the
 * level's PowerUp. The reader passes each field's present value along with its range, which is how
 * a row can be read over defaults that are already filled in. Reading needs no world; only the
 * copy does.
 */
#include "content/levels/power_up_settings.hpp"

#include <optional>

#include "content/pickup_templates.hpp"
#include "player/power_up.hpp"

namespace content::levels {
namespace {
// Draws are whole numbers below this; it keeps chances readable as "n in a thousand" at most.
constexpr int kMaxDraw = 1001;
} // namespace

// A value that is not an object leaves every setting as it was, so a level without the key keeps
// what it had.
void readPowerUpSettings(eng::data::Value value, PowerUpSettings& s) {
    std::optional<eng::data::Object> o = value.object();
    if (!o)
        return;
    const auto draw = [&](const char* key, int& field, int min) {
        field = (*o)[key].whole(field, min, kMaxDraw);
    };
    // The three limits after spawnValue are cumulative, not separate chances. With attack 100,
    // health 250 and luck 300, second draws of 1 to 100 give attack, 101 to 250 repair and 251 to
    // 300 luck.
    draw("maxSpawnValue", s.maxSpawnValue, 1);
    draw("spawnValue", s.spawnValue, 0);
    draw("attackSpawnValue", s.attackSpawnValue, 0);
    draw("healthSpawnValue", s.healthSpawnValue, 0);
    draw("luckSpawnValue", s.luckSpawnValue, 0);
    s.attackSpeedMultiplier =
        (*o)["attackSpeedMultiplier"].number(s.attackSpeedMultiplier, 0.1f, 10.0f);
    // The lower limit of 1 keeps the whole part, the part that counts, from falling to zero.
    s.attackStrengthMultipler =
        (*o)["attackStrengthMultipler"].number(s.attackStrengthMultipler, 1.0f, 10.0f);
    s.healthCollectible = (*o)["healthCollectible"].whole(s.healthCollectible, 0, 10000);
    s.luckCollectible = (*o)["luckCollectible"].whole(s.luckCollectible, 0, 99);
    s.collectibleSpeed = (*o)["collectibleSpeed"].number(s.collectibleSpeed, 0.0f, 50.0f);
    // Out of order, a band is empty and its pickup never drops.
    if (s.attackSpawnValue > s.healthSpawnValue || s.healthSpawnValue > s.luckSpawnValue)
        o->problem("attackSpawnValue " + std::to_string(s.attackSpawnValue) +
                   ", healthSpawnValue " + std::to_string(s.healthSpawnValue) +
                   " and luckSpawnValue " + std::to_string(s.luckSpawnValue) +
                   " should not fall: a pickup whose band is empty never drops");
}

} // namespace content::levels

namespace content::level {

// A setting added to the struct must be copied here as well, or the generator keeps its own value.
// The numbers are all in place before equipPowerUp gets the generator.
void fillPowerUp(eng::World& world, const levels::PowerUpSettings& s, PowerUp& g) {
    g.spawnValue = s.spawnValue;
    g.maxSpawnValue = s.maxSpawnValue;
    g.attackSpawnValue = s.attackSpawnValue;
    g.healthSpawnValue = s.healthSpawnValue;
    g.luckSpawnValue = s.luckSpawnValue;
    g.attackSpeedMultiplier = s.attackSpeedMultiplier;
    g.attackStrengthMultipler = s.attackStrengthMultipler;
    g.healthCollectible = s.healthCollectible;
    g.luckCollectible = s.luckCollectible;
    g.collectibleSpeed = s.collectibleSpeed;
    equipPowerUp(world, g);
}

} // namespace content::level
