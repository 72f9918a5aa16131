/*
 * Checks which objects bot_sight::forEachTagged hands to its callback for a given collision layer
 * and tag. The case builds named objects in the fixture's world, puts sphere colliders on them or
 * on their children, and compares the names visited with an expected list. The collision layers
 * are registered in the constructor, before any object exists.
 */
#include "app/bot_sight.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/collision_layers.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"

namespace {

class BotSight : public testing::Test {
protected:
    BotSight() { content::registerCollisionLayers(world); }

    eng::GameObject& tagged(const std::string& name, const std::string& tag) {
        eng::GameObject& o = world.createObject(name);
        o.setTag(tag);
        return o;
    }
    static void sphere(eng::GameObject& o) { o.addComponent<eng::SphereCollider>().radius = 0.5f; }

    // Names are kept in the order of the visits, so comparing with a vector also checks order and
    // repeats: an object visited twice would be listed twice.
    std::vector<std::string> seen(content::Layer layer, const char* tag) {
        std::vector<std::string> names;
        bot_sight::forEachTagged(world, layer, tag,
                                 [&](eng::GameObject& o) { names.push_back(o.name()); });
        return names;
    }

    eng::World world;
};

TEST_F(BotSight, SeesEachLiveObjectOfAKindOnce) {
    eng::GameObject& plain = tagged("plain", "Enemies");
    sphere(plain);
    // Two colliders, one of them on a child: still one enemy.
    eng::GameObject& twin = tagged("twin", "Enemies");
    sphere(twin);
    sphere(world.createObject("wing", &twin.transform()));
    // Its collider on a child only: the enemy is the tagged parent.
    eng::GameObject& hull = tagged("hull", "Enemies");
    sphere(world.createObject("shell", &hull.transform()));
    eng::GameObject& hidden = tagged("hidden", "Enemies");
    sphere(hidden);
    hidden.setActive(false);
    eng::GameObject& going = tagged("going", "Enemies");
    sphere(going);
    // No frame is stepped between this and the query, so the object has to be out of sight at
    // once.
    world.destroy(going);
    sphere(tagged("stone", "Collectible"));
    sphere(world.createObject("untagged"));

    EXPECT_EQ(seen(content::Layer::Enemy, "Enemies"),
              (std::vector<std::string>{"plain", "twin", "hull"}));
    EXPECT_EQ(seen(content::Layer::Stone, "Collectible"), (std::vector<std::string>{"stone"}));
    EXPECT_TRUE(seen(content::Layer::EnemyShot, "EnemyShot").empty());
}

} // namespace
