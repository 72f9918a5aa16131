/*
 * Shows one ship's levels, prices and bars in the hangar and sells upgrades against a stored
 * balance. The start step copies the stored levels into member fields and selects the stored
 * character, and each selection ends in one refresh. That refresh turns levels into table values,
 * texts and prices, then writes the run values back to the preference store. A purchase charges
 * the balance, raises one level field and selects the ship again, so buying and browsing share the
 * same path. The levels must be loaded before the first refresh, and the stored character must
 * match the ship being shown.
 */
#include "menus/player_level_manager.hpp"

#include <algorithm>
#include <array>

#include "audio/audio_button_click.hpp"
#include "flow/game_manager.hpp"
#include "interface/panel_fader.hpp"
#include "interface/translate_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"
#include "run/ship_tables.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

namespace {

// The four attributes in the order a refresh takes them; the fifth level field of a ship is
// its overall level.
enum Attribute { Thruster = 0, FireRate = 1, Damage = 2, Hull = 3, Overall = 4 };
// Kept in the order of Attribute, because a name's position here is used directly as its attribute
// number. The spelling has to match the strings the buttons pass, "AttackStrenght" included.
constexpr std::array<std::string_view, 4> kButtonNames = {"ThrusterSpeed", "AttackSpeed",
                                                          "AttackStrenght", "ShipStructure"};

// Turns a button name into its position in kButtonNames, so "AttackStrenght" gives 2, which is
// Damage. An unknown name gives -1, which UpgradeButton reports and levelField answers with null.
int attributeOf(std::string_view buttonName) {
    const auto* at = std::find(kButtonNames.begin(), kButtonNames.end(), buttonName);
    return at == kButtonNames.end() ? -1 : static_cast<int>(at - kButtonNames.begin());
}

// Each attribute's name ("Speed {}"), given its level as a Roman numeral.
constexpr std::array<const char*, 4> kAttributeNames = {"hangar.speed", "hangar.velocity",
                                                        "hangar.strength", "hangar.structure"};
// Indexed by level minus one, so level 4 reads "IV". A refresh uses it for levels up to maxLevel,
// which therefore must not exceed the five entries; raising the maximum means extending this array
// too.
constexpr std::array<const char*, 5> kNumerals = {"I", "II", "III", "IV", "V"};

// Gives the key under which one attribute's level is stored. Hull is the default case, so Overall
// must not be passed here: it would yield the hull key. The overall level goes through
// keys::shipLevel instead.
std::string attributeKey(int ship, int attribute) {
    switch (attribute) {
    case Thruster:
        return keys::shipThrusterLevel(ship);
    case FireRate:
        return keys::shipAttackSpeedLevel(ship);
    case Damage:
        return keys::shipAttackPowerLevel(ship);
    default:
        return keys::shipHullLevel(ship);
    }
}

void setValue(const eng::Ref<ValueBar>& bar, float v) {
    if (ValueBar* b = bar.get())
        b->setValue(v);
}

} // namespace

// Sorting the two ends first keeps std::clamp's precondition that the lower bound is not above the
// upper one, even when minValue and maxValue are swapped. With a range of 2 to 10, a value of 4
// fills (4 - 2) / (10 - 2) = 0.25 of the image. A range of zero width would divide by zero, so it
// shows a full bar. The value is kept even when there is no image to draw.
void ValueBar::setValue(float v) {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value_ = std::clamp(v, lo, hi);
    if (eng::Image* f = fill.get())
        f->fillAmount = hi > lo ? (value_ - lo) / (hi - lo) : 1.0f;
}

