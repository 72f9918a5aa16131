/*
 * Checks the preference keys and what the main menu makes of the values stored under them. The key
 * builders give names, the catalogue pairs names with a type and a default, and the readers return
 * the stored value or else that default, warning when a key is unknown or of another type. The
 * menu tests write to the store first and load the scene afterwards, because the sliders, the
 * mixer, the balance and the playlist are compared with what was stored before the load. A log
 * capture has to be open before the calls whose warnings a test counts.
 */
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

#include "audio/archive_music.hpp"
#include "audio/playlist_manager.hpp"
#include "content/audio_assets.hpp"
#include "content/levels/level_table.hpp"
#include "flow/game_manager.hpp"
#include "flow/singleton.hpp"
#include "flow_fixture.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/store/memory_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

// Taken from the game's own level table, so the catalogue tests below follow the real campaign.
// Their key count expects 20 levels here; adding or removing one changes that total.
std::vector<std::string> campaignLevels() {
    return content::levels::gameLevels().campaign.levels();
}

TEST(StoreKeys, NamesAreBuiltExactly) {
    using keys::Difficulty;
    // These strings are the names under which progress is saved, so a changed one would orphan
    // existing values. The patterns are uneven: Normal leaves a bare underscore in the best kills
    // ("Level01_") and nothing before "BestScore", yet is spelled out in the star quotas. A ship
    // index out of range, such as 9, gives an empty name. levelName(1, 7) joins chapter and number
    // into "Level17".
    const std::pair<std::string, std::string> cases[] = {
        {keys::shipLevel(0), "_sdLevel"},
        {keys::shipThrusterLevel(1), "_fcbLevel_ThrusterSpeed"},
        {keys::shipAttackSpeedLevel(2), "_scLevel_AttackSpeed"},
        {keys::shipAttackPowerLevel(3), "_saLevel_AttackPower"},
        {keys::shipHullLevel(4), "_cpLevel_Hull"},
        {keys::shipPowerUp(1), "fcbPowerUp"},
        {keys::shipPowerUp(9), ""},
        {keys::levelName(0, 1), "Level01"},
        {keys::levelName(1, 7), "Level17"},
        {keys::levelUnlocked("Level23"), "Level23"},
        {keys::levelBestKills("Level01", Difficulty::Normal), "Level01_"},
        {keys::levelBestKills("Level01", Difficulty::Hard), "Level01_Hard"},
        {keys::levelBestKills("Level01", Difficulty::Insane), "Level01_Insane"},
        {keys::levelBestPercent("Level01", Difficulty::Normal), "Level01_BestScore"},
        {keys::levelBestPercent("Level12", Difficulty::Hard), "Level12_HardBestScore"},
        {keys::levelBestPercent("Level25", Difficulty::Insane), "Level25_InsaneBestScore"},
        {keys::levelStarQuota("Level01", Difficulty::Normal, 1), "Level01_NormalVC1S"},
        {keys::levelStarQuota("Level14", Difficulty::Insane, 3), "Level14_InsaneVC3S"},
        {keys::levelNormalQuota("Level02"), "Level02_NormalVC"},
    };
    for (const auto& [built, expected] : cases)
        EXPECT_EQ(built, expected);
}

