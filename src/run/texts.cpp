/*
 * Holds the interface texts as one table per world, filled from JSON and then looked up by key.
 * Reading settles the language list first, because each phrase stores its texts in that list's
 * order and a stored language number is an index into both. Lookups go through the world's table
 * and add an entry for a key it lacks, so a caller gets a phrase either way.
 */
#include "run/texts.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/data/json_reader.hpp"

namespace {

constexpr std::size_t kMaxLanguages = 16;
constexpr std::size_t kMaxEntries = 4096;

// A static, so the reference handed out for an unknown language stays valid after the call.
const std::string& noText() {
    static const std::string empty;
    return empty;
}

} // namespace

// The position is the stored value, so the order here must not change.
std::vector<TextLanguage> fixedLanguages() {
    return {{"fr", "Français"}, {"en", "English"}};
}

const std::string& Phrase::in(int language) const {
    if (language < 0 || language >= static_cast<int>(byLanguage.size()))
        return noText();
    return byLanguage[static_cast<std::size_t>(language)];
}

// Works on a copy, leaving the table's phrase intact. Only the first "{}" of each language is
// replaced; a text without one stays as it is.
Phrase Phrase::with(std::string_view value) const {
    Phrase out = *this;
    for (std::string& s : out.byLanguage)
        if (const std::size_t at = s.find("{}"); at != std::string::npos)
            s.replace(at, 2, value);
    return out;
}

void readTextTable(std::string_view json, const std::string& file, TextTable& table,
                   eng::data::Problems& problems) {
    table.languages.clear();
    table.entries.clear();
    eng::data::Document doc(json, file, problems);
    eng::data::Object root = doc.root();
    for (const eng::data::Value& item : root["languages"].items(kMaxLanguages)) {
        std::optional<eng::data::Object> language = item.object();
        if (!language)
            continue;
        TextLanguage l{(*language)["code"].text(""), (*language)["name"].text("")};
        if (l.code.empty()) {
            language->problem("a language needs its \"code\"");
            continue;
        }
        if (l.name.empty())
            l.name = l.code;
        // A skipped item takes no position, so the languages after it move down by one.
        table.languages.push_back(std::move(l));
    }
    const std::vector<TextLanguage> fixed = fixedLanguages();
    for (std::size_t i = 0; i < fixed.size(); ++i) {
        if (i < table.languages.size() && table.languages[i].code == fixed[i].code)
            continue;
        root.problem("\"languages\" must begin with \"fr\" then \"en\" (the stored values 0 "
                     "and 1)");
        // One mismatch drops the whole list, further languages included: "en", "fr", "de" becomes
        // "fr", "en". From here on the table has at least two languages, which the English
        // fallback below relies on.
        table.languages = fixed;
        break;
    }
    std::optional<eng::data::Object> texts = root["texts"].object();
    if (!texts)
        return;
    for (const std::string& key : texts->keys()) {
        if (table.entries.size() >= kMaxEntries) {
            texts->problem("more than " + std::to_string(kMaxEntries) + " texts");
            break;
        }
        std::optional<eng::data::Object> entry = (*texts)[key].object();
        if (!entry)
            continue;
        Phrase w;
        for (const TextLanguage& l : table.languages) {
            w.byLanguage.push_back((*entry)[l.code].text(""));
            if (w.byLanguage.back().empty())
                entry->problem("no \"" + l.code + "\" text");
        }
        // A missing language shows the English rather than nothing.
        for (std::string& s : w.byLanguage)
            if (s.empty())
                s = w.english().empty() ? key : w.english();
        table.entries.emplace(key, std::move(w));
    }
}

TextTable& textTable(eng::World& world) {
    return world.system<TextTable>();
}

const Phrase& phrase(eng::World& world, std::string_view key) {
    TextTable& table = textTable(world);
    if (const auto found = table.entries.find(key); found != table.entries.end())
        return found->second;
    eng::log::warning("No interface text \"" + std::string(key) + "\" in data/" +
                      std::string(kTextsFile) + "; it shows as its key");
    // The key is stored as its own text in at least two languages, so the next lookup finds it and
    // does not warn again. Map insertions leave earlier references valid; reading the table anew
    // clears them.
    const std::size_t count = std::max<std::size_t>(table.languages.size(), 2);
    return table.entries
        .emplace(std::string(key), Phrase{std::vector<std::string>(count, std::string(key))})
        .first->second;
}
