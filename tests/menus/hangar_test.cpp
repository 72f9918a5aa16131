// The hangar of the main menu as a player meets it: the shown ship and its run values, upgrades
// bought with the stored stones, the ship chooser's icons, the progress reset and the admin
// controls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_button_click.hpp"
#include "content/menu/progress_controls.hpp"
#include "flow/level_initialization.hpp"
#include "flow_fixture.hpp"
#include "menus/character_selection.hpp"
#include "menus/player_level_manager.hpp"
#include "menus/progress_reset.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"

namespace {

// Names of the rows in the hangar panel, spelled as the scene has them. They are not the store's
// names: row 2 is stored as AttackPower and row 3 as Hull. The tests address a row by its index
// here.
const char* const kAttributes[] = {"ThrusterSpeed", "AttackSpeed", "AttackStrenght",
                                   "ShipStructure"};

class Hangar : public FlowFixture {
protected:
    // Loads the menu anew each time, so a second call also ends the menu that was open. Whatever a
    // test wants the menu to read while opening must be stored before this.
    void openMenu() {
        load("MainMenu");
        frames(1);
    }
    void openHangar() {
        openMenu();
        click("Canvas/SectionBar/HangarSection");
    }
    // Presses a button and runs a frame, so that the effects can be read right after. A missing
    // path fails the test but returns only from this helper: the calling test goes on.
    void click(const std::string& path) {
        eng::GameObject* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<eng::Button>()->click();
        frames(1);
    }
    // Looked up on each call, so it is the present menu's manager even after a reload. A reference
    // kept across openMenu would not be.
    PlayerLevelManager& hangar() { return on<PlayerLevelManager>("_GameManager"); }
    std::string text(const std::string& path) { return on<eng::Text>(path).text; }
    std::string attributeText(int a) {
        return text(std::string("Canvas/HangarPanel/") + kAttributes[a] + "/LevelName");
    }
    std::string priceText(int a) {
        return text(std::string("Canvas/HangarPanel/") + kAttributes[a] + "/Upgrade/Text");
    }
    std::string notice() { return text("Canvas/NotificationPanel/NotificationText"); }
    // Read back from the store, not from the menu's own fields, so the checks see what has been
    // saved for a run.
    ships::RunValues runValues() { return ships::storedRunValues(store()); }
    // -1 means that the key is missing, which a plain 0 could not tell apart from a stored 0.
    int stored(std::string_view key) { return store().getInt(key, -1); }
    // How often the upgrade click (sound 1) has been started and is still sounding.
    int upgradeSounds() {
        auto& click = on<AudioButtonClick>("_TransportManager");
        int n = 0;
        for (const auto& shot : click.audioSource->oneShots())
            n += shot.clip == click.buttonPressed[1] ? 1 : 0;
        return n;
    }
    eng::Color iconTint(int i) {
        return on<eng::Image>("Canvas/HangarPanel/CharacterIcons/Icon" + std::to_string(i)).color;
    }
    // The ship in an icon is a model with a material of its own, so it is dimmed separately from
    // the icon's tint.
    eng::Color iconModelColor(int i) {
        return on<eng::MeshRenderer>("Canvas/HangarPanel/CharacterIcons/Icon" + std::to_string(i) +
                                     "/IconStage/Model")
            .material.color;
    }
};

TEST_F(Hangar, AnEmptyStoreShowsShipTwoAtLevelOneAndStoresItsRunValues) {
    openMenu();
    // The values are movement, attack speed, attack strength, structure and shot speed, in that
    // order.
    EXPECT_EQ(runValues(), (ships::RunValues{8.05f, 0.5312f, 5, 21, 30.0f}));
    for (const char* key : {"_scLevel_ThrusterSpeed", "_scLevel_AttackSpeed",
                            "_scLevel_AttackPower", "_scLevel_Hull"})
        EXPECT_EQ(stored(key), 1) << key;
    // The open question answered: the overall level is stored under the ship's own key.
    EXPECT_EQ(stored("_scLevel"), 1);
    EXPECT_FALSE(store().hasKey(keys::character)) << "the chooser writes only when touched";

    click("Canvas/SectionBar/HangarSection");
    EXPECT_EQ(text("Canvas/HangarPanel/ShipName"), "Chariot des Dieux"); // no language: French
    EXPECT_EQ(text("Canvas/HangarPanel/ShipLevel"), "Niveau 1");
    const char* const french[] = {"Vitesse I", "Vélocité I", "Force I", "Structure I"};
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(attributeText(a), french[a]);
        EXPECT_EQ(priceText(a), "466");
    }
    EXPECT_EQ(hangar().level, 1);
}

