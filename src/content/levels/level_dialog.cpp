/*
 * Reads the levels' dialogs from a JSON text, keeps them for the whole program and builds the
 * briefing panel of a level. The text goes through readDialogs, which drops faulty entries and
 * collects the reasons; gameDialogs does this on first use and dialogOf searches the result.
 * buildLevelDialog makes the panel for any level, but adds the trigger that opens it only when
 * dialogOf finds an entry.
 */
#include "content/levels/level_dialog.hpp"

#include <optional>

#include "content/data/data_files.hpp"
#include "content/scene_kit.hpp"
#include "flow/dialog_manager.hpp"
#include "flow/game_ready.hpp"
#include "platform/core/log.hpp"
#include "platform/data/json_reader.hpp"
#include "platform/store/preference_store.hpp"
#include "run/store_keys.hpp"

namespace content::level {
namespace {

constexpr std::size_t kMaxDialogs = 64;
constexpr std::size_t kMaxSentences = 32;

// {"en": ..., "fr": ...}, both there and not empty; else reported, and false.
bool readWords(eng::data::Value value, menu::Words& words) {
    // A missing value is reported here; one that is present but no object just returns false from
    // this point.
    std::optional<eng::data::Object> pair = value.object();
    if (!pair) {
        if (!value.present())
            value.problem("is missing; the dialog is left out");
        return false;
    }
    words.english = (*pair)["en"].text("");
    words.french = (*pair)["fr"].text("");
    // On failure `words` may be half filled: {"en": "Hi"} leaves english as "Hi" and french empty.
    // Callers must go by the result, not by the contents.
    if (words.english.empty() || words.french.empty()) {
        pair->problem("needs both an \"en\" and an \"fr\" text");
        return false;
    }
    return true;
}

} // namespace

// Keeps the file's order, and the first accepted dialog of a level wins. A faulty sentence costs
// only itself: its dialog stays, even if no sentence is left in it. A missing name, level or
// sentence list costs the whole dialog.
std::vector<LevelDialog> readDialogs(std::string_view text, std::string label,
                                     eng::data::Problems& problems) {
    std::vector<LevelDialog> out;
    eng::data::Document doc(text, std::move(label), problems);
    eng::data::Object root = doc.root();
    eng::data::Value list = root["dialogs"];
    if (!list.isList()) {
        root.problem("has no \"dialogs\" list: no level opens with a dialog");
        return out;
    }
    for (const eng::data::Value& item : list.items(kMaxDialogs)) {
        std::optional<eng::data::Object> entry = item.object();
        if (!entry)
            continue;
        LevelDialog d;
        // Every field is read before the dialog is judged, so each fault is told once.
        eng::data::Value level = (*entry)["level"];
        d.level = level.text("");
        const bool named = readWords((*entry)["name"], d.name);
        eng::data::Value sentences = (*entry)["sentences"];
        if (sentences.isList())
            for (const eng::data::Value& s : sentences.items(kMaxSentences)) {
                menu::Words words;
                if (readWords(s, words))
                    d.sentences.push_back(std::move(words));
            }
        // Only accepted dialogs are in `out`, so a first entry for a level that was dropped for a
        // fault does not block a sound second one.
        bool taken = false;
        for (const LevelDialog& other : out)
            taken = taken || other.level == d.level;
        if (d.level.empty()) {
            entry->problem("names no \"level\"; the dialog is left out");
            continue;
        }
        if (taken) {
            level.problem("\"" + d.level + "\" has a dialog already; this one is left out");
            continue;
        }
        if (!sentences.isList()) {
            entry->problem("has no \"sentences\" list; the dialog is left out");
            continue;
        }
        // No report here, because readWords has already given the reason.
        if (!named)
            continue;
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<LevelDialog> readDialogs(eng::data::Problems& problems) {
    const std::optional<std::string> text = dataFileOrBuiltIn(kDialogsFile, problems.lines);
    if (!text) {
        problems.lines.push_back(dataFileLabel(kDialogsFile) + " " + dataFileFault(kDialogsFile) +
                                 ": no level opens with a dialog");
        return {};
    }
    // The dialogs own their strings, so the file's text may be released once this returns.
    return readDialogs(*text, dataFileLabel(kDialogsFile), problems);
}

// The static is filled on the first call, so later changes to the file have no effect until the
// program restarts, and references into the list stay valid meanwhile.
const std::vector<LevelDialog>& gameDialogs() {
    static const std::vector<LevelDialog> dialogs = [] {
        eng::data::Problems problems;
        std::vector<LevelDialog> read = readDialogs(problems);
        eng::data::warnOnePerCause(problems.lines);
        return read;
    }();
    return dialogs;
}

const LevelDialog* dialogOf(std::string_view level) {
    for (const LevelDialog& d : gameDialogs())
        if (d.level == level)
            return &d;
    return nullptr;
}

void buildLevelDialog(eng::World& world, eng::GameObject& canvas, std::string_view level,
                      eng::Button& go) {
    // Spans y 1290 to 1730, just above the ready panel's title, which ends at 1260, so both can be
    // seen together.
    const eng::ScreenRect box{60, 1290, 960, 440};
    eng::GameObject& holder = kit::object(world, "DialogManager", &canvas);
    eng::GameObject& panel = kit::object(world, "DialogPanel", &holder);
    auto& back = kit::object(world, "DialogBackdrop", &panel).addComponent<eng::Image>();
    back.rect = box;
    back.sprite = "Rounded";
    back.color = {0.03f, 0.06f, 0.16f, 0.92f};
    back.raycastTarget = true;
    eng::Text& name = kit::text(world, "DialogName", &panel,
                                {box.x + 40, box.top() - 100, box.width - 80, 70}, "", 48);
    name.color = {1.0f, 0.78f, 0.3f, 1.0f};
    name.align = eng::Text::Align::Left;
    eng::Text& sentence = kit::text(world, "DialogText", &panel,
                                    {box.x + 40, box.y + 185, box.width - 80, 160}, "", 40);
    sentence.align = eng::Text::Align::Left;
    // The manager sits on the holder, not on the panel, so it stays active while the panel is
    // hidden.
    auto& manager = holder.addComponent<DialogManager>();
    manager.nameText = name;
    manager.dialogText = sentence;
    manager.dialogPanel = panel;
    eng::Button& next = kit::translatedButton(world, "DialogContinue", &panel,
                                              {box.right() - 400, box.y + 20, 360, 150},
                                              phrase(world, "dialog.next"));
    // The listener keeps a Ref and checks it at each click, so a click does nothing once the
    // manager is gone.
    next.onClick.addListener([ref = eng::Ref<DialogManager>(manager)] {
        DialogManager* m = ref.get();
        if (m == nullptr)
            return;
        // Advance first, then ask whether it is open: clicks between sentences leave the hold
        // alone, and only the one that closes the briefing reaches GameStop.
        m->DisplayNextSentence();
        // Closing the briefing gives time back to whoever holds the run (the ready panel).
        if (!m->isOpen())
            if (GameReady* ready = m->world().findObjectOfType<GameReady>())
                ready->GameStop();
    });
    // Does not call GameStop as the continue button does, because `go` itself ends the ready
    // panel's hold.
    go.onClick.addListener([ref = eng::Ref<DialogManager>(manager)] {
        if (DialogManager* m = ref.get(); m != nullptr && m->isOpen())
            m->EndDialog();
    });
    panel.setActive(false);

    const LevelDialog* d = dialogOf(level);
    if (d == nullptr)
        return;
    // A stored 1 means English and any other value gives French. The choice is made while the
    // scene is built, so the briefing's strings do not follow a later change of language.
    const bool english = keys::readInt(world.store(), keys::language) == 1;
    auto& trigger = holder.addComponent<DialogTrigger>();
    trigger.dialog.name = english ? d->name.english : d->name.french;
    for (const menu::Words& s : d->sentences)
        trigger.dialog.sentences.push_back(english ? s.english : s.french);
    trigger.triggerOnStart = true;
}

} // namespace content::level
