// Ruvuruzav stones: their flight to the ship, their turn, their pickup and the run's count.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio_score_collect.hpp"
#include "content/drop_templates.hpp"
#include "content/enemies/enemy_templates.hpp"
#include "outcome/ruvuruzav_motion.hpp"
#include "outcome/score.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "support/scene_fixture.hpp"

namespace {

// The level's score object with its display and pickup sound, and the ship at the origin.
class StoneHarness : public SceneHarness {
public:
    // A count left over from an earlier run, so that a level which starts at 0 must have reset it.
    StoneHarness() { runState(world).aScore = 12; }

    // Without the sound, only the score object's name changes. Its audio source and collect
    // component are still there, so `sound` stays valid and can be checked for silence. Without
    // the score object, `display` and `sound` stay null and must not be used.
    void build(bool withScoreObject = true, bool withSound = true) {
        {
            eng::World::BuildScope scope(world);
            if (withScoreObject) {
                display = &makeObject("StoneCounter").addComponent<eng::Text>();
                // A text no count could give, so a correct display shows that it was rewritten at
                // the start.
                display->text = "stale";
                eng::GameObject& score = makeObject(withSound ? "ScoreManager" : "Score");
                score.setTag("GameController");
                score.addComponent<ScoreSystem>().aScoreText = display->gameObject();
                sound = &score.addComponent<eng::AudioSource>();
                score.addComponent<AudioScoreCollect>().collectClips = {
                    eng::AudioClip::silent("Pickup", 0.2)};
            }
            ship = &makeObject("Player");
            ship->setTag("Player");
            ship->addComponent<eng::Rigidbody>();
            ship->addComponent<eng::SphereCollider>().isTrigger = true;
        }
        stepFrames(1);
    }

    // A stone worth `value` at `at`, flying at `speed`.
    eng::GameObject& stone(eng::Vec3 at, int value = 5, float speed = 0.0f) {
        eng::World::BuildScope scope(world);
        eng::GameObject& s = makeObject("Stone");
        s.setTag("Collectible");
        s.transform().localPosition = at;
        s.addComponent<eng::Rigidbody>();
        auto& pickup = s.addComponent<eng::SphereCollider>();
        pickup.radius = 0.3f;
        pickup.isTrigger = true;
        // With the default speed of 0 the stone stays where it was put, and a test can decide by
        // position alone whether it touches anything.
        s.addComponent<RuvuruzavMagnetism>().speed = speed;
        s.addComponent<ScoreCollect>().aValue = value;
        return s;
    }