// One purchase of the thruster upgrade: what the store holds before the click, then what the store
// and the screen must show after it.
struct Purchase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    int balance;
    int thruster; // stored level of ship 2's thruster
    int balanceAfter;
    int thrusterAfter;
    const char* notice;
    const char* levelName;
    // The price shown after the click, which is that of the next step. It reads 0 once the top
    // level is reached.
    const char* price;
    float movement;
    bool feedback; // sound 1 and the particles
};

class HangarPurchase : public Hangar, public ::testing::WithParamInterface<Purchase> {};

TEST_P(HangarPurchase, ChargesTheFullPriceOrSaysWhy) {
    const Purchase& c = GetParam();
    store().setInt(keys::language, 1);
    // Balance and level are stored before the hangar opens, because the menu takes the ship's
    // levels from the store as it starts.
    store().setInt(keys::count, c.balance);
    store().setInt("_scLevel_ThrusterSpeed", c.thruster);
    openHangar();
    click("Canvas/HangarPanel/ThrusterSpeed/Upgrade");

    EXPECT_EQ(stored(keys::count), c.balanceAfter);
    EXPECT_EQ(text("Canvas/Header/RuvuruzavCount"), std::to_string(c.balanceAfter));
    EXPECT_EQ(stored("_scLevel_ThrusterSpeed"), c.thrusterAfter);
    EXPECT_EQ(store().getFloat(keys::movement), c.movement);
    EXPECT_EQ(attributeText(0), c.levelName);
    EXPECT_EQ(priceText(0), c.price);
    ASSERT_NE(world.find("Canvas/NotificationPanel"), nullptr) << "the notice is up";
    EXPECT_EQ(notice(), c.notice);
    EXPECT_EQ(upgradeSounds(), c.feedback ? 1 : 0);
    EXPECT_EQ(on<eng::ParticleSystem>("Canvas/HangarPanel/UpgradeFX").isPlaying(), c.feedback);
    // The other attributes stay where they were.
    EXPECT_EQ(stored("_scLevel_AttackSpeed"), 1);
    EXPECT_EQ(store().getFloat(keys::attackSpeed), 0.5312f);
}

// The edges of a purchase. With 465 the price of 466 is not met; with exactly 466 it is, which
// leaves 0. The step from level 4 to 5 costs 3000 - 691 = 2309. At level 5 the 3000 would be
// plenty, so it is the top level that refuses, and nothing is charged.
INSTANTIATE_TEST_SUITE_P(
    ShipTwo, HangarPurchase,
    ::testing::Values(
        Purchase{"OneShort", 465, 1, 465, 1, "Require more Ruvuruzavs to upgrade ship.", "Speed I",
                 "466", 8.05f, false},
        Purchase{"JustEnough", 466, 1, 0, 2, "Ship Upgraded!", "Speed II", "1096", 8.84f, true},
        Purchase{"FourToFive", 3000, 4, 691, 5, "Ship Upgraded!", "Speed V", "0", 12.08f, true},
        Purchase{"AtTheTop", 3000, 5, 3000, 5,
                 "You have attained the maximum level for this version of the game.", "Speed V",
                 "0", 12.08f, false}),
    [](const ::testing::TestParamInfo<Purchase>& p) { return p.param.name; });

