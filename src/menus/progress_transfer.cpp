/*
 * Moves the whole preference store out as a text code and back in. Export encodes the store and
 * hands the code to the platform's port; import asks the port for a code and gets the answer later
 * through a callback. A code is decoded completely before anything is touched, and its values then
 * replace the store between two scenes. Both directions report their outcome in the message text,
 * while the status text tells where progress is kept.
 */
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
#include "run/texts.hpp"

namespace {

// Fetched anew for each use, so the panel stores no reference to the port.
eng::ProgressPort& port(eng::World& world) {
    return world.system<eng::ProgressExchange>().port();
}

} // namespace

void ProgressTransfer::onEnable() {
    // Asked each time: the browser answers whether it keeps the storage some time after start.
    const eng::ProgressPort& p = port(world());
    if (eng::GameObject* paste = pasteButton.get())
        paste->setActive(p.canPaste());
    // Has three outcomes: kept, may be cleared, or no answer. Without an answer the folder is
    // shown if the port names one; if it doesn't, the status text stays as it was.
    const std::optional<bool> kept = p.storageKept();
    if (kept)
        say(*kept ? "progress.kept" : "progress.mayClear", {}, status);
    else if (const std::string where = p.where(); !where.empty())
        say("progress.folder", where, status);
}

// An empty detail shows the phrase as it stands, so keys whose text has a "{}" need a detail that
// isn't empty.
void ProgressTransfer::say(std::string_view key, std::string_view detail,
                           const eng::Ref<eng::Text>& where) {
    const Phrase& words = phrase(world(), key);
    showTranslated(where.get(), detail.empty() ? words : words.with(detail));
}

void ProgressTransfer::ExportProgress() {
    const std::string code = eng::progressCode(world().store());
    // The detail has two roles: the reason when the export failed, the destination when it
    // succeeded.
    const eng::ProgressPort::Result r = port(world()).exportCode(code);
    if (!r.ok) {
        eng::log::warning("could not export progress: " + r.detail);
        say("progress.exportFailed", r.detail, message);
        return;
    }
    eng::log::info("progress exported to " + r.detail);
    say(r.copied ? "progress.savedCopied" : "progress.saved", r.detail, message);
}

void ProgressTransfer::ImportProgress() {
    request(eng::ProgressPort::Source::File);
}

void ProgressTransfer::PasteProgress() {
    request(eng::ProgressPort::Source::Pasted);
}

// Shared by file and paste, which differ only in the source passed on. The question is put in the
// language stored at the time of the request.
void ProgressTransfer::request(eng::ProgressPort::Source source) {
    const int language = keys::readInt(world().store(), keys::language);
    port(world()).requestCode(source, phrase(world(), "progress.ask").in(language),
                              [self = eng::Ref<ProgressTransfer>(*this)](
                                  std::optional<std::string> text, std::string error) {
                                  // The answer may come after the menu has been left, so the
                                  // callback holds a reference to the panel and checks it before
                                  // use.
                                  ProgressTransfer* t = self.get();
                                  // Neither text nor error means the player cancelled, which calls
                                  // for no message.
                                  if (t == nullptr || (!text && error.empty()))
                                      return; // gone, or the player gave up
                                  if (!error.empty()) {
                                      eng::log::warning("could not import progress: " + error);
                                      t->say("progress.importFailed", error, t->message);
                                      return;
                                  }
                                  // The text is certain to hold a value here: a missing text
                                  // without an error returned first, and any error returned after
                                  // it.
                                  t->importCode(*text);
                              });
}

// Decodes first and replaces later, so a damaged code leaves the store and the current scene
// alone. The reason filled in by the decoder goes to both the log and the message.
void ProgressTransfer::importCode(const std::string& text) {
    std::string why;
    std::optional<std::vector<eng::StoredEntry>> entries = eng::readProgressCode(text, why);
    if (!entries) {
        eng::log::warning("progress not imported: " + why + "; nothing was changed");
        say("progress.unreadable", why, message);
        return;
    }
    // The count is logged before the entries are moved into the callback below, which leaves the
    // local vector without its contents.
    eng::log::info("importing progress: " + std::to_string(entries->size()) + " values");
    eng::SceneManager& scenes = eng::scenes(world());
    // Once the menu's objects are gone, as a reset does: what they save on the way out must
    // not land on the imported values.
    scenes.betweenScenes([values = std::move(*entries)](eng::World& w) {
        eng::PreferenceStore& store = w.store();
        // Emptying the store first makes this a replacement and not a merge: a key missing from
        // the code does not keep its old value.
        store.deleteAll();
        for (const eng::StoredEntry& e : values)
            store.put(e.key, e.value);
    });
    // Reloading the active scene lets the queued replacement run and builds the menu again from
    // the imported values.
    scenes.load(scenes.activeScene());
}