// The levels begin at 1, the lowest level a refresh accepts, and hold that only until start
// replaces them with the stored ones.
PlayerLevelManager::PlayerLevelManager()
    : sdLevel(1)
    , sdLevel_ThrusterSpeed(1)
    , sdLevel_AttackSpeed(1)
    , sdLevel_AttackPower(1)
    , sdLevel_Hull(1)
    , fcbLevel(1)
    , fcbLevel_ThrusterSpeed(1)
    , fcbLevel_AttackSpeed(1)
    , fcbLevel_AttackPower(1)
    , fcbLevel_Hull(1)
    , scLevel(1)
    , scLevel_ThrusterSpeed(1)
    , scLevel_AttackSpeed(1)
    , scLevel_AttackPower(1)
    , scLevel_Hull(1)
    , saLevel(1)
    , saLevel_ThrusterSpeed(1)
    , saLevel_AttackSpeed(1)
    , saLevel_AttackPower(1)
    , saLevel_Hull(1)
    , cpLevel(1)
    , cpLevel_ThrusterSpeed(1)
    , cpLevel_AttackSpeed(1)
    , cpLevel_AttackPower(1)
    , cpLevel_Hull(1)
    , maxLevel(ships::maxLevel) {}

// Maps a ship and an attribute to the member that holds the level, which lets the loops below
// treat 25 separate fields as a table. The pointer refers into this object, so writing through it
// changes the field itself.
int* PlayerLevelManager::levelField(int ship, int attribute) {
    using Field = int PlayerLevelManager::*;
    // Rows follow the ship numbers of CharacterSelect, 0 for sd to 4 for cp, and columns follow
    // Attribute with the overall level last. Reordering either one would make levels load and save
    // under another ship or attribute.
    static constexpr std::array<std::array<Field, 5>, ships::shipCount> kFields = {{
        {&PlayerLevelManager::sdLevel_ThrusterSpeed, &PlayerLevelManager::sdLevel_AttackSpeed,
         &PlayerLevelManager::sdLevel_AttackPower, &PlayerLevelManager::sdLevel_Hull,
         &PlayerLevelManager::sdLevel},
        {&PlayerLevelManager::fcbLevel_ThrusterSpeed, &PlayerLevelManager::fcbLevel_AttackSpeed,
         &PlayerLevelManager::fcbLevel_AttackPower, &PlayerLevelManager::fcbLevel_Hull,
         &PlayerLevelManager::fcbLevel},
        {&PlayerLevelManager::scLevel_ThrusterSpeed, &PlayerLevelManager::scLevel_AttackSpeed,
         &PlayerLevelManager::scLevel_AttackPower, &PlayerLevelManager::scLevel_Hull,
         &PlayerLevelManager::scLevel},
        {&PlayerLevelManager::saLevel_ThrusterSpeed, &PlayerLevelManager::saLevel_AttackSpeed,
         &PlayerLevelManager::saLevel_AttackPower, &PlayerLevelManager::saLevel_Hull,
         &PlayerLevelManager::saLevel},
        {&PlayerLevelManager::cpLevel_ThrusterSpeed, &PlayerLevelManager::cpLevel_AttackSpeed,
         &PlayerLevelManager::cpLevel_AttackPower, &PlayerLevelManager::cpLevel_Hull,
         &PlayerLevelManager::cpLevel},
    }};
    // Out-of-range numbers give null instead of indexing past the table. This also covers the -1
    // that attributeOf returns for an unknown name.
    if (ship < 0 || ship >= ships::shipCount || attribute < 0 || attribute > Overall)
        return nullptr;
    return &(this->*kFields[static_cast<std::size_t>(ship)][static_cast<std::size_t>(attribute)]);
}

// Collects the components the other methods use, then loads the levels and shows the stored ship.
// A component that isn't found leaves its reference empty, and the methods that use it skip that
// part.
void PlayerLevelManager::start() {
    gameManager = getComponent<GameManager>();
    if (GameManager* gm = gameManager.get())
        m_LevelManagerAds = gm->getComponent<LevelManagerAdds>();
    if (eng::GameObject* panel = notificationCanvas.get())
        panelFader = panel->getComponent<PanelFader>();
    if (eng::GameObject* transport = world().find("_TransportManager"))
        audioButtonClick = transport->getComponent<AudioButtonClick>();
    else
        eng::log::warning("Can't find GameObject _TransportManager");

    const eng::PreferenceStore& store = world().store();
    // The results of levelField are dereferenced without a null check because both loops stay
    // inside its table.
    for (int ship = 0; ship < ships::shipCount; ++ship) {
        for (int a = Thruster; a <= Hull; ++a)
            *levelField(ship, a) = keys::readInt(store, attributeKey(ship, a));
        *levelField(ship, Overall) = keys::readInt(store, keys::shipLevel(ship));
    }
    // Comes last because the refresh it leads to reads the level fields filled just above.
    CharacterSelect(keys::readInt(store, keys::character));
}