TEST_F(Hangar, FrenchNoticesAndUnknownButtons) {
    openHangar();
    // Nothing has been stored, so the balance cannot pay the 466 and the notice comes in French.
    hangar().UpgradeButton("ThrusterSpeed");
    EXPECT_EQ(notice(), "Nécessite plus d'Ruvuruzavs pour améliorer le vaisseau");
    // Changed while the menu is open: a purchase has to go by the balance in the store at that
    // moment.
    store().setInt(keys::count, 5000);
    // There is money enough for any first step, so an unchanged balance shows that the unknown
    // name itself is ignored.
    hangar().UpgradeButton("Wings"); // no such upgrade
    EXPECT_EQ(stored(keys::count), 5000);
    hangar().UpgradeButton("ShipStructure");
    EXPECT_EQ(notice(), "Vaisseau amélioré!");
    EXPECT_EQ(attributeText(3), "Structure II");
    // One level takes the structure from 21 to 26.
    EXPECT_EQ(store().getInt(keys::structure), 26);
}

struct ShipCase {
    int ship;
    int damageLevel;
    int attackStrength;
    // 0 stands for a ship without shots, whose shot speed must not remain from the ship chosen
    // before.
    float velocity;
};

// The damage level sets both values, by a rule that differs from ship to ship. For ship 4 the shot
// speed gains 7.5 a level: level 3 gives 30 + 2 * 7.5 = 45 and level 4 gives 52.5, while its
// strength, a whole number, only moves from 2 to 3.
TEST_F(Hangar, EachShipsDamageLevelGivesItsStrengthAndShotSpeed) {
    const ShipCase cases[] = {
        {1, 1, 10, 60.0f}, {1, 3, 16, 60.0f}, {1, 5, 24, 60.0f}, // the lance: always 60
        {3, 1, 9, 0.0f},   {3, 5, 15, 0.0f},                     // the nova: no shots
        {4, 1, 2, 30.0f},  {4, 3, 2, 45.0f},  {4, 4, 3, 52.5f},
        {4, 5, 3, 60.0f},  {0, 2, 16, 26.4f},
    };
    openMenu();
    for (const ShipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "ship " << c.ship << " damage " << c.damageLevel);
        // Ship 2 first, so the shot speed it leaves must be overwritten (or cleared).
        hangar().CharacterSelect(2);
        // The level is put into the fields of all four other ships, so the loop need not know
        // which field belongs to the chosen one. It is done before the ship is selected, because
        // selecting is what works out the run values.
        hangar().sdLevel_AttackPower = hangar().fcbLevel_AttackPower =
            hangar().saLevel_AttackPower = hangar().cpLevel_AttackPower = c.damageLevel;
        hangar().CharacterSelect(c.ship);
        EXPECT_EQ(store().getInt(keys::attackStrength), c.attackStrength);
        EXPECT_EQ(store().getFloat(keys::velocity), c.velocity);
        // Selecting a ship also writes its level back, under that ship's own key.
        EXPECT_EQ(stored(keys::shipAttackPowerLevel(c.ship)), c.damageLevel);
    }
}

// The four levels are averaged and the fraction is dropped: 3, 3, 3, 2 add up to 11, and 11 / 4 =
// 2.75 shows as level 2.
TEST_F(Hangar, TheOverallLevelIsTheTruncatedMean) {
    struct Case {
        int levels[4];
        int overall;
    };
    const Case cases[] = {{{2, 1, 1, 1}, 1},
                          {{4, 1, 1, 1}, 1}, // a mean of 1.75
                          {{3, 3, 3, 2}, 2},
                          {{5, 5, 5, 5}, 5}};
    store().setInt(keys::language, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overall);
        // Writes ship 2's levels under the store's names, which differ from the row names in
        // kAttributes for the last two.
        for (int a = 0; a < 4; ++a)
            store().setInt(std::string("_scLevel_") + (a == 0   ? "ThrusterSpeed"
                                                       : a == 1 ? "AttackSpeed"
                                                       : a == 2 ? "AttackPower"
                                                                : "Hull"),
                           c.levels[a]);
        // Opens a new menu for each case, since the levels just stored are read as it starts.
        openHangar();
        EXPECT_EQ(text("Canvas/HangarPanel/ShipLevel"), "Level " + std::to_string(c.overall));
        EXPECT_EQ(stored("_scLevel"), c.overall);
    }
}

