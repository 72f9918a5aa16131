#pragma once
#include <string>
#include <string_view>

#include "platform/core/component.hpp"

namespace eng {
class Image;
class Text;
} // namespace eng
class AudioButtonClick;
class GameManager;
struct Phrase;
class LevelManagerAdds;
class PanelFader;

// A bar showing a value between its range's ends (the hangar's attribute bars): `fill` is drawn
// over the part of its rect the value reaches.
class ValueBar : public eng::Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    eng::Ref<eng::Image> fill;

    float value() const { return value_; }
    // Clamped to the range.
    void setValue(float v);

private:
    float value_ = 0.0f;
};

// The hangar, on "_GameManager": the shown ship's name, overall level, four attribute levels
// with their names, next prices and bars; upgrades bought with the stored Ruvuruzavs. Every
// refresh writes the shown ship's five run values, so the ship shown is the ship that flies.
class PlayerLevelManager : public eng::Component {
public:
    PlayerLevelManager();

    // The stored upgrade levels of the five ships: "_sdLevel", "_sdLevel_ThrusterSpeed", ...
    int sdLevel, sdLevel_ThrusterSpeed, sdLevel_AttackSpeed, sdLevel_AttackPower, sdLevel_Hull;
    int fcbLevel, fcbLevel_ThrusterSpeed, fcbLevel_AttackSpeed, fcbLevel_AttackPower, fcbLevel_Hull;
    int scLevel, scLevel_ThrusterSpeed, scLevel_AttackSpeed, scLevel_AttackPower, scLevel_Hull;
    int saLevel, saLevel_ThrusterSpeed, saLevel_AttackSpeed, saLevel_AttackPower, saLevel_Hull;
    int cpLevel, cpLevel_ThrusterSpeed, cpLevel_AttackSpeed, cpLevel_AttackPower, cpLevel_Hull;

    // The shown ship.
    int level = 0; // overall
    int maxLevel;
    int thrusterLevel = 0, attackSpeedLevel = 0, attackStrenghtLevel = 0, hullLevel = 0;
    int MoveNeededAValue = 0, AttSpNeededAValue = 0, AttStrNeededAValue = 0, HullNeededAValue = 0;
    float movement = 0.0f;
    float attSpeed = 0.0f;
    int attStrength = 0;
    float velocity = 0.0f;
    int hull = 0;
    int currentAValue = 0; // the balance at the last purchase attempt

    // Texts, each with a TranslateText.
    eng::Ref<eng::GameObject> shipName, shipLevel;
    eng::Ref<eng::GameObject> AttributeSpeedText, AttributeAttackSpeedText,
        AttributeAttackStrenghtText, AttributeHullText;
    eng::Ref<eng::GameObject> aValueMovNextLevel, aValueAttSpNextLevel, aValueAttStrNextLevel,
        aValueShipStructNextLevel;
    eng::Ref<ValueBar> shipMovement, shipAttackSpeed, shipAttackStrength, shipStructure;
    // The notification panel (a PanelFader), its text (a TranslateText), the purchase sparkle.
    eng::Ref<eng::GameObject> notificationCanvas, guiTextObj, upgradeFX;

    void start() override;

    // Shows ship 0 to 4; other values change nothing.
    void CharacterSelect(int characterSelected);
    void SDShipLevel();
    void FCBShipLevel();
    void SCShipLevel();
    void SAShipLevel();
    void CPShipLevel();
    // "ThrusterSpeed", "AttackSpeed", "AttackStrenght" or "ShipStructure"; others do nothing.
    void UpgradeButton(std::string buttonName);
    void LevelUpSystem(int i, std::string_view buttonName);
    void UpdateHangarData();
    void UpdatePermanentData();
    void AverageLevel();
    void NeedMoreRuvuruzav();
    void IsMaxLevel();
    void HasEnoughRuvuruzav();
    void PlaySoundFX();

private:
    void refresh(int ship);
    void notify(const char* key); // of data/texts.json
    int* levelField(int ship, int attribute);

    eng::Ref<GameManager> gameManager;
    eng::Ref<LevelManagerAdds> m_LevelManagerAds;
    eng::Ref<PanelFader> panelFader;
    eng::Ref<AudioButtonClick> audioButtonClick;
};

// Sets a hangar text's two strings and shows the stored language's one.
class LevelManagerAdds : public eng::Component {
public:
    eng::Ref<PlayerLevelManager> m_PlayerLevelManager;

    void start() override;
    void ShipAttributeTextUpdate(eng::GameObject* text, std::string enString, std::string frString);
    // The same with a text of every language.
    void ShipAttributeTextUpdate(eng::GameObject* text, const Phrase& words);
};