    eng::Text* display = nullptr;
    eng::AudioSource* sound = nullptr;
    eng::GameObject* ship = nullptr;
};

class Stones : public ::testing::Test, public StoneHarness {
protected:
    void TearDown() override { endWorld(); }
};

TEST_F(Stones, EachLevelStartsItsRunAtZero) {
    build();
    EXPECT_EQ(runState(world).aScore, 0);
    EXPECT_EQ(display->text, "0");
}

TEST_F(Stones, TouchingTheShipCountsShowsPlaysAndRemovesTheStone) {
    build();
    // Held through a Ref, which turns false once the object is destroyed. A plain reference could
    // not be tested after that.
    eng::Ref<eng::GameObject> s = stone({0.2f, 0, 0}, 5);
    stepFrames(3);
    EXPECT_FALSE(s);
    EXPECT_EQ(runState(world).aScore, 5);
    EXPECT_EQ(display->text, "5");
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(Stones, TwoStonesInOneStepBothCount) {
    build();
    stone({0.2f, 0, 0}, 5);
    // The values differ, so a wrong total also tells which stone was lost: 5 or 3 instead of 8.
    stone({-0.2f, 0, 0}, 3);
    stepFrames(3);
    EXPECT_EQ(runState(world).aScore, 8);
    EXPECT_EQ(display->text, "8");
}

TEST_F(Stones, AShipWithTwoCollidersCollectsAStoneOnce) {
    build();
    // The stone now overlaps two colliders of the same ship. Counting each contact would give 10
    // instead of 5.
    ship->addComponent<eng::BoxCollider>().isTrigger = true;
    stone({0.2f, 0, 0}, 5);
    stepFrames(3);
    EXPECT_EQ(runState(world).aScore, 5);
}

class StoneTouches : public ::testing::TestWithParam<const char*>, public StoneHarness {
protected:
    void TearDown() override { endWorld(); }
};

TEST_P(StoneTouches, AnythingButTheShipLeavesTheStoneAlone) {
    build();
    {
        eng::World::BuildScope scope(world);
        eng::GameObject& other = makeObject("Other");
        other.setTag(GetParam());
        // Five units from the ship, with the stone right beside it, so the stone touches this
        // object and nothing else. The tag is then the only thing that can decide.
        other.transform().localPosition = {0, 0, 5};
        other.addComponent<eng::SphereCollider>().isTrigger = true;
    }
    eng::Ref<eng::GameObject> s = stone({0, 0, 5.2f}, 5);
    stepFrames(3);
    EXPECT_TRUE(s);
    EXPECT_EQ(runState(world).aScore, 0);
    EXPECT_FALSE(sound->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Tags, StoneTouches,
                         ::testing::Values("Enemies", "Bullet", "Boundary", "Collectible",
                                           "Untagged"));

TEST_F(Stones, WithoutTheScoreObjectStonesStillCount) {
    build(false);
    // No score system exists to reset the 12 set by the harness, so the test does it.
    runState(world).aScore = 0;
    eng::Ref<eng::GameObject> s = stone({0.2f, 0, 0}, 4);
    stepFrames(3);
    EXPECT_FALSE(s);
    EXPECT_EQ(runState(world).aScore, 4);
}

TEST_F(Stones, WithoutThePickupSoundCollectionIsUnchanged) {
    build(true, false);
    stone({0.2f, 0, 0}, 4);
    stepFrames(3);
    EXPECT_EQ(runState(world).aScore, 4);
    EXPECT_EQ(display->text, "4");
    EXPECT_FALSE(sound->isPlaying());
}

// ------------------------------------------------------------ flight and turn

TEST_F(Stones, FlyStraightAtTheShipWithoutOvershooting) {
    build();
    eng::GameObject& s = stone({0, 0, 10}, 1, 6.0f);
    stepFrames(1); // start
    const float z0 = s.transform().position().z;
    stepFrames(30);
    // 6 units a second over 30 frames at 60 a second is 3 units. The distance is measured from
    // after the first frame, so the start is not counted.
    EXPECT_NEAR(z0 - s.transform().position().z, 6.0f * 30.0f / 60.0f, 1e-3f);
    EXPECT_EQ(s.transform().position().x, 0.0f);
    // A huge step lands on the ship, never beyond it.
    s.getComponent<RuvuruzavMagnetism>()->speed = 1e6f;
    // Collection is switched off, or the stone could be removed on reaching the ship before its
    // position is read. At this speed one frame covers more than 16,000 units, with about 7 left
    // to go.
    s.getComponent<ScoreCollect>()->setEnabled(false);
    stepFrames(1);
    EXPECT_EQ(s.transform().position(), ship->transform().position());
}

TEST_F(Stones, WithoutSpeedOrShipAStoneStaysPut) {
    build();
    eng::GameObject& still = stone({0, 0, 10}, 1, 0.0f);
    eng::GameObject& flying = stone({0, 0, -10}, 1, 6.0f);
    stepFrames(5);
    EXPECT_EQ(still.transform().position(), (eng::Vec3{0, 0, 10}));
    world.destroy(*ship);
    stepFrames(1);
    // Read one frame after the ship is destroyed, so the stone's position is compared only over
    // frames that had no ship to fly to.
    const eng::Vec3 stopped = flying.transform().position();
    stepFrames(20);
    EXPECT_EQ(flying.transform().position(), stopped);
}

// Puts a turning component on the object with the given axis. The speed keeps its default, and the
// returned component lets a test change it.
RuvuruzavRotation& spin(eng::GameObject& s, int x, int y, int z) {
    auto& r = s.addComponent<RuvuruzavRotation>();
    r.vectorX = x;
    r.vectorY = y;
    r.vectorZ = z;
    return r;
}

TEST_F(Stones, TurnAboutTheirOwnAxis) {
    build();
    eng::GameObject& s = makeObject("Spinning");
    // Tipped on its side, so its own vertical differs from the world's.
    const eng::Quat tipped = eng::Quat::euler(0, 0, 90);
    s.transform().localRotation = tipped;
    spin(s, 0, 1, 0); // at the default 10 degrees a second
    stepSeconds(9.0);
    const eng::Vec3 f = s.transform().localRotation * eng::Vec3::forward();
    // 9 seconds at 10 degrees a second make 90 degrees. The turn is applied inside the tipped
    // frame, so forward ends up along the world's vertical. Turning about the world's vertical
    // instead would leave it horizontal, and the check would fail.
    const eng::Vec3 expected = tipped * (eng::Quat::euler(0, 90, 0) * eng::Vec3::forward());
    EXPECT_NEAR(f.x, expected.x, 1e-3f);
    EXPECT_NEAR(f.y, expected.y, 1e-3f);
    EXPECT_NEAR(f.z, expected.z, 1e-3f);
}

TEST_F(Stones, AZeroAxisNeitherTurnsNorShrinksTheStone) {
    build();
    eng::GameObject& s = makeObject("Spinning");
    // At 90 degrees a second any turn would be plain after one second. The comparison with the
    // identity is exact, so a rotation that had lost its unit length would fail too.
    spin(s, 0, 0, 0).speed = 90;
    stepSeconds(1.0);
    EXPECT_EQ(s.transform().localRotation, eng::Quat::identity());
}

// ------------------------------------------------------------ the real stone template

TEST_F(Stones, TheDroppedStoneTurnsFliesToTheShipAndCounts) {
    build();
    // Has to come before find(), whose result is dereferenced without a check.
    content::enemies::registerEnemyTemplates(world);
    eng::GameObject& s = world.instantiate(*world.templates().find(content::kStoneTemplate),
                                           {3, 0, 8}, eng::Quat::identity());
    eng::Ref<eng::GameObject> ref = s;
    EXPECT_EQ(s.tag(), "Collectible");
    // Long enough to see the stone turn and come closer, short enough that it has not been
    // collected. The assertion on ref guards the uses of `s` that follow.
    stepFrames(10);
    ASSERT_TRUE(ref);
    EXPECT_NE(s.transform().localRotation, eng::Quat::identity());
    const float start = eng::Vec3{3, 0, 8}.magnitude();
    EXPECT_LT(eng::Vec3::distance(s.transform().position(), eng::Vec3{}), start);
    // Gives the stone time to cover the rest of its 8.5 units. After this `s` may refer to a
    // destroyed object, so only ref is looked at.
    stepSeconds(3.0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(runState(world).aScore, content::kStoneValue);
}

// ------------------------------------------------------------ the end screen's count-up

TEST_F(Stones, CountUpWritesZeroFirstRisesAndEndsOnTheTarget) {
    build();
    auto& counter = makeObject("Figure").addComponent<ScoreCounter>();
    auto& figure = counter.gameObject().addComponent<eng::Text>();
    counter.finalScore = figure;
    eng::log::Capture log;
    counter.StartCountTo(100);
    // Read before any frame is stepped, so index 0 holds what StartCountTo() wrote at once, and
    // index i holds the figure after i frames.
    std::vector<int> shown{std::stoi(figure.text)};
    for (int i = 0; i < 40; ++i) {
        stepFrames(1);
        shown.push_back(std::stoi(figure.text));
    }
    EXPECT_EQ(shown.front(), 0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // More than 20 values strictly between 0 and 100 show a gradual climb. A jump to the target
    // would also be sorted and would pass the check above.
    EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](int v) { return v > 0 && v < 100; }),
              20);
    // Half a second at 60 frames a second.
    EXPECT_LT(shown[29], 100);
    // 29 frames are 0.483 seconds and 31 are 0.517, on either side of the half second. Index 30
    // falls exactly on it, where rounding could decide, so it is not checked.
    EXPECT_EQ(shown[31], 100);
    // The frames after the target was reached must not carry the figure past it.
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(log.contains("Count to 0"));
}

} // namespace
