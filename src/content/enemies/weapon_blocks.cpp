// The weapon blocks: "canon" (aimed single shots), "gun" (single shots along a fixed line) and
// "pulse" (aimed bursts). Each puts a glowing muzzle on the enemy, in its shot's colour, so an
// armed enemy reads as armed before it fires.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/audio_assets.hpp"
#include "content/enemies/enemy_blocks.hpp"
#include "content/enemies/enemy_shot_templates.hpp"
#include "content/models/enemy_shot_models.hpp"
#include "enemies/dida_canon_attack.hpp"
#include "enemies/dida_gun_attack.hpp"
#include "enemies/dida_pulse_attack.hpp"
#include "platform/core/world.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace content::enemies {
namespace {

using eng::data::Object;

// Limits that keep a slip of the keyboard out of the game.
constexpr float kMaxSeconds = 30.0f;
constexpr float kMinInterval = 0.1f; // a weapon firing every frame would be a bug, not a foe
constexpr float kMaxAimFactor = 10.0f;
constexpr float kMaxGunSpeed = 100.0f;
constexpr int kMaxStrength = 100;
constexpr int kMaxShotsPerRound = 20;
constexpr float kMaxMuzzleOffset = 5.0f;
constexpr float kMaxGunAngle = 80.0f;

const std::vector<std::string>& fireSounds() {
    static const std::vector<std::string> sounds = {"EnemyCanon", "EnemyGun", "EnemyPulse"};
    return sounds;
}

std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

// A text that must be one of `known`; anything else is reported and `fallback` stands.
std::string oneOf(Object& f, const char* key, const std::string& fallback,
                  const std::vector<std::string>& known) {
    const eng::data::Value v = f[key];
    std::string chosen = v.text(fallback);
    if (std::find(known.begin(), known.end(), chosen) == known.end()) {
        v.problem("\"" + chosen + "\" is not one of " + listed(known) + "; \"" + fallback +
                  "\" is used");
        chosen = fallback;
    }
    return chosen;
}

// What a kind of weapon starts from when a field is not given.
struct Defaults {
    const char* style;
    const char* sound;
    float delay, attackSpeed, bulletSpeed, maxBulletSpeed;
    int strength;
};

// The fields the three weapons share, as read.
struct Values {
    std::string style;
    eng::Template projectile;
    eng::Vec3 muzzle;
    float delay = 0, attackSpeed = 0, bulletSpeed = 0;
    int strength = 0;
    std::string sound;
};

Values readShared(Object& f, const Defaults& d) {
    Values v;
    v.style = oneOf(f, "projectile", d.style, enemyShotStyles());
    v.projectile = enemyShotTemplate(v.style);
    // In the enemy's own frame, whose forward axis points down the screen at the ship.
    v.muzzle = f["spawn"].vec3({0, 0, 0.9f}, kMaxMuzzleOffset);
    v.delay = f["delay"].number(d.delay, 0.0f, kMaxSeconds);
    v.attackSpeed = f["attackSpeed"].number(d.attackSpeed, kMinInterval, kMaxSeconds);
    v.bulletSpeed = f["bulletSpeed"].number(d.bulletSpeed, 0.0f, d.maxBulletSpeed);
    v.strength = f["bulletStrength"].whole(d.strength, 0, kMaxStrength);
    v.sound = oneOf(f, "weaponAttackSound", d.sound, fireSounds());
    return v;
}

eng::Color colorOf(const std::string& style) {
    if (style == "gun")
        return models::kGunShotColor;
    if (style == "pulse")
        return models::kPulseShotColor;
    return models::kCanonShotColor;
}

// The muzzle, where shots start: a small hot light on the enemy's nose.
eng::GameObject& addMuzzle(EnemyBuild& b, eng::Vec3 at, const std::shared_ptr<eng::Mesh>& glow,
                           eng::Color color) {
    eng::GameObject& muzzle = b.world.createObject("Muzzle", &b.enemy.transform());
    muzzle.transform().localPosition = at;
    muzzle.addComponent<eng::MeshRenderer>(glow, models::enemyShotMaterial(color));
    return muzzle;
}

// The step that arms each copy with a `Weapon`, after `more` sets what only it has.
template <class Weapon, class More> BuildStep armWith(Values v, More more) {
    auto glow = std::make_shared<eng::Mesh>(models::enemyShotOrb(0.14f, colorOf(v.style), 0));
    return [v = std::move(v), glow, more](EnemyBuild& b) {
        eng::GameObject& muzzle = addMuzzle(b, v.muzzle, glow, colorOf(v.style));
        auto& weapon = b.enemy.addComponent<Weapon>();
        weapon.projectile = v.projectile;
        weapon.spawn = muzzle;
        weapon.delay = v.delay;
        weapon.attackSpeed = v.attackSpeed;
        weapon.bulletSpeed = v.bulletSpeed;
        weapon.bulletStrenght = v.strength;
        weapon.weaponAttackSound = clip(v.sound);
        more(weapon);
    };
}

std::optional<BuildStep> readCanon(Object& f, KindFigures&) {
    // A shot reaches where the ship was in 1 / bulletSpeed seconds.
    const Values v = readShared(f, {"canon", "EnemyCanon", 1.2f, 2.2f, 0.4f, kMaxAimFactor, 3});
    return armWith<DidaCanonAttack>(v, [](DidaCanonAttack&) {});
}

// The gun fires along the reverse of its shot's forward axis; turning the shot template by
// -angle about the vertical sends it `angle` degrees off straight down, towards the right of
// the screen for a positive angle.
eng::Template turned(eng::Template shot, float angle) {
    if (angle == 0.0f || !shot)
        return shot;
    return {shot.name, [shot, angle](eng::World& w) -> eng::GameObject& {
                eng::GameObject& o = shot.build(w);
                o.transform().localRotation = eng::Quat::euler(0, -angle, 0);
                return o;
            }};
}

std::optional<BuildStep> readGun(Object& f, KindFigures&) {
    // bulletSpeed is the shot's speed in units per second.
    Values v = readShared(f, {"gun", "EnemyGun", 0.8f, 1.5f, 10.0f, kMaxGunSpeed, 2});
    v.projectile = turned(v.projectile, f["angle"].number(0.0f, -kMaxGunAngle, kMaxGunAngle));
    return armWith<DidaGunAttack>(v, [](DidaGunAttack&) {});
}

std::optional<BuildStep> readPulse(Object& f, KindFigures&) {
    // delay is the gap between the shots of a burst, attackSpeed the wait before each burst.
    const Values v = readShared(f, {"pulse", "EnemyPulse", 0.15f, 2.5f, 0.5f, kMaxAimFactor, 1});
    const int shotPerRound = f["shotPerRound"].whole(2, 0, kMaxShotsPerRound);
    return armWith<DidaPulseAttack>(
        v, [shotPerRound](DidaPulseAttack& w) { w.shotPerRound = shotPerRound; });
}

} // namespace

void addWeaponBlocks(BlockRegistry& registry) {
    registry.add("weapon", "canon", readCanon);
    registry.add("weapon", "gun", readGun);
    registry.add("weapon", "pulse", readPulse);
}

} // namespace content::enemies
