/*
 * Switches a menu between sections by panel name: the named panel is activated and faded in, the
 * others are switched off, and the button at each panel's index is marked or unmarked. The panel
 * and button lists run in parallel, so their orders must match. At start, a section remembered in
 * RunState is opened once without a click sound; otherwise the buttons of panels already active
 * are marked.
 */
#include "interface/menu_navigation.hpp"

#include "audio/audio_button_click.hpp"
#include "interface/panel_fader.hpp"
#include "platform/core/log.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"

namespace {

// Null for an index past the end, an object that is gone or a button without ButtonSelected, so
// the button list may be shorter than the panel list.
ButtonSelected* selectionOf(const std::vector<eng::Ref<eng::GameObject>>& buttons, std::size_t i) {
    if (i >= buttons.size())
        return nullptr;
    eng::GameObject* button = buttons[i].get();
    return button != nullptr ? button->getComponent<ButtonSelected>() : nullptr;
}

} // namespace

void OnClickRoutine::ClickRoutine(std::string canvasName) {
    show(canvasName, true);
}

// The first active panel in list order wins, and the result is empty when none is. Only the
// panel's own flag counts here, while CheckForActiveCanvas also needs its parents active.
std::string OnClickRoutine::shownSection() const {
    for (const eng::Ref<eng::GameObject>& panel : m_UICanvas)
        if (const eng::GameObject* p = panel.get(); p != nullptr && p->activeSelf())
            return p->name();
    return {};
}

// A name that matches no panel switches them all off and plays no click, since the sound belongs
// to the matching branch.
void OnClickRoutine::show(const std::string& canvasName, bool withClick) {
    for (std::size_t i = 0; i < m_UICanvas.size(); ++i) {
        eng::GameObject* panel = m_UICanvas[i].get();
        if (panel == nullptr)
            continue;
        PanelFader* fader = panel->getComponent<PanelFader>();
        ButtonSelected* selection = selectionOf(m_UIButton, i);
        if (panel->name() != canvasName) {
            // The deactivation ends the fade-out at once: the panel vanishes.
            if (fader != nullptr)
                fader->FadeOut();
            if (selection != nullptr)
                selection->IsSelected(false);
            panel->setActive(false);
        } else {
            // Activation comes before FadeIn because an inactive panel cannot carry a running
            // fade.
            panel->setActive(true);
            if (fader != nullptr)
                fader->FadeIn();
            if (selection != nullptr)
                selection->IsSelected(true);
            if (auto* clicks = getComponent<AudioButtonClick>(); clicks != nullptr && withClick)
                clicks->ButtonPressedAudio(0);
        }
    }
}

void ButtonSelected::start() {
    m_Button = getComponent<eng::Button>();
    if (eng::Button* button = m_Button.get()) {
        // Both colours are copied because SectionSelected overwrites normalColor; without the copy
        // the default could not be restored.
        m_ColorSelected = button->colors.selectedColor;
        m_ColorDefault = button->colors.normalColor;
    }
    m_SelectionFX = getComponentInChildren<eng::ParticleSystem>();
    if (!m_SelectionFX)
        eng::log::info("Button selection VFX is null.");
}

void ButtonSelected::IsSelected(bool isSelected) {
    m_IsSelected = isSelected;
    SectionSelected();
}

void ButtonSelected::SectionSelected() {
    eng::ParticleSystem* fx = m_SelectionFX.get();
    if (fx != nullptr) {
        if (m_IsSelected)
            fx->play(true);
        else
            fx->stop(true);
    }
    if (eng::Button* button = m_Button.get())
        button->colors.normalColor = m_IsSelected ? m_ColorSelected : m_ColorDefault;
}

void ActivateMenuButtonFX::start() {
    m_OnClickroutine = getComponent<OnClickRoutine>();
    // After a language switch the menu opens where the player was.
    std::string& reopen = runState(world()).menuSectionToReopen;
    // Only the section bar takes the request; another menu starting first leaves it in place.
    if (OnClickRoutine* routine = m_OnClickroutine.get();
        routine != nullptr && routine->isSectionBar && !reopen.empty()) {
        routine->show(reopen, false);
        // `reopen` refers to the RunState string itself, so it is cleared after show() has
        // compared it with the panel names, and a later start does not reopen the section.
        reopen.clear();
        return; // show() has marked the section's button
    }
    CheckForActiveCanvas();
}

void ActivateMenuButtonFX::CheckForActiveCanvas() {
    OnClickRoutine* routine = m_OnClickroutine.get();
    if (routine == nullptr)
        return;
    // Marks only: buttons of inactive panels are left as they are, and several active panels would
    // each get their button marked.
    for (std::size_t i = 0; i < routine->m_UICanvas.size(); ++i) {
        eng::GameObject* panel = routine->m_UICanvas[i].get();
        if (panel != nullptr && panel->activeInHierarchy())
            if (ButtonSelected* selection = selectionOf(routine->m_UIButton, i))
                selection->IsSelected(true);
    }
}
