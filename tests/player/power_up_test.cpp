// Pickups and power-up charges: the drop roll, what each pickup gives, the stored charges per
// ship, the display's button and the power-up wall.
#include <gtest/gtest.h>

#include <string>

#include "content/levels/power_up_settings.hpp"
#include "content/pickup_templates.hpp"
#include "content/player_kit.hpp"
#include "outcome/victory_conditions.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "player/collectibles.hpp"
#include "player/player_health.hpp"
#include "player/player_power_up.hpp"
#include "player/power_up.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"
#include "ship_fixture.hpp"

using eng::GameObject;
using eng::Vec3;

namespace {

// A level's ship (20 hit points, attack strength 5) with its power-up button, the generator on
// "EnemyManager" and the three pickups.
class PowerUps : public ShipFixture {
protected:
    // Fills the store before the objects exist and then runs one frame, so the components start
    // from these values. A test has to call it before anything else in the fixture: until then
    // ship, charges, button and the other pointers are null, and touchShip dereferences ship. A
    // negative storedCharges leaves the charge key as the test left it, so a missing entry and a
    // stored 0 are different starts.
    void build(int character = 2, int storedCharges = -1) {
        store().setInt(keys::character, character);
        store().setInt(keys::structure, 20);
        store().setInt(keys::attackStrength, 5);
        store().setFloat(keys::attackSpeed, 0.5f);
        if (storedCharges >= 0)
            store().setInt(keys::shipPowerUp(character), storedCharges);
        {
            // The inner block closes this scope before the first frame runs, so the level, the
            // generator and the ship are all built by the time anything is stepped.
            eng::World::BuildScope scope(world);
            GameObject& control = makeObject("LevelInitialization");
            auto& init = control.addComponent<LevelInitialization>();
            control.addComponent<VictoryConditions>();
            makeObject("Level End").addComponent<levelEnd>();
            GameObject& manager = makeObject("EnemyManager");
            generator = &manager.addComponent<PowerUp>();
            collectSound = &manager.addComponent<eng::AudioSource>();
            content::registerPickupTemplates(world);
            content::levels::PowerUpSettings s;
            // The expected numbers further down rest on these two settings: a repair of 12 takes 2
            // hit points to 14, and a factor of 0.5 takes the stored attack speed 0.5 to 0.25.
            s.healthCollectible = 12;
            s.attackSpeedMultiplier = 0.5f;
            content::level::fillPowerUp(world, s, *generator);
            generator->collectibleCollect = eng::AudioClip::silent("Collect", 0.5);
            ship = &content::buildPlayer(world, init);
            GameObject& hud = makeObject("HUD");
            content::buildPowerUpControls(world, hud, *ship);
        }
        stepFrames(1);
        health = ship->getComponent<PlayerHealth>();
        charges = ship->getComponent<PlayerPowerUp>();
        button = world.find("PowerUpButton")->getComponent<eng::Button>();
    }

    // A pickup where the ship is, and the frames for the touch; true when it went.
    bool touchShip(std::string_view pickup) {
        // The Ref turns empty once the object is destroyed, which a plain pointer could not show.
        // Two default frames of 1/60 s make about 0.033 s, enough for one physics step of 0.02 s,
        // so the touch has been reported before the result is read.
        const eng::Ref<GameObject> p = world.instantiate(
            *world.templates().find(pickup), ship->transform().position(), eng::Quat::identity());
        stepFrames(2);
        return !p;
    }

    std::string shownCount() const {
        return world.find("PowerUpButton/Text")->getComponent<eng::Text>()->text;
    }
    int walls() const { return static_cast<int>(named(content::kPlasmaWall).size()); }
    // Looks at root objects only and skips those already marked for destruction, so a pickup or
    // wall on its way out is not counted. The pointers are good only as long as the objects live,
    // so fetch them again after stepping frames.
    std::vector<GameObject*> named(std::string_view name) const {
        std::vector<GameObject*> out;
        for (GameObject* o : world.rootObjects())
            if (o->name() == name && !o->destroyPending())
                out.push_back(o);
        return out;
    }

