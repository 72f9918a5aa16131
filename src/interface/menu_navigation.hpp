#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace eng {
class Button;
class ParticleSystem;
} // namespace eng

// The main menu's sections: a click on a section button shows its panel with a fade, hides the
// others, marks the pressed button and plays click 0 of the AudioButtonClick on this object.
class OnClickRoutine : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> m_UICanvas; // the panels, known by their names
    std::vector<eng::Ref<eng::GameObject>> m_UIButton; // m_UIButton[i] belongs to m_UICanvas[i]
    // The menu's section bar, whose shown section a language switch keeps.
    bool isSectionBar = false;

    void ClickRoutine(std::string canvasName);
    // The name of the panel shown now; empty when none is.
    std::string shownSection() const;

private:
    friend class ActivateMenuButtonFX;
    void show(const std::string& canvasName, bool withClick);
};

// On each section button: its selected look (its own colour and a particle effect).
class ButtonSelected : public eng::Component {
public:
    void IsSelected(bool isSelected);
    void SectionSelected();
    bool isSelected() const { return m_IsSelected; }

    // Captures the button's colours and finds its effect; both as the scene set them.
    void start() override;

private:
    eng::Ref<eng::Button> m_Button;
    bool m_IsSelected = false;
    eng::Color m_ColorSelected;
    eng::Color m_ColorDefault;
    eng::Ref<eng::ParticleSystem> m_SelectionFX;
};

// Marks the buttons of the panels shown when the menu opens.
class ActivateMenuButtonFX : public eng::Component {
public:
    eng::Ref<OnClickRoutine> m_OnClickroutine;

    void CheckForActiveCanvas();
    void start() override;
};
