#include "menus/progress_transfer.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "interface/translate_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/scenes/scene_manager.hpp"
#include "platform/store/progress_code.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"

namespace {

eng::ProgressPort& port(eng::World& world) {
    return world.system<eng::ProgressExchange>().port();
}

bool english(eng::World& world) {
    return keys::readInt(world.store(), keys::language) == 1;
}

} // namespace

void ProgressTransfer::onEnable() {
    // Asked each time: the browser answers whether it keeps the storage some time after start.
    const eng::ProgressPort& p = port(world());
    if (eng::GameObject* paste = pasteButton.get())
        paste->setActive(p.canPaste());
    const std::optional<bool> kept = p.storageKept();
    if (kept && *kept)
        setTranslated(status, "This browser keeps your progress for good.",
                      "Ce navigateur garde votre progression pour de bon.");
    else if (kept)
        setTranslated(status, "This browser may clear your progress: export it to keep a copy.",
                      "Ce navigateur peut effacer votre progression : exportez-la pour la garder.");
    else if (const std::string where = p.where(); !where.empty())
        setTranslated(status, "Progress files go to " + where, "Les fichiers vont dans " + where);
}

void ProgressTransfer::say(std::string englishText, std::string frenchText) {
    eng::log::info(englishText);
    setTranslated(message, std::move(englishText), std::move(frenchText));
}

void ProgressTransfer::ExportProgress() {
    const std::string code = eng::progressCode(world().store());
    const eng::ProgressPort::Result r = port(world()).exportCode(code);
    if (!r.ok) {
        eng::log::warning("could not export progress: " + r.detail);
        setTranslated(message, "Could not export (" + r.detail + ").",
                      "Export impossible (" + r.detail + ").");
        return;
    }
    if (r.copied)
        say("Saved as " + r.detail + "; the code is copied too.",
            "Enregistrée sous " + r.detail + " ; le code est aussi copié.");
    else
        say("Saved as " + r.detail + ".", "Enregistrée sous " + r.detail + ".");
}

void ProgressTransfer::ImportProgress() {
    port(world()).requestCode(eng::ProgressPort::Source::File, {},
                              [self = eng::Ref<ProgressTransfer>(*this)](
                                  std::optional<std::string> text, std::string error) {
                                  if (ProgressTransfer* t = self.get())
                                      t->received(text.value_or(""), error, !text && error.empty());
                              });
}

void ProgressTransfer::PasteProgress() {
    const std::string ask =
        english(world()) ? "Paste your progress code:" : "Collez votre code de progression :";
    port(world()).requestCode(eng::ProgressPort::Source::Pasted, ask,
                              [self = eng::Ref<ProgressTransfer>(*this)](
                                  std::optional<std::string> text, std::string error) {
                                  if (ProgressTransfer* t = self.get())
                                      t->received(text.value_or(""), error, !text && error.empty());
                              });
}

void ProgressTransfer::received(const std::string& text, const std::string& error, bool gaveUp) {
    if (gaveUp)
        return;
    if (!error.empty()) {
        eng::log::warning("could not import progress: " + error);
        setTranslated(message, "Nothing imported (" + error + ").",
                      "Rien d'importé (" + error + ").");
        return;
    }
    importCode(text);
}

void ProgressTransfer::importCode(const std::string& text) {
    std::string why;
    std::optional<std::vector<eng::StoredEntry>> entries = eng::readProgressCode(text, why);
    if (!entries) {
        eng::log::warning("progress not imported: " + why + "; nothing was changed");
        setTranslated(message, "This progress cannot be read (" + why + "); nothing was changed.",
                      "Progression illisible (" + why + ") ; rien n'a changé.");
        return;
    }
    eng::log::info("importing progress: " + std::to_string(entries->size()) + " values");
    eng::SceneManager& scenes = eng::scenes(world());
    // Once the menu's objects are gone, as a reset does: what they save on the way out must
    // not land on the imported values.
    scenes.betweenScenes([values = std::move(*entries)](eng::World& w) {
        eng::PreferenceStore& store = w.store();
        store.deleteAll();
        for (const eng::StoredEntry& e : values)
            store.put(e.key, e.value);
    });
    scenes.load(scenes.activeScene());
}