TEST_F(Hangar, AStoredLevelOutsideOneToFiveIsSkipped) {
    store().setInt(keys::language, 1);
    store().setInt("_scLevel_Hull", 9);
    // A value to recognise: finding 44 afterwards would mean that the structure had not been
    // written at all.
    store().setInt(keys::structure, 44);
    openHangar();
    EXPECT_EQ(stored("_scLevel_Hull"), 9) << "not rewritten";
    EXPECT_EQ(store().getInt(keys::structure), 0) << "the hull field keeps what it held";
    // The skipped level leaves its row without a name, while the next check shows that the other
    // rows are filled as usual.
    EXPECT_EQ(attributeText(3), "");
    EXPECT_EQ(attributeText(0), "Speed I");
}

TEST_F(Hangar, TheChooserLightsTheChosenIconAndShowsItsShip) {
    store().setInt(keys::language, 1);
    // Ship 4's hull is at level 3, which accounts for the structure of 18 in its run values below.
    // The other levels are not stored and count as 1.
    store().setInt("_cpLevel_Hull", 3);
    openHangar();
    // Looks at all the icons, so that a second lit one fails as much as a chosen one left dark.
    const auto lit = [this](int chosen) {
        for (int i = 0; i < ships::shipCount; ++i)
            EXPECT_EQ(iconTint(i),
                      i == chosen ? CharacterSelection::kChosen : CharacterSelection::kDimmed)
                << "icon " << i;
    };
    lit(2);
    EXPECT_EQ(on<eng::Image>("Canvas/HangarPanel/CharacterImage").sprite, "Ship2");
    // The dimmed icons' ships are drawn at half their colour.
    EXPECT_FLOAT_EQ(iconModelColor(0).r * 2.0f, iconModelColor(2).r);

    click("Canvas/HangarPanel/CharacterIcons/Icon4");
    lit(4);
    EXPECT_EQ(stored(keys::character), 4);
    EXPECT_EQ(text("Canvas/HangarPanel/ShipName"), "Raging Pony");
    EXPECT_EQ(on<eng::Image>("Canvas/HangarPanel/CharacterImage").sprite, "Ship4");
    EXPECT_EQ(runValues(), (ships::RunValues{10.74f, 0.5312f, 2, 18, 30.0f}));
    // One more frame before looking at the turntable, where the new ship's model must have
    // replaced the old one.
    frames(1);
    EXPECT_TRUE(world.find("Canvas/HangarPanel/Turntable/Ship4") != nullptr);
    EXPECT_TRUE(world.find("Canvas/HangarPanel/Turntable/Ship2") == nullptr);

    // A click on the icon already chosen must leave it chosen and not toggle it.
    click("Canvas/HangarPanel/CharacterIcons/Icon4");
    lit(4);
    EXPECT_EQ(stored(keys::character), 4);

    // The next visit opens on the stored ship.
    openHangar();
    lit(4);
    EXPECT_EQ(text("Canvas/HangarPanel/ShipName"), "Raging Pony");
}

TEST_F(Hangar, AFingerDraggedAcrossThePictureTurnsTheShip) {
    openHangar();
    eng::Transform& turntable = world.find("Canvas/HangarPanel/Turntable")->transform();
    // The turn about the vertical axis in degrees, worked out from the quaternion. It holds
    // because the turntable turns about that axis alone: after a quarter turn y equals w, atan2
    // gives 45 degrees and doubling makes 90.
    const auto yaw = [&turntable] {
        const eng::Quat q = turntable.localRotation;
        return 2.0f * std::atan2(q.y, q.w) * 180.0f / 3.14159265f;
    };
    // The default screen is the reference one: screen pixels are reference pixels.
    const eng::Vec2 inPicture = on<eng::Image>("Canvas/HangarPanel/CharacterImage").rect.centre();
    const eng::Vec2 onAnIcon =
        on<eng::Button>("Canvas/HangarPanel/CharacterIcons/Icon0").rect.centre();
    struct Case {
        const char* name;
        eng::Vec2 from;
        float turned; // degrees, after a press and a drag of 100 pixels to the right
    };
    // In the picture, 100 pixels at 0.4 degrees each turn the ship by 40, negative for a drag to
    // the right. Elsewhere only its own slow turn is left: 18 degrees a second over two frames of
    // 1/60 s make 0.6. That turn must pause while the picture is held, since a single frame of it,
    // 0.3 degrees, exceeds the tolerance of 0.05.
    const Case cases[] = {{"in the picture", inPicture, -40.0f},
                          {"elsewhere", onAnIcon, 2 * 18.0f / 60.0f}}; // it turns by itself
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = yaw();
        // The press gets a frame of its own, because where the finger goes down decides whether
        // the drag belongs to the ship.
        world.input().touches = {eng::Touch{0, c.from, {}, eng::TouchPhase::Began}};
        frames(1);
        world.input().touches = {eng::Touch{0, c.from, {100, 0}, eng::TouchPhase::Moved}};
        world.input().pointerDelta = {100, 0};
        frames(1);
        // The finger is lifted and the movement cleared, so that the next case starts with no drag
        // under way.
        world.input().touches.clear();
        world.input().pointerDelta = {};
        EXPECT_NEAR(yaw() - before, c.turned, 0.05f);
    }
}