    // Borrowed from the world, which owns the objects; build sets them.
    PowerUp* generator = nullptr;
    eng::AudioSource* collectSound = nullptr;
    GameObject* ship = nullptr;
    PlayerHealth* health = nullptr;
    PlayerPowerUp* charges = nullptr;
    eng::Button* button = nullptr;
};

// What a stored count turns into after a luck pickup or a spent charge.
struct ChargeCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Also decides how the button starts: lit for anything above 0.
    int stored;
    bool spend; // else a luck pickup
    int after;
    bool interactable;
    // Walls alive one frame after the tap; a luck pickup must leave this at 0.
    int wallsReleased;
};

class Charges : public PowerUps, public ::testing::WithParamInterface<ChargeCase> {};

// Runs one change on a stored count and then compares the four places that have to agree: the
// component, the label, the store and the button. At 99 the pickup is still used up, as touchShip
// must return true, but the count stays where it is.
TEST_P(Charges, CountShownStoredAndButtonLit) {
    const ChargeCase& c = GetParam();
    build(2, c.stored);
    EXPECT_EQ(button->interactable, c.stored > 0);
    if (c.spend)
        button->click();
    else
        EXPECT_TRUE(touchShip(content::kLuckPickup));
    stepFrames(1);
    EXPECT_EQ(charges->ammo(), c.after);
    EXPECT_EQ(shownCount(), std::to_string(c.after));
    // The key is spelt out here while build goes through keys::shipPowerUp. Renaming the key would
    // cut players off from their saved charges, and the literal makes that fail.
    EXPECT_EQ(store().getInt("scPowerUp"), c.after);
    EXPECT_EQ(button->interactable, c.interactable);
    EXPECT_EQ(walls(), c.wallsReleased);
}