TEST(StoreKeys, CatalogueHoldsEachKeyOnceWithItsTypeAndDefault) {
    // The total works out as 19 + 30 + 340 = 389 entries. The set refuses a name it already holds,
    // which exposes two patterns that build the same key.
    const auto all = keys::catalogue(campaignLevels());
    std::set<std::string> names;
    for (const auto& k : all)
        EXPECT_TRUE(names.insert(k.name).second) << "twice: " << k.name;
    // 19 global keys (the finger, vibration and three accessibility options among them), 6 per
    // ship, 17 per level of the 20.
    EXPECT_EQ(all.size(), 19u + 5u * 6u + 17u * 20u);

    // A StoredValue is compared by type as well as by number, so "_movement" with 0.0f would not
    // match an int 0.
    const std::pair<std::string, eng::StoredValue> expected[] = {
        {"_character", 2},
        {"DifficultySelected", 0},
        {"Language", 0},
        {"_count", 0},
        {"_movement", 0.0f},
        {"_attackStrength", 0},
        {"RecordedTime", std::string("03-07-2022")},
        {"ShipAboveFinger", 0},
        {"ReduceFlashes", 0},
        {"HighContrastShots", 0},
        {"LargerText", 0},
        {"Vibrations", 1},
        {"_scLevel", 1},
        {"_sdLevel_Hull", 1},
        {"cpPowerUp", 0},
        {"Level07", 0},
        {"Level25_InsaneVC3S", 1},
        {"Level11_", 0},
        {"Level01_NormalVC", 100},
    };
    for (const auto& [name, fallback] : expected) {
        auto it =
            std::find_if(all.begin(), all.end(), [&](const auto& k) { return k.name == name; });
        // Stops the test when the name is absent, since the next line dereferences the iterator.
        ASSERT_NE(it, all.end()) << name;
        EXPECT_EQ(it->fallback, fallback) << name;
    }
    EXPECT_TRUE(names.count("Level08_HardVC3S")) << "a finale is a level of the campaign";
    EXPECT_FALSE(names.count("Level17")) << "a chapter's listing key is no level";
}

TEST(StoreKeys, ReadersTakeTheCataloguesDefaults) {
    eng::MemoryStore store;
    eng::log::Capture log;
    for (const auto& k : keys::catalogue(campaignLevels())) {
        // Entries without a fixed fallback are passed over, so their defaults are not compared
        // here.
        if (!k.fixedFallback)
            continue;
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The reader has to be picked by the fallback's own type: reading a float key as
                // an int gives 0 and a warning, which would fail the check after the loops.
                if constexpr (std::is_same_v<T, std::string>)
                    EXPECT_EQ(keys::readString(store, k.name), v) << k.name;
                else if constexpr (std::is_same_v<T, float>)
                    EXPECT_EQ(keys::readFloat(store, k.name), v) << k.name;
                else
                    EXPECT_EQ(keys::readInt(store, k.name), v) << k.name;
            },
            k.fallback);
    }
    // Per-level keys of levels outside the campaign follow their pattern.
    const std::pair<const char*, int> patterns[] = {
        {"Level19", 0}, {"Level08_", 0}, {"Level36_NormalVC", 100}, {"Level17_HardVC2S", 1}};
    for (const auto& [key, fallback] : patterns)
        EXPECT_EQ(keys::readInt(store, key), fallback) << key;
    // The capture spans both loops, so this covers the catalogue's keys and the pattern keys
    // together.
    EXPECT_TRUE(log.warnings().empty());

    // 4 differs from the catalogue's default of 2, so the two sources cannot be confused.
    store.setInt(keys::character, 4);
    EXPECT_EQ(keys::readInt(store, keys::character), 4) << "a stored value wins";
}

TEST(StoreKeys, KeysOutsideTheCatalogueReadAsZeroWithAWarning) {
    eng::MemoryStore store;
    eng::log::Capture log;
    // Four reads, two kinds of failure: the first two names are unknown ("Level" alone lacks the
    // number its pattern needs), the other two exist with another type. All of them still return
    // an empty value of the type asked for.
    EXPECT_EQ(keys::readInt(store, "Nonsense"), 0);
    EXPECT_EQ(keys::readInt(store, "Level"), 0);
    EXPECT_EQ(keys::readInt(store, keys::movement), 0);
    EXPECT_EQ(keys::readString(store, keys::character), "");
    // Comparing the whole list fixes the order and the count too: one warning per read.
    EXPECT_EQ(log.warnings(),
              (std::vector<std::string>{
                  "Store key \"Nonsense\" is not in the key catalogue.",
                  "Store key \"Level\" is not in the key catalogue.",
                  "Store key \"_movement\" is a float in the key catalogue, not an int.",
                  "Store key \"_character\" is an int in the key catalogue, not a text."}));
}

