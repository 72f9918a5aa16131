/*
 * Checks sound effects by looking at a source's clip, play state and one-shots, mostly with silent
 * clips. The random sounds replace the source's clip, and one set of typed tests covers three such
 * behaviours through small adapter structs, predicting each draw with a second generator. Button
 * clicks go out as one-shots instead, so they may overlap. The enemy test attaches an output
 * device to see whether samples really reach it, and the collision tests follow a spawned effect
 * object rather than a sound.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "audio/audio_button_click.hpp"
#include "audio/audio_collision_effect.hpp"
#include "audio/audio_dida_hit.hpp"
#include "audio/audio_player_hit.hpp"
#include "audio/audio_score_collect.hpp"
#include "enemies/health.hpp"
#include "flow_fixture.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/physics/collider.hpp"
#include "support/scene_fixture.hpp"

namespace {

// The three sounds that draw a clip at random, each with its list and its remembered clip.
struct EnemyHit {
    using Behaviour = AudioDidaHit;
    // The number of empty slots the behaviour has when just added, before a test fills its list.
    static constexpr std::size_t slots = 3;
    static auto& list(Behaviour& b) { return b.hit; }
    static eng::ClipRef& chosen(Behaviour& b) { return b.hitClip; }
    static void sound(Behaviour& b) { b.DidaHit(); }
};
struct ShipHit {
    using Behaviour = AudioPlayerHit;
    static constexpr std::size_t slots = 2;
    static auto& list(Behaviour& b) { return b.playerHits; }
    static eng::ClipRef& chosen(Behaviour& b) { return b.audioClip; }
    static void sound(Behaviour& b) { b.PlayerHit(); }
};
struct StoneCollect {
    using Behaviour = AudioScoreCollect;
    static constexpr std::size_t slots = 3;
    static auto& list(Behaviour& b) { return b.collectClips; }
    static eng::ClipRef& chosen(Behaviour& b) { return b.playClip; }
    static void sound(Behaviour& b) { b.CollectSound(); }
};

// One fixture for the three kinds: Kind supplies the behaviour type and the access to its
// differently named members. The source is added before the behaviour, on the same object, where
// the behaviour is expected to find it.
template <class Kind> class RandomSound : public SceneFixture {
protected:
    using B = typename Kind::Behaviour;
    RandomSound() {
        eng::GameObject& o = makeObject("Speaker");
        source = &o.addComponent<eng::AudioSource>();
        behaviour = &o.addComponent<B>();
    }
    // Fills the list with named clips ("" for an empty slot).
    void fill(std::vector<std::string> names) {
        auto& list = Kind::list(*behaviour);
        // The default slots go first, so the range of the draw equals the number of names given.
        list.clear();
        for (const std::string& n : names)
            list.push_back(n.empty() ? nullptr : eng::AudioClip::silent(n, 0.4));
    }
    void sound() { Kind::sound(*behaviour); }

    eng::AudioSource* source = nullptr;
    B* behaviour = nullptr;
    // It stays in step only while the world's generator is used for nothing but these sounds, and
    // a test must draw from it once for each sound that draws.
    eng::Random replica{1}; // the world's generator, seeded alike
};

using Kinds = ::testing::Types<EnemyHit, ShipHit, StoneCollect>;
TYPED_TEST_SUITE(RandomSound, Kinds);

// Members are reached through this-> because the base class depends on the type parameter, and
// plain names would not be looked up there.
TYPED_TEST(RandomSound, StartsWithEmptySlotsOnItsOwnSource) {
    EXPECT_THAT(TypeParam::list(*this->behaviour), ::testing::SizeIs(TypeParam::slots));
    EXPECT_THAT(TypeParam::list(*this->behaviour), ::testing::Each(nullptr));
    this->stepFrames(1);
    EXPECT_EQ(this->behaviour->audioSource.get(), this->source);
}

TYPED_TEST(RandomSound, EachSoundDrawsAClipAndRestartsTheSource) {
    this->fill({"A", "B", "C", "D"});
    this->stepFrames(1);
    std::map<std::string, int> heard;
    for (int i = 0; i < 200; ++i) {
        this->sound();
        // The upper bound is excluded, so range(0, 4) gives 0 to 3, the valid indexes of the four
        // clips.
        const std::size_t expected = static_cast<std::size_t>(this->replica.range(0, 4));
        const eng::ClipRef chosen = TypeParam::chosen(*this->behaviour);
        ASSERT_EQ(chosen, TypeParam::list(*this->behaviour)[expected]) << i;
        EXPECT_EQ(this->source->clip, chosen);
        EXPECT_TRUE(this->source->isPlaying());
        EXPECT_EQ(this->source->timeSamples(), 0) << "a new sound cuts the last one off";
        EXPECT_TRUE(this->source->oneShots().empty());
        ++heard[chosen->name];
        // Steps of 0, 1 and 2 frames in turn, so some sounds follow in the same frame and others
        // cut into a clip that has already moved on.
        this->stepFrames(i % 3);
    }
    EXPECT_THAT(heard, ::testing::SizeIs(4));
}

TYPED_TEST(RandomSound, AnEmptySlotLeavesThatSoundSilent) {
    this->fill({"A", ""});
    this->stepFrames(1);
    int silent = 0;
    for (int i = 0; i < 40; ++i) {
        this->sound();
        // Index 1 is the empty slot. The draw must be made on each pass, also when it picks the
        // clip, or the replica would fall behind.
        const bool emptyDrawn = this->replica.range(0, 2) == 1;
        if (emptyDrawn) {
            ++silent;
            EXPECT_EQ(TypeParam::chosen(*this->behaviour), nullptr);
            EXPECT_EQ(this->source->clip, nullptr);
            EXPECT_FALSE(this->source->isPlaying()) << "and the sound before is cut off";
        } else {
            EXPECT_TRUE(this->source->isPlaying());
        }
        this->stepFrames(2);
    }
    // Makes sure the silent branch was reached; without it the test could pass having seen only
    // clips.
    EXPECT_GT(silent, 0);
}

TYPED_TEST(RandomSound, AnEmptyListOrNoSourceIsHarmless) {
    this->fill({});
    this->sound();
    // Both generators give the same next number only if the empty list used none; a single draw
    // would leave them one step apart.
    EXPECT_EQ(this->world.random().next(), this->replica.next()) << "nothing was drawn";
    EXPECT_FALSE(this->source->isPlaying());

    // An object without a source still remembers its pick.
    eng::GameObject& bare = this->makeObject("Bare");
    auto& b = bare.addComponent<typename TypeParam::Behaviour>();
    TypeParam::list(b) = {eng::AudioClip::silent("A", 0.3)};
    TypeParam::sound(b);
    EXPECT_EQ(TypeParam::chosen(b)->name, "A");
}

TYPED_TEST(RandomSound, SoundsInTheFrameItsObjectIsMade) {
    this->fill({"A"});
    this->sound(); // before its start
    EXPECT_TRUE(this->source->isPlaying());
}

// A hit on an enemy sounds on its own source, also the hit that kills it; that sound ends
// with the enemy's removal at the end of the frame.
class EnemyHitSound : public SceneFixture {
protected:
    // An output device that keeps no sound and only notes whether the block it pulled contained
    // any.
    class Device : public eng::AudioDevice {
    public:
        int sampleRate() const override { return 48000; }
        void refill(Producer& producer) override {
            std::vector<std::int16_t> pcm(1600);
            producer.produce(pcm);
            // Worked out anew for each block, so the flag speaks of the latest refill and falls
            // back to false when the sound ends.
            loud = std::any_of(pcm.begin(), pcm.end(), [](std::int16_t s) { return s != 0; });
        }
        bool loud = false;
    };

    EnemyHitSound() {
        auto owned = std::make_unique<Device>();
        // The output takes ownership below, so a plain pointer is kept for reading the flag. It is
        // valid only as long as the output holds the device.
        device = owned.get();
        world.system<eng::AudioOutput>().attach(world, std::move(owned));
    }

    Health& enemy(int hitPoints) {
        eng::GameObject& o = makeObject("Enemy");
        o.setTag("Enemies");
        auto& s = o.addComponent<eng::AudioSource>();
        s.outputGroup = "Effects";
        auto& sound = o.addComponent<AudioDidaHit>();
        // All three slots hold the same clip, so the outcome does not depend on which one is
        // drawn.
        sound.hit = {tone, tone, tone};
        auto& health = o.addComponent<Health>();
        health.MaxHealth = hitPoints;
        return health;
    }

    eng::log::Capture log; // the enemy has no level around it and says so
    Device* device = nullptr;
    eng::ClipRef tone = eng::AudioClip::silent("Hit", 0.5); // given sound below
};

TEST_F(EnemyHitSound, SoundsOnItsOwnSourceAndEndsWhenTheEnemyGoes) {
    // A silent clip yields only zero samples, so the device could not tell playing from stopped. A
    // copy filled with 0.5 takes its place, and this must happen before enemy() hands the clip
    // out.
    auto loudTone = std::make_shared<eng::AudioClip>(*tone);
    loudTone->pcm.assign(static_cast<std::size_t>(loudTone->samples), 0.5f);
    tone = loudTone;
    struct Case {
        int hitPoints;
        bool survives;
    };
    // One point of damage leaves the first enemy 4 of its 5 points and takes the second to 0.
    for (const Case c : {Case{5, true}, Case{1, false}}) {
        Health& h = enemy(c.hitPoints);
        // The reference turns false when the source is destroyed, which a plain pointer could not
        // report.
        eng::Ref<eng::AudioSource> source = h.getComponent<eng::AudioSource>();
        stepFrames(1);
        h.TakeDamage(1);
        // Even the killed enemy is still here right after the blow, as removal waits for the end
        // of the frame. That is why its source can be seen playing.
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->isPlaying()) << c.hitPoints;
        EXPECT_EQ(source->clip->name, "Hit");
        stepFrames(1);
        EXPECT_EQ(static_cast<bool>(source), c.survives);
        // The killed enemy's sound is already missing from this frame's block, since its source
        // went with it.
        EXPECT_EQ(device->loud, c.survives) << c.hitPoints;
        // The survivor is removed by hand so that its half-second tone does not run into the next
        // case.
        if (source)
            world.destroy(source->gameObject());
        stepFrames(1);
        EXPECT_FALSE(device->loud);
    }
}

class ButtonClicks : public SceneFixture {
protected:
    ButtonClicks() {
        eng::GameObject& o = makeObject("_TransportManager");
        source = &o.addComponent<eng::AudioSource>();
        clicks = &o.addComponent<AudioButtonClick>();
        // The position is the index passed to ButtonPressedAudio; slot 2 is left empty on purpose
        // for the test of missing clips.
        clicks->buttonPressed = {eng::AudioClip::silent("Section", 0.5),
                                 eng::AudioClip::silent("Upgrade", 0.5), nullptr,
                                 eng::AudioClip::silent("Level", 1.0)};
    }
    // Names the one-shots still sounding, in the order they were started; finished ones have
    // dropped out of the list.
    std::vector<std::string> heard() const {
        std::vector<std::string> names;
        for (const auto& shot : source->oneShots())
            names.push_back(shot.clip->name);
        return names;
    }
    eng::AudioSource* source = nullptr;
    AudioButtonClick* clicks = nullptr;
};

TEST_F(ButtonClicks, ClicksOverlapInsteadOfCuttingEachOtherOff) {
    clicks->ButtonPressedAudio(0); // in the frame the menu is built
    stepFrames(3);
    clicks->ButtonPressedAudio(0);
    clicks->ButtonPressedAudio(1);
    stepFrames(3);
    clicks->ButtonPressedAudio(3);
    EXPECT_THAT(heard(), ::testing::ElementsAre("Section", "Section", "Upgrade", "Level"));
    EXPECT_FALSE(source->isPlaying()) << "clicks leave the source's own clip alone";
    // The 0.5 s clips began at least three frames earlier and are over by now, while the 1 s clip,
    // started just before, has half its length left.
    stepSeconds(0.5);
    EXPECT_THAT(heard(), ::testing::ElementsAre("Level"));
}

TEST_F(ButtonClicks, AnIndexWithoutAClipPlaysNothing) {
    // An empty slot, the first index past the end, one far past it and a negative one.
    for (int index : {2, 4, 100, -1})
        clicks->ButtonPressedAudio(index);
    EXPECT_TRUE(source->oneShots().empty());
}

TEST_F(ButtonClicks, AnObjectWithoutASourceGetsOne) {
    eng::GameObject& o = makeObject("Bare");
    auto& b = o.addComponent<AudioButtonClick>();
    b.buttonPressed = {eng::AudioClip::silent("Click", 0.2)};
    // The source is there as soon as the component is added, with no frame stepped in between.
    auto* added = o.getComponent<eng::AudioSource>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->outputGroup, "Effects");
    b.ButtonPressedAudio(0);
    EXPECT_EQ(added->oneShots().size(), 1u);
}

TEST_F(FlowFixture, TheMainMenuHasItsTransportManager) {
    load("MainMenu");
    auto& clicks = on<AudioButtonClick>("_TransportManager");
    // The component's source reference is read only after a first frame has run.
    frames(1);
    ASSERT_NE(clicks.audioSource.get(), nullptr);
    EXPECT_EQ(clicks.audioSource->outputGroup, "Effects");
    for (std::size_t index : {0u, 1u, 3u}) {
        ASSERT_LT(index, clicks.buttonPressed.size());
        EXPECT_NE(clicks.buttonPressed[index], nullptr) << index;
    }
    EXPECT_LE(clicks.buttonPressed[3]->length(), 0.746) << "heard out before the Loader";
    clicks.ButtonPressedAudio(3);
    EXPECT_EQ(clicks.audioSource->oneShots().size(), 1u);
}

class CollisionEffect : public SceneFixture {
protected:
    CollisionEffect() {
        effect = &makeObject("Shield").addComponent<AudioCollisionEffect>();
        // The template is a name with a function that builds a fresh object on each trigger, so
        // the tests can find the effect by its name.
        effect->particleFX = {
            "Sparks", [](eng::World& w) -> eng::GameObject& { return w.createObject("Sparks"); }};
    }
    eng::Collider& visitor(const char* tag) {
        eng::GameObject& o = makeObject("Visitor");
        o.setTag(tag);
        // Away from the origin, so an effect left at the default position would be noticed.
        o.transform().setPosition({3, 0, 5});
        return o.addComponent<eng::SphereCollider>();
    }
    AudioCollisionEffect* effect = nullptr;
};

TEST_F(CollisionEffect, OnlyEnemiesGetTheEffect) {
    struct Case {
        const char* tag;
        bool effect;
    };
    for (const Case c : {Case{"Enemies", true}, Case{"Player", false}, Case{"Untagged", false},
                         Case{"Bullet", false}}) {
        eng::Collider& other = visitor(c.tag);
        // The callback is called directly, so no physics step or real overlap is needed.
        effect->onTriggerEnter(other);
        EXPECT_EQ(world.find("Sparks") != nullptr, c.effect) << c.tag;
        // The effect hangs under the enemy, so destroying the enemy has to take it along well
        // before its two seconds are up.
        world.destroy(other.gameObject());
        stepFrames(1);
        EXPECT_EQ(world.find("Sparks"), nullptr) << "goes with its enemy";
    }
}

TEST_F(CollisionEffect, TheEffectFollowsTheEnemyForTwoSeconds) {
    eng::Collider& enemy = visitor("Enemies");
    // A quarter turn makes the enemy's forward differ from the default, so the check below shows
    // that the effect takes on the rotation too.
    enemy.transform().setRotation(eng::Quat::euler(0, 90, 0));
    effect->onTriggerEnter(enemy);
    eng::GameObject* sparks = world.find("Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->transform().parent(), &enemy.transform());
    EXPECT_NEAR(eng::Vec3::distance(sparks->transform().position(), {3, 0, 5}), 0.0f, 1e-5f);
    EXPECT_NEAR(eng::Vec3::distance(sparks->transform().forward(), enemy.transform().forward()),
                0.0f, 1e-5f);
    // No frame is stepped before the next check: the effect moves at once because it is a child of
    // the enemy.
    enemy.transform().setPosition({-2, 0, 1});
    EXPECT_NEAR(eng::Vec3::distance(sparks->transform().position(), {-2, 0, 1}), 0.0f, 1e-5f);

    // 1.9 s and then 2.1 s in total lie either side of the two-second life. The enemy must still
    // be there afterwards, so only the effect is removed.
    stepSeconds(1.9);
    EXPECT_NE(world.find("Sparks"), nullptr);
    stepSeconds(0.2);
    EXPECT_EQ(world.find("Sparks"), nullptr);
    EXPECT_NE(world.find("Visitor"), nullptr);

    effect->particleFX = {};
    effect->onTriggerEnter(enemy);
    EXPECT_EQ(world.find("Sparks"), nullptr) << "no template, no effect";
}

} // namespace
