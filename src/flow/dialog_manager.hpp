#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace eng {
class Text;
}

// A speaker and the sentences shown one at a time.
struct Dialog {
    std::string name;
    std::vector<std::string> sentences;
};

// Shows a dialog in its panel, a sentence at a time, with time standing still through its own
// flag timeBool in the world's RunState (not the run's pause flag).
class DialogManager : public eng::Component {
public:
    eng::Ref<eng::Text> nameText;
    eng::Ref<eng::Text> dialogText;
    eng::Ref<eng::GameObject> dialogPanel;

    void start() override;

    void StartDialog(const Dialog& dialog);
    void DisplayNextSentence();
    void EndDialog();
    void GameStop();

    // The sentences still to show (none before the manager starts).
    const std::optional<std::deque<std::string>>& remaining() const { return sentences; }
    bool isOpen() const;

private:
    std::optional<std::deque<std::string>> sentences;
};

// Holds one dialog and starts it on the scene's DialogManager; bound to a control or event.
class DialogTrigger : public eng::Component {
public:
    Dialog dialog;
    // The scene's event that triggers it: its start (a level's briefing).
    bool triggerOnStart = false;

    void TriggerDialog();
    void start() override;
};