INSTANTIATE_TEST_SUITE_P(
    PowerUp, Charges,
    ::testing::Values(ChargeCase{"LuckFrom98Gives99", 98, false, 99, true, 0},
                      ChargeCase{"LuckAt99StaysAt99", 99, false, 99, true, 0},
                      ChargeCase{"LuckFromNoneLightsTheButton", 0, false, 1, true, 0},
                      ChargeCase{"SpendingTheLastLeavesNoneAndAGreyButton", 1, true, 0, false, 1},
                      ChargeCase{"SpendingOneOfThreeReleasesTheWall", 3, true, 2, true, 1},
                      // A greyed button takes no tap.
                      ChargeCase{"NoChargeNoWall", 0, true, 0, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PowerUps, EachShipKeepsItsOwnCharges) {
    // Written before build, so the other ship's 7 charges are already in the store when this ship
    // starts and collects.
    store().setInt("scPowerUp", 7);
    build(3, 0); // Screaming Death
    ASSERT_TRUE(touchShip(content::kLuckPickup));
    EXPECT_EQ(store().getInt("saPowerUp"), 1);
    EXPECT_EQ(store().getInt("scPowerUp"), 7);
    EXPECT_EQ(charges->ammo(), 1);
}

TEST_F(PowerUps, AStoredCountOutsideTheRangeIsClampedWithAWarning) {
    // Has to exist before build, because the stored count is read and the warning given while
    // build runs.
    eng::log::Capture log;
    build(2, 250);
    EXPECT_EQ(charges->ammo(), 99);
    // Adds 1 for a warning that names both the key and the bad value. Exactly one is expected, so
    // a warning repeated on later reads fails as well.
    int told = 0;
    for (const std::string& w : log.warnings())
        told += w.find("\"scPowerUp\" holds 250") != std::string::npos;
    EXPECT_EQ(told, 1);
}

struct AttackCase {
    // Only the whole part counts: 1.5 multiplies by 1 and leaves 5, while 2.9 multiplies by 2 and
    // gives 10, not 14.
    float multiplier;
    int strength;
    // Strength of the run before the pickup; the default equals the stored 5.
    int from = 5;
};

class AttackPickup : public PowerUps, public ::testing::WithParamInterface<AttackCase> {};

TEST_P(AttackPickup, MultipliesTheRunsStrengthByTheWholePart) {
    build();
    // Set after build, since fillPowerUp has filled the generator by then and would otherwise have
    // the last word.
    generator->attackStrengthMultipler = GetParam().multiplier;
    runState(world)._attackStrength = GetParam().from;
    ASSERT_TRUE(touchShip(content::kAttackPickup));
    EXPECT_EQ(runState(world)._attackStrength, GetParam().strength);
    // The speed changes by its own factor, 0.5 * 0.5, whatever the strength multiplier is.
    EXPECT_FLOAT_EQ(runState(world)._attackSpeed, 0.25f);
    // The stored attribute is the next level's starting point again.
    EXPECT_EQ(store().getInt(keys::attackStrength), 5);
}

// 1342177280 is 5 doubled 28 times. One more doubling gives 2684354560, above the int limit of
// 2147483647, and would come out negative if it wrapped. With 1e30f the multiplier itself does not
// fit an int, and converting such a float is undefined in C++, so it has to be limited before the
// conversion.
INSTANTIATE_TEST_SUITE_P(PowerUp, AttackPickup,
                         ::testing::Values(AttackCase{1.5f, 5}, AttackCase{2.0f, 10},
                                           AttackCase{2.9f, 10}, AttackCase{3.0f, 15},
                                           // many pickups in one level saturate, never wrap
                                           AttackCase{2.0f, INT32_MAX, 1342177280},
                                           AttackCase{1e30f, INT32_MAX}));

struct RepairCase {
    int before;
    int after;
    int damageEffects; // judged on the raised value, before the cap
};

class RepairPickup : public PowerUps, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(RepairPickup, GivesHitPointsUpToTheMaximum) {
    build();
    // Replaces the full hit points the ship has after build, so the pickup starts from the case's
    // value.
    health->CurrentHealth = GetParam().before;
    ASSERT_TRUE(touchShip(content::kRepairPickup));
    EXPECT_EQ(health->CurrentHealth, GetParam().after);
    // Damage effects are children of the ship, so they are counted there by name. With 2 hit
    // points the repair gives 14 and one effect shows; with 10 it gives 22 and none does.
    int effects = 0;
    for (const eng::Transform* c : ship->transform().children())
        effects += c->gameObject().name() == content::kShipDamage;
    EXPECT_EQ(effects, GetParam().damageEffects);
}

INSTANTIATE_TEST_SUITE_P(PowerUp, RepairPickup,
                         ::testing::Values(RepairCase{15, 20, 0}, // overshoots: ends at the maximum
                                           RepairCase{20, 20, 0}, RepairCase{2, 14, 1},
                                           // judged on 22 of 20, not on the 10 before
                                           RepairCase{10, 20, 0}));

TEST_F(PowerUps, OnlyTheShipCollects) {
    build(2, 0);
    // The three touchers overlap the pickup at x = 5, each with a body and a trigger sphere like a
    // real contact, so only their tags can be the reason that nothing is collected.
    for (const char* tag : {"Enemies", "Untagged", "Collectible"}) {
        GameObject& other = makeObject(std::string("Toucher") + tag);
        other.setTag(tag);
        other.transform().localPosition = {5, kHeight, 0};
        other.addComponent<eng::Rigidbody>();
        other.addComponent<eng::SphereCollider>().isTrigger = true;
    }
    const eng::Ref<GameObject> pickup = world.instantiate(
        *world.templates().find(content::kLuckPickup), {5, kHeight, 0}, eng::Quat::identity());
    stepFrames(3);
    // Must stop the test on failure, because the pickup is dereferenced below.
    ASSERT_TRUE(pickup);
    EXPECT_EQ(charges->ammo(), 0);
    EXPECT_EQ(generator->pickupsCollected(), 0);
    EXPECT_FALSE(collectSound->isPlaying());
    // The counter-check: the same pickup moved onto the ship is collected. Without it, a pickup
    // that reacts to nothing would pass the checks above.
    pickup->transform().setPosition(ship->transform().position());
    stepFrames(2);
    EXPECT_FALSE(pickup);
    EXPECT_EQ(generator->pickupsCollected(), 1);
}

// Which pickup the second draw picks: with draws from 1 to 1 only, the thresholds decide.
struct BandCase {
    const char* name;
    // Upper limits for the two draws: spawn for the first, the other three for the second.
    int spawn, attack, health, luck;
    const char* dropped; // empty for none
};

class DropRoll : public PowerUps, public ::testing::WithParamInterface<BandCase> {};

TEST_P(DropRoll, TheBandOfTheSecondDrawPicksThePickup) {
    const BandCase& c = GetParam();
    build();
    // The upper end is exclusive, so 2 leaves 1 as the only possible draw and takes chance out of
    // the test.
    generator->maxSpawnValue = 2;
    generator->spawnValue = c.spawn;
    // The bands are tried in the order attack, repair, luck. With all three at 1 a draw of 1 gives
    // the attack pickup; with attack at 0 it falls through to repair, and with repair at 0 as well
    // to luck.
    generator->attackSpawnValue = c.attack;
    generator->healthSpawnValue = c.health;
    generator->luckSpawnValue = c.luck;
    generator->collectibleSpeed = 3.0f;
    generator->GeneratePowerUp({2, kHeight, 6});
    const bool expectDrop = *c.dropped != '\0';
    EXPECT_EQ(generator->pickupsDropped(), expectDrop ? 1 : 0);
    // Goes through all three kinds, so a second pickup dropped beside the expected one is noticed
    // too.
    for (std::string_view kind :
         {content::kAttackPickup, content::kRepairPickup, content::kLuckPickup}) {
        const std::vector<GameObject*> found = named(kind);
        ASSERT_EQ(found.size(), kind == c.dropped ? 1u : 0u) << kind;
        if (found.empty())
            continue;
        // Exact equality works because no frame has run since the drop, so the pickup has not
        // moved yet.
        EXPECT_EQ(found[0]->transform().position(), (Vec3{2, kHeight, 6}));
        // Down the screen, towards the ship.
        shiptest::expectNear(found[0]->getComponent<eng::Rigidbody>()->velocity, {0, 0, -3});
    }
}

INSTANTIATE_TEST_SUITE_P(PowerUp, DropRoll,
                         ::testing::Values(BandCase{"Attack", 1, 1, 1, 1, "PickupAttack"},
                                           BandCase{"Repair", 1, 0, 1, 1, "PickupRepair"},
                                           BandCase{"Luck", 1, 0, 0, 1, "PickupLuck"},
                                           BandCase{"AboveEveryBand", 1, 0, 0, 0, ""},
                                           BandCase{"FirstDrawAboveTheThreshold", 0, 1, 1, 1, ""}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PowerUps, TheWallHurtsEveryEnemyItCrossesOnceWithFourTimesTheStrength) {
    // Comes before the enemies: enemy() makes a LevelInitialization of its own when it finds none,
    // and build would then add a second.
    build(2, 1);
    Health& near = enemy({-6, kHeight, -4}, 100);
    Health& middle = enemy({0, kHeight, 2}, 100);
    Health& far = enemy({6, kHeight, 8}, 100);
    Health& boss = enemy({3, kHeight, 0}, 100, 0.5f, "Boss");
    button->click();
    stepFrames(1);
    ASSERT_EQ(walls(), 1);
    GameObject& wall = *named(content::kPlasmaWall)[0];
    // The tolerance is wide because the wall has already been flying for part of a frame.
    shiptest::expectNear(wall.transform().position(), PlayerPowerUp::kWallOrigin, 0.5f);
    // Shots fired later grow stronger; the wall keeps what it was released with.
    runState(world)._attackStrength = 50;
    stepSeconds(3.0);
    // Strength 5 times 4 is 20, so 100 becomes 80. A second hit would leave 60, and a wall that
    // read the new strength of 50 would take 200.
    EXPECT_EQ(near.CurrentHealth, 80);
    EXPECT_EQ(middle.CurrentHealth, 80);
    EXPECT_EQ(far.CurrentHealth, 80);
    EXPECT_EQ(boss.CurrentHealth, 100);
    EXPECT_FALSE(wall.destroyPending());
    // Past the farthest enemy at z = 8, so all three were crossed in flight and the wall outlived
    // the hits.
    EXPECT_GT(wall.transform().position().z, 8.0f);
}

} // namespace