TEST_F(Hangar, NoOnTheResetChangesNothingAndYesErasesEverything) {
    store().setInt(keys::language, 1);
    store().setInt(keys::count, 500);
    store().setInt(keys::character, 4);
    store().setInt("Level02", 1);
    openMenu();
    click("Canvas/SectionBar/OptionsSection");
    // Counted after the menu has opened, because opening it writes entries of its own.
    const auto storedBefore = store().entries().size();
    // The question is opened twice so that the later check can tell whether listeners pile up on
    // its yes button.
    for (int opened = 0; opened < 2; ++opened) {
        click("Canvas/OptionsPanel/ResetButton");
        ASSERT_NE(world.find("YesButton"), nullptr);
        EXPECT_EQ(text("Canvas/OptionsPanel/ResetConfirm/ResetNotification/ResetQuestion"),
                  "This will erase all your progress. Are you sure you want to continue ?");
        click("NoButton");
        EXPECT_EQ(world.find("Canvas/OptionsPanel/ResetConfirm"), nullptr);
        EXPECT_EQ(store().entries().size(), storedBefore);
        EXPECT_EQ(stored(keys::count), 500);
    }
    // Moved volumes are saved as the menu ends, which must not outlive the erase.
    on<eng::Slider>("Canvas/OptionsPanel/MusicSlider").setValue(0.3f);
    on<eng::Slider>("Canvas/OptionsPanel/SoundSlider").setValue(0.4f);
    click("Canvas/OptionsPanel/ResetButton");
    EXPECT_EQ(on<eng::Button>("YesButton").onClick.listenerCount(), 1u)
        << "however often it opened, one yes is one reset";
    click("YesButton");
    // Two frames, as the fresh world below also gets, so both menus have had the same time to
    // write their defaults.
    frames(2);
    // Only what a menu writes on a new store: the volumes, saved as the old menu ended, are not.
    eng::World fresh;
    // A second world with a store of its own supplies the expected keys, so the test needs no list
    // of what a menu writes on its first visit.
    content::registerGame(fresh);
    eng::scenes(fresh).loadNow(fresh, eng::scenes(fresh).buildIndexOf("MainMenu"));
    fresh.step(1.0 / 60.0);
    fresh.step(1.0 / 60.0);
    // Takes the keys alone, in the store's order; the values that matter are checked one by one
    // below.
    const auto keysOf = [](const eng::PreferenceStore& s) {
        std::vector<std::string> out;
        for (const eng::StoredEntry& e : s.entries())
            out.push_back(e.key);
        return out;
    };
    EXPECT_EQ(keysOf(store()), keysOf(fresh.store()));
    EXPECT_FALSE(store().hasKey(keys::optionVolume));
    EXPECT_EQ(text("Canvas/Header/RuvuruzavCount"), "0");
    EXPECT_EQ(stored(keys::count), -1);
    EXPECT_EQ(stored("Level02"), -1);
    EXPECT_EQ(stored("Level01"), 1) << "the level selection opened again";
    EXPECT_EQ(stored(keys::character), -1);
    EXPECT_EQ(runValues(), (ships::RunValues{8.05f, 0.5312f, 5, 21, 30.0f})) << "ship 2 again";
    EXPECT_EQ(text("Canvas/PlayPanel/ChapterPanel/ChapterName"), "Chapitre 1") << "French again";
}