TEST(StoreKeys, ResetBringsEveryKeyBackToItsDefault) {
    eng::World world;
    eng::PreferenceStore& store = world.store();
    const auto all = keys::catalogue(campaignLevels());
    for (const auto& k : all)
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // Every key gets a value unlike its default, otherwise a key that survived the
                // reset could pass unnoticed: 100 becomes 107, 0.0f becomes 7.0f. The cast keeps
                // the key's own type in the variant.
                if constexpr (std::is_same_v<T, std::string>)
                    store.setString(k.name, "01-01-2030");
                else
                    store.put(k.name, eng::StoredValue{static_cast<T>(v + 7)});
            },
            k.fallback);
    store.deleteAll();
    for (const auto& k : all) {
        EXPECT_FALSE(store.hasKey(k.name)) << k.name;
        // The raw store knows no catalogue defaults and hands back the caller's fallback, here 2,
        // once the key is gone.
        EXPECT_EQ(store.getInt(k.name, 2), 2) << k.name;
    }
}

using MenuManager = FlowFixture;

TEST_F(MenuManager, VolumeSlidersKeepTheSceneValueWhileNoVolumeIsStored) {
    load("MainMenu");
    auto& gm = on<GameManager>("_GameManager");
    EXPECT_FLOAT_EQ(gm.m_MusicSlider->value(), 0.8f);
    EXPECT_FLOAT_EQ(gm.m_SoundSlider->value(), 0.8f);
}