// Entry point for showing a ship, used at start and again after each purchase. Any number outside
// 0 to 4 only logs a warning, so the fields and the stored run values keep describing the ship
// shown before.
void PlayerLevelManager::CharacterSelect(int characterSelected) {
    switch (characterSelected) {
    case 0:
        SDShipLevel();
        break;
    case 1:
        FCBShipLevel();
        break;
    case 2:
        SCShipLevel();
        break;
    case 3:
        SAShipLevel();
        break;
    case 4:
        CPShipLevel();
        break;
    default:
        eng::log::warning("PlayerLevelManager: there is no ship " +
                          std::to_string(characterSelected) + "; the hangar shows nothing new.");
    }
}

void PlayerLevelManager::SDShipLevel() {
    refresh(0);
}
void PlayerLevelManager::FCBShipLevel() {
    refresh(1);
}
void PlayerLevelManager::SCShipLevel() {
    refresh(2);
}
void PlayerLevelManager::SAShipLevel() {
    refresh(3);
}
void PlayerLevelManager::CPShipLevel() {
    refresh(4);
}

// Rebuilds everything shown for one ship from its level fields and the ship tables, then saves it.
// It runs again after every upgrade, so it works from the current fields and carries nothing over
// except the attributes it skips.
void PlayerLevelManager::refresh(int ship) {
    const ships::ShipTables& tables = runState(world()).ships;
    const ships::ShipTable* t = tables.table(ship);
    // Leaves before anything has changed, so a ship without a table keeps the previous display and
    // run values.
    if (t == nullptr)
        return;
    LevelManagerAdds* adds = m_LevelManagerAds.get();
    if (adds != nullptr)
        adds->ShipAttributeTextUpdate(shipName.get(), std::string(t->englishName),
                                      std::string(t->frenchName));
    // The nova pulse fires no projectiles: no damage level gives it a speed.
    constexpr int kNovaShip = 3;
    // Set ahead of the loop because the Damage case leaves velocity alone for this ship; otherwise
    // the speed of the ship shown before would be saved for it.
    if (ship == kNovaShip)
        velocity = 0.0f;

    eng::PreferenceStore& store = world().store();
    // These three arrays and kAttributeNames are read with the same index, so their entries must
    // stay in Attribute order.
    const std::array<int*, 4> shown = {&thrusterLevel, &attackSpeedLevel, &attackStrenghtLevel,
                                       &hullLevel};
    const std::array<int*, 4> prices = {&MoveNeededAValue, &AttSpNeededAValue, &AttStrNeededAValue,
                                        &HullNeededAValue};
    const std::array<eng::GameObject*, 4> texts = {
        AttributeSpeedText.get(), AttributeAttackSpeedText.get(), AttributeAttackStrenghtText.get(),
        AttributeHullText.get()};
    for (int a = Thruster; a <= Hull; ++a) {
        const int L = *levelField(ship, a);
        if (L < 1 || L > maxLevel)
            continue; // a stored level the tables do not have: this attribute stays as it was
        const auto at = static_cast<std::size_t>(a);
        // Levels count from 1 and table columns from 0. Level 3 reads column 2 and shows "III",
        // while its price is asked for with the level itself, upgradePrice(3).
        const auto col = static_cast<std::size_t>(L - 1);
        *shown[at] = L;
        *prices[at] = tables.upgradePrice(L);
        switch (a) {
        case Thruster:
            movement = t->movement[col];
            break;
        case FireRate:
            attSpeed = t->attSpeed[col];
            break;
        case Damage:
            attStrength = t->attStrength[col];
            // Projectile speed has no level of its own: it follows the damage level, so one
            // upgrade raises both columns together.
            if (ship != kNovaShip)
                velocity = t->velocity[col];
            break;
        default:
            hull = t->hull[col];
        }
        // This write is what makes an upgrade last, since LevelUpSystem changes only the field in
        // memory. A skipped attribute doesn't get here, so its stored level is left untouched.
        store.setInt(attributeKey(ship, a), L);
        if (adds != nullptr)
            adds->ShipAttributeTextUpdate(
                texts[at], phrase(world(), kAttributeNames[at]).with(kNumerals[col]));
    }
    // Both calls read the members filled by the loop, so they have to follow it.
    UpdateHangarData();
    UpdatePermanentData();
}