// Text stands where the menu expects a number. Opening the menu, showing the options and leaving
// must not write a default over it, as no control has been touched.
TEST_F(Hangar, AValueTheMenuCannotReadKeepsItsRowWhenTheMenuOnlyShowsItsDefault) {
    // As the store leaves a row it cannot read: missing for the reader, bytes in the file.
    store().setString(keys::difficultySelected, "from a newer game");
    store().setString(keys::optionVolume, "from a newer game");
    openMenu();
    click("Canvas/SectionBar/OptionsSection");
    openMenu(); // the menu ends, saving what it saves on the way out
    EXPECT_EQ(store().getString(keys::difficultySelected), "from a newer game");
    EXPECT_EQ(store().getString(keys::optionVolume), "from a newer game");
}

// The admin controls exist only when asked for.
class AdminControls : public Hangar {
protected:
    // The switch is set for the whole process, not for one world. Turning it off here, even after
    // a failed check, keeps the controls out of the tests that follow.
    ~AdminControls() override { content::setAdminControls(false); }
};

TEST_F(AdminControls, AddRuvuruzavCreditsTheBalanceAndShowsIt) {
    store().setInt(keys::count, 250);
    openMenu();
    EXPECT_EQ(world.find("Canvas/AdminPanel"), nullptr) << "a player never sees them";
    // The component sits on the manager whether or not the panel is built, so it can be called
    // directly: 250 + 100 = 350.
    on<AdminPanelControl>("_GameManager").AddRuvuruzav(100);
    EXPECT_EQ(stored(keys::count), 350);
    EXPECT_EQ(text("Canvas/Header/RuvuruzavCount"), "350");

    // Takes effect with the next menu, since the panel is made while the menu is built.
    content::setAdminControls(true);
    openMenu();
    click("Canvas/AdminPanel/AddRuvuruzav1000");
    EXPECT_EQ(stored(keys::count), 1350);
    EXPECT_EQ(text("Canvas/Header/RuvuruzavCount"), "1350");
}

TEST_F(AdminControls, TheShipListInALevelShowsTheShipPicked) {
    load("Level01");
    frames(1);
    EXPECT_EQ(world.find("Canvas/HUD/AdminDropdown"), nullptr);

    content::setAdminControls(true);
    store().setInt(keys::character, 2);
    load("Level01");
    frames(1);
    click("Canvas/ReadyPanel/ReadyButton"); // the HUD shows from GO on
    auto& list = on<eng::Dropdown>("Canvas/HUD/AdminDropdown");
    // The list begins with an entry that is no ship, so each ship stands one place after its
    // number: entry 4 is ship 3.
    EXPECT_EQ(list.options,
              (std::vector<std::string>{"Default", "Hills Shatterer", "Striking Carter",
                                        "Chariot of the Gods", "Screaming Death", "Raging Poney"}));
    // The models by ship number. Their names are not the list's texts, so the two cannot be
    // matched by name.
    const char* const models[] = {"HillsShatterer", "StrikingCarter", "ChariotOfTheGods",
                                  "ScreamingDeath", "RagingPony"};
    // Gives the number of the one ship model under the player, -1 if there is none and -2 if there
    // are several. A model left behind by a change of ship therefore fails the check too.
    const auto shownShip = [&]() {
        int shown = -1;
        for (int i = 0; i < 5; ++i)
            if (world.find(std::string("Player/") + models[i]) != nullptr)
                shown = shown == -1 ? i : -2;
        return shown;
    };
    EXPECT_EQ(shownShip(), 2);
    list.setValue(4); // "Screaming Death"
    EXPECT_EQ(runState(world)._character, 3);
    EXPECT_EQ(shownShip(), 3);
    // The first entry changes nothing: ship 3 stays, and the stored ship 2 does not come back.
    list.setValue(0); // "Default"
    EXPECT_EQ(runState(world)._character, 3);
    EXPECT_EQ(shownShip(), 3);
}

} // namespace
