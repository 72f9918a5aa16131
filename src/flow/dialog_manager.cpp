/*
 * Shows a dialog one sentence at a time while game time stands still. StartDialog raises timeBool,
 * opens the panel, refills the queue and calls DisplayNextSentence, which takes one sentence from
 * the front per call and ends the dialog when none is left. The queue exists only once start() has
 * run.
 */
#include "flow/dialog_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/widgets.hpp"
#include "run/run_state.hpp"

void DialogManager::start() {
    sentences.emplace();
}

bool DialogManager::isOpen() const {
    const eng::GameObject* panel = dialogPanel.get();
    return panel != nullptr && panel->activeSelf();
}

void DialogManager::StartDialog(const Dialog& dialog) {
    runState(world()).timeBool = true;
    GameStop();
    if (eng::GameObject* panel = dialogPanel.get())
        panel->setActive(true);
    if (eng::Text* name = nameText.get())
        name->text = dialog.name;
    if (sentences) {
        sentences->clear();
        for (const std::string& s : dialog.sentences)
            sentences->push_back(s);
    }
    DisplayNextSentence();
}

void DialogManager::DisplayNextSentence() {
    if (!sentences)
        return;
    // Checked before taking a sentence, so the last one stays on screen until one more call: two
    // sentences close on the third call, counting the one made by StartDialog.
    if (sentences->empty()) {
        EndDialog();
        return;
    }
    std::string sentence = std::move(sentences->front());
    sentences->pop_front();
    if (eng::Text* text = dialogText.get())
        text->text = std::move(sentence);
}

void DialogManager::EndDialog() {
    runState(world()).timeBool = false;
    GameStop();
    if (eng::GameObject* panel = dialogPanel.get())
        panel->setActive(false);
}

// Applies timeBool to the time scale, so callers must write the flag first.
void DialogManager::GameStop() {
    world().setTimeScale(runState(world()).timeBool ? 0.0f : 1.0f);
}

void DialogTrigger::TriggerDialog() {
    if (DialogManager* manager = world().findObjectOfType<DialogManager>())
        manager->StartDialog(dialog);
    else
        eng::log::warning("DialogTrigger: no DialogManager in the scene; the dialog is not shown.");
}

void DialogTrigger::start() {
    // Starts run in the order components were added, so a manager added first has made its
    // queue; the dialog opens before any control of the first frame can run.
    if (triggerOnStart)
        TriggerDialog();
}
