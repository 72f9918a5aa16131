/*
 * Turns the JSON text of the hints into a HintSet, gathering faults as problem lines instead of
 * stopping at them. A fault costs only the part it is in: a bad prefix pair brings back the
 * defaults, a bad hint is dropped, and a missing list leaves no hints. gameHints does the reading
 * once, logs what was gathered and keeps the result.
 */
#include "content/menu/hints.hpp"

#include <optional>

#include "content/data/data_files.hpp"
#include "platform/core/log.hpp"
#include "platform/data/json_reader.hpp"

namespace content::menu {
namespace {

constexpr std::size_t kMaxHints = 32;

// {"en": ..., "fr": ...}, both there and not empty; else reported, and false.
bool readPair(eng::data::Value value, std::string& english, std::string& french,
              const char* otherwise) {
    std::optional<eng::data::Object> pair = value.object();
    if (!pair) { // a value of another kind is reported by object()
        if (!value.present())
            value.problem(std::string("is missing") + otherwise);
        return false;
    }
    // Both outputs are overwritten before the test, so a failed call can leave one text set and
    // the other empty. Callers must discard or restore them.
    english = (*pair)["en"].text("");
    french = (*pair)["fr"].text("");
    if (english.empty() || french.empty()) {
        pair->problem(std::string("needs both an \"en\" and an \"fr\" text") + otherwise);
        return false;
    }
    return true;
}

} // namespace

HintSet readHints(std::string_view text, std::string label, eng::data::Problems& problems) {
    HintSet out;
    eng::data::Document doc(text, std::move(label), problems);
    eng::data::Object root = doc.root();
    // The prefix is optional: when it is absent the defaults stay and nothing is reported.
    if (root.has("prefix")) {
        HintSet fallback;
        if (!readPair(root["prefix"], out.englishPrefix, out.frenchPrefix,
                      "; the default prefixes stand")) {
            // Both are restored, since a pair with just an "en" text has already replaced the
            // English prefix and emptied the French one.
            out.englishPrefix = fallback.englishPrefix;
            out.frenchPrefix = fallback.frenchPrefix;
        }
    }
    eng::data::Value list = root["hints"];
    if (!list.isList()) {
        root.problem("has no \"hints\" list: the loading screens show no hint");
        return out;
    }
    for (const eng::data::Value& item : list.items(kMaxHints)) {
        std::optional<eng::data::Object> hint = item.object();
        if (!hint)
            continue; // reported by object()
        HintText h;
        constexpr const char* leftOut = "; the hint is left out";
        // Title and body are read before either result is tested, so a hint with faults in both
        // has both reported at once.
        const bool title = readPair((*hint)["title"], h.englishTitle, h.frenchTitle, leftOut);
        const bool body = readPair((*hint)["body"], h.englishBody, h.frenchBody, leftOut);
        if (title && body)
            out.hints.push_back(std::move(h));
    }
    return out;
}

HintSet readHints(eng::data::Problems& problems) {
    const std::optional<std::string> text = dataFileOrBuiltIn(kHintsFile, problems.lines);
    if (!text) {
        problems.lines.push_back(dataFileLabel(kHintsFile) + " " + dataFileFault(kHintsFile) +
                                 ": the loading screens show no hint");
        return {};
    }
    return readHints(*text, dataFileLabel(kHintsFile), problems);
}

const HintSet& gameHints() {
    // Initialised on the first call, so later changes to the file go unseen and the warnings are
    // logged once. The returned reference stays valid while the program runs.
    static const HintSet hints = [] {
        eng::data::Problems problems;
        HintSet read = readHints(problems);
        eng::data::warnOnePerCause(problems.lines);
        return read;
    }();
    return hints;
}

} // namespace content::menu
