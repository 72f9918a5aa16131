#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace eng {
class Button;
class Dropdown;
class Text;
} // namespace eng
class GameManager;
class LevelInitialization;
class PanelFader;

// The options' progress reset: a yes/no question, then every stored key erased and the menu
// built again from the defaults.
class Reset : public eng::Component {
public:
    eng::Ref<eng::GameObject> notificationCanvas; // the question, with its PanelFader
    eng::Ref<eng::GameObject> optionPanel;        // shown with it
    eng::Ref<eng::Text> notificationText;         // with a TranslateText

    void start() override;
    // Opens the question; its answers are "YesButton" and "NoButton".
    void ResetButton();
    void ResetToDefault();
    void CloseNotification();

private:
    eng::Ref<PanelFader> panelFader;
    // The answers are bound once, however often the question opens: one yes, one reset.
    eng::Ref<eng::Button> boundYes_, boundNo_;
};

// On "_GameManager": credits Ruvuruzavs to the balance (the rewarded video, the admin buttons).
class AdminPanelControl : public eng::Component {
public:
    void start() override;
    void AddRuvuruzav(int amount);

private:
    eng::Ref<GameManager> gameManager;
};

// On a level's control object, for testing: a drop-down list that switches the ship shown
// during the level ("Default" leaves it).
class AdminDropdown : public eng::Component {
public:
    AdminDropdown();
    eng::Ref<eng::Dropdown> dropdown;

    void start() override;
    // The argument is not used: the drop-down's current value is.
    void DropDownIndex(int index);

    const std::vector<std::string>& options() const { return names; }

private:
    std::vector<std::string> names;
    eng::Ref<LevelInitialization> levelInitialization;
};