// Handles a press on one of the four upgrade buttons. Price and level are those the last refresh
// put on display, while the balance is read fresh from the store. An unknown name ends the call
// before anything is charged.
void PlayerLevelManager::UpgradeButton(std::string buttonName) {
    eng::PreferenceStore& store = world().store();
    currentAValue = keys::readInt(store, keys::count);
    const int a = attributeOf(buttonName);
    if (a < 0) {
        eng::log::warning("PlayerLevelManager: no upgrade is called \"" + buttonName + "\".");
        return;
    }
    const std::array<int, 4> prices = {MoveNeededAValue, AttSpNeededAValue, AttStrNeededAValue,
                                       HullNeededAValue};
    const std::array<int, 4> shown = {thrusterLevel, attackSpeedLevel, attackStrenghtLevel,
                                      hullLevel};
    const int P = prices[static_cast<std::size_t>(a)];
    const int L = shown[static_cast<std::size_t>(a)];
    // Does not end the call, because the maximum level is still to be checked. For an attribute at
    // its maximum, the notice below replaces this one.
    if (currentAValue < P)
        NeedMoreRuvuruzav();
    // Tested before the payment so that an attribute at its top level is not charged, however
    // large the balance. It also keeps LevelUpSystem from raising a level past the last table
    // column.
    if (L == maxLevel) {
        IsMaxLevel();
        return;
    }
    if (currentAValue >= P) {
        HasEnoughRuvuruzav();
        PlaySoundFX();
        // With a balance of 120 and a price of 50, 70 is stored. The new balance is written before
        // GameManager is told to update its count.
        store.setInt(keys::count, currentAValue - P);
        if (GameManager* gm = gameManager.get())
            gm->UpdateRuvuruzavCount();
        // The ship to upgrade is the stored character, whereas the price and level above belong to
        // the ship on display, so the two have to be the same ship.
        LevelUpSystem(keys::readInt(store, keys::character), buttonName);
    }
}

// Raises one level by one and shows the ship again, which saves the new level and brings up the
// next price. A ship number or name without a field changes nothing. The maximum is not checked
// here; UpgradeButton does that before calling.
void PlayerLevelManager::LevelUpSystem(int i, std::string_view buttonName) {
    const int a = attributeOf(buttonName);
    int* field = levelField(i, a);
    if (field == nullptr)
        return;
    *field += 1;
    CharacterSelect(i);
}

// Puts the members filled by refresh on screen. The price strings are passed twice because a
// number reads the same in both languages.
void PlayerLevelManager::UpdateHangarData() {
    LevelManagerAdds* adds = m_LevelManagerAds.get();
    const std::array<eng::GameObject*, 4> priceTexts = {
        aValueMovNextLevel.get(), aValueAttSpNextLevel.get(), aValueAttStrNextLevel.get(),
        aValueShipStructNextLevel.get()};
    const std::array<int, 4> prices = {MoveNeededAValue, AttSpNeededAValue, AttStrNeededAValue,
                                       HullNeededAValue};
    for (std::size_t i = 0; i < prices.size(); ++i)
        if (adds != nullptr)
            adds->ShipAttributeTextUpdate(priceTexts[i], std::to_string(prices[i]),
                                          std::to_string(prices[i]));
    if (eng::GameObject* name = shipName.get())
        if (TranslateText* pair = name->getComponent<TranslateText>())
            pair->ReloadLanguage();
    // Has to run before the level text is set, because it computes the `level` shown there.
    AverageLevel();
    if (adds != nullptr)
        adds->ShipAttributeTextUpdate(shipLevel.get(),
                                      phrase(world(), "hangar.level").with(std::to_string(level)));
    setValue(shipMovement, movement);
    // Equals 2 - attSpeed: an interval of 0.5 gives 1.5 and one of 1.25 gives 0.75. The bar then
    // clamps the result to its own range.
    setValue(shipAttackSpeed, (1.0f - attSpeed) + 1.0f); // a shorter interval fills it more
    setValue(shipAttackStrength, static_cast<float>(attStrength));
    setValue(shipStructure, static_cast<float>(hull));
}