TEST_F(MenuManager, VolumeSlidersComeFromTheStore) {
    // Two different values, so that a menu mixing up the music and sound keys would fail.
    store().setFloat(keys::optionVolume, 0.25f);
    store().setFloat(keys::soundVolume, 0.5f);
    load("MainMenu");
    auto& gm = on<GameManager>("_GameManager");
    EXPECT_FLOAT_EQ(gm.m_MusicSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(gm.m_SoundSlider->value(), 0.5f);
}

// What the store holds for both volumes (nothing, when absent), the slider value the menu
// starts with, and whether that earns a warning.
struct StoredVolume {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Absent means that neither key is written, which is not the same as a stored 0.
    std::optional<float> stored;
    float slider;
    bool warned;
};

// FlowFixture is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class VolumesAtStart : public FlowFixture, public ::testing::WithParamInterface<StoredVolume> {};

TEST_P(VolumesAtStart, TheMixerFollowsTheSlidersBeforeAnyDrag) {
    const StoredVolume& c = GetParam();
    if (c.stored) {
        store().setFloat(keys::optionVolume, *c.stored);
        store().setFloat(keys::soundVolume, *c.stored);
    }
    // Opened before the load, because the warnings come while the menu starts.
    eng::log::Capture log;
    load("MainMenu");
    auto& gm = on<GameManager>("_GameManager");
    EXPECT_FLOAT_EQ(gm.m_MusicSlider->value(), c.slider);
    EXPECT_FLOAT_EQ(gm.m_SoundSlider->value(), c.slider);
    const auto& mixer = world.system<eng::AudioMixer>();
    for (const std::string_view parameter :
         {eng::AudioMixer::musicParameter, eng::AudioMixer::effectsParameter}) {
        // Starts at a value no case expects: sliders up to 1.0 give 0 dB or less, so a parameter
        // left unwritten would show.
        float decibels = 1;
        ASSERT_TRUE(mixer.getFloat(parameter, decibels));
        // The slider is linear and the mixer logarithmic: 0.25 gives about -12 dB, 1.0 gives 0 dB
        // and the lowest slider value, 0.0001, gives -80 dB.
        EXPECT_NEAR(decibels, 20.0f * std::log10(c.slider), 1e-4) << parameter;
    }
    // Both keys hold the same bad value, hence one warning for music and one for sound.
    EXPECT_EQ(log.warnings().size(), c.warned ? 2u : 0u);
}

// Unusable values are repaired in two ways. Not-a-number has no nearest valid value, so the
// scene's 0.8 stays. Numbers out of range are clamped: 5.0 to 1.0, and 0 or -3.0 to 0.0001, as the
// logarithm of 0 has no finite value.
INSTANTIATE_TEST_SUITE_P(
    Stored, VolumesAtStart,
    ::testing::Values(StoredVolume{"Missing", std::nullopt, 0.8f, false}, // the scene's -1.9 dB
                      StoredVolume{"SameAsTheScene", 0.8f, 0.8f, false},
                      StoredVolume{"Quarter", 0.25f, 0.25f, false},
                      StoredVolume{"Full", 1.0f, 1.0f, false},
                      StoredVolume{"NotANumber", std::nanf(""), 0.8f, true},
                      StoredVolume{"AboveTheRange", 5.0f, 1.0f, true},
                      StoredVolume{"Zero", 0.0f, 0.0001f, true},
                      StoredVolume{"Negative", -3.0f, 0.0001f, true}),
    [](const ::testing::TestParamInfo<StoredVolume>& p) { return std::string(p.param.name); });

TEST_F(MenuManager, StartShowsTheBalancePlaysTheMenuThemeAndBuildsThePlaylist) {
    store().setInt(keys::count, 1234);
    store().setInt("Level08", 1);
    store().setInt("Level19", 2); // only 1 unlocks
    content::clip("MenuTheme");   // decoded already, as on any visit after the first
    load("MainMenu");
    frames(1);
    EXPECT_EQ(on<GameManager>("_GameManager").ruvuruzavCount->text, "1234");

    auto& music = on<eng::AudioSource>("ArchiveMusic");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.clip, on<ArchiveMusic>("ArchiveMusic").menuMusic);

    auto& playlist = on<PlaylistManager>("Canvas/Jukebox");
    // Two of the ten entries are open although the test set just Level08 to 1, so one is open
    // without any key stored here.
    EXPECT_EQ(playlist.playlist, (std::vector<bool>{true, false, true, false, false, false, false,
                                                    false, false, false}));
    // The button pictures must agree with the flags: entry 2 is open and entry 1 locked.
    EXPECT_EQ(playlist.buttons[2]->getComponent<eng::Image>()->sprite, playlist.spritePlay);
    EXPECT_EQ(playlist.buttons[1]->getComponent<eng::Image>()->sprite, playlist.spriteLock);

    store().setInt(keys::count, 50);
    // The balance text is refreshed by this call, without loading the menu again.
    on<GameManager>("_GameManager").UpdateRuvuruzavCount();
    EXPECT_EQ(on<GameManager>("_GameManager").ruvuruzavCount->text, "50");
}

TEST_F(MenuManager, OneMusicObjectSurvivesEverySceneChange) {
    content::clip("MenuTheme"); // decoded already, as on any visit after the first
    load("MainMenu");
    frames(1);
    Singleton* first = Singleton::instance(world);
    // Without this stop, a missing object would pass the comparisons below as null equal to null,
    // and the last line would dereference it.
    ASSERT_NE(first, nullptr);

    load("Level01");
    frames(1);
    EXPECT_EQ(Singleton::instance(world), first);
    load("MainMenu");
    frames(2);
    EXPECT_EQ(Singleton::instance(world), first);
    // Equal pointers alone would not reveal a second music object left by the menu's second load,
    // so the objects are counted as well.
    EXPECT_EQ(world.findObjectsOfType<Singleton>().size(), 1u);
    EXPECT_TRUE(first->getComponent<eng::AudioSource>()->isPlaying());
}

} // namespace