// Saves the table values, not the levels, under keys that carry no ship number. Each refresh
// therefore overwrites what the previously shown ship left there.
void PlayerLevelManager::UpdatePermanentData() {
    eng::PreferenceStore& store = world().store();
    store.setFloat(keys::movement, movement);
    store.setFloat(keys::attackSpeed, attSpeed);
    store.setInt(keys::attackStrength, attStrength);
    store.setInt(keys::structure, hull);
    store.setFloat(keys::velocity, velocity);
}

// Computes the overall level as the mean of the four attribute levels. The ship comes from the
// stored character and not from refresh's argument, so the choice must be stored before the ship
// is shown.
void PlayerLevelManager::AverageLevel() {
    eng::PreferenceStore& store = world().store();
    const int ship = keys::readInt(store, keys::character);
    int* overall = levelField(ship, Overall);
    if (overall == nullptr)
        return;
    int sum = 0;
    // Levels 3, 2, 2 and 2 add up to 9 and give an overall level of 2; it takes a sum of 12 to
    // reach 3.
    for (int a = Thruster; a <= Hull; ++a)
        sum += *levelField(ship, a);
    *overall = sum / 4; // truncated toward zero
    level = *overall;
    // Stored too, so the daily reward, which averages the five ships' levels, grows with them.
    store.setInt(keys::shipLevel(ship), level);
}

// Shows one text of the table in the notification panel. Without a panel nothing happens, while a
// missing text or fader leaves out only its own step.
void PlayerLevelManager::notify(const char* key) {
    eng::GameObject* panel = notificationCanvas.get();
    if (panel == nullptr)
        return;
    // Off and on again, so the fades of an earlier notice end and this one starts afresh.
    panel->setActive(false);
    // The panel is active again before the text is set and the fade begins, so both act on an
    // active panel.
    panel->setActive(true);
    if (eng::GameObject* text = guiTextObj.get())
        if (TranslateText* pair = text->getComponent<TranslateText>())
            pair->set(phrase(world(), key));
    if (PanelFader* fader = panelFader.get())
        fader->FadeIn();
}

void PlayerLevelManager::NeedMoreRuvuruzav() {
    notify("hangar.needMore");
}

void PlayerLevelManager::IsMaxLevel() {
    notify("hangar.maxLevel");
}

void PlayerLevelManager::HasEnoughRuvuruzav() {
    notify("hangar.upgraded");
}

// Sound and sparkle are independent: if one reference is empty, the other still plays.
void PlayerLevelManager::PlaySoundFX() {
    if (AudioButtonClick* click = audioButtonClick.get())
        click->ButtonPressedAudio(1);
    if (eng::GameObject* fx = upgradeFX.get())
        if (eng::ParticleSystem* particles = fx->getComponent<eng::ParticleSystem>())
            particles->play(true);
}

void LevelManagerAdds::start() {
    m_PlayerLevelManager = getComponent<PlayerLevelManager>();
}

// Accepts a null text, which lets refresh and UpdateHangarData pass references that may be empty
// without testing each one.
void LevelManagerAdds::ShipAttributeTextUpdate(eng::GameObject* text, std::string enString,
                                               std::string frString) {
    if (text == nullptr)
        return;
    if (TranslateText* pair = text->getComponent<TranslateText>())
        pair->set(std::move(enString), std::move(frString));
}

// Used for texts that come from the phrase table, whereas the overload above takes an English and
// a French string directly.
void LevelManagerAdds::ShipAttributeTextUpdate(eng::GameObject* text, const Phrase& words) {
    if (text == nullptr)
        return;
    if (TranslateText* pair = text->getComponent<TranslateText>())
        pair->set(words);
}
