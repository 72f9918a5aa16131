// The interface texts as data: every language of the file's list read for each key, each fault
// named, and a text the table lacks shown as its key rather than as nothing.
#include <gtest/gtest.h>

#include <string>

#include "flow_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/data/json_reader.hpp"
#include "run/texts.hpp"
#include "support/scene_fixture.hpp"

namespace {

// Takes interface texts from raw JSON up to running scenes. The table tests hand JSON strings to
// the reader or fill a placeholder in a phrase, without a world. The lookup test asks a headless
// world for phrases, and the scene test loads real scenes and searches the captured log for
// missing keys. The fragment below is left open after the language list, so each case that uses it
// adds its own "texts" object and closes the outer brace.
constexpr const char* kTwo = R"({"languages": [{"code": "fr", "name": "Français"},
                                               {"code": "en", "name": "English"}],)";

struct ReadCase {
    const char* what;
    std::string json;
    int language;
    const char* shown; // the text of "k" in `language`
    // At most one fault per case: the loop demands exactly one line when this is not empty.
    const char* fault; // a part of the one fault, or "" for none
};

TEST(TextTable, ReadsEachLanguageAndNamesWhatIsMissing) {
    const ReadCase cases[] = {
        {"both languages", std::string(kTwo) + R"("texts": {"k": {"fr": "Oui", "en": "Yes"}}})", 0,
         "Oui", ""},
        {"English", std::string(kTwo) + R"("texts": {"k": {"fr": "Oui", "en": "Yes"}}})", 1, "Yes",
         ""},
        {"a missing French falls back to the English",
         std::string(kTwo) + R"("texts": {"k": {"en": "Yes"}}})", 0, "Yes", "texts.k: no \"fr\""},
        {"an unknown language code in a text",
         std::string(kTwo) + R"("texts": {"k": {"fr": "Oui", "en": "Yes", "de": "Ja"}}})", 1, "Yes",
         "de"},
        {"a third language is one more column",
         R"({"languages": [{"code": "fr"}, {"code": "en"}, {"code": "de", "name": "Deutsch"}],
             "texts": {"k": {"fr": "Oui", "en": "Yes", "de": "Ja"}}})",
         2, "Ja", ""},
        {"a missing third language shows the English",
         R"({"languages": [{"code": "fr"}, {"code": "en"}, {"code": "de"}],
             "texts": {"k": {"fr": "Oui", "en": "Yes"}}})",
         2, "Yes", "no \"de\""},
        {"French and English keep the stored values 0 and 1",
         R"({"languages": [{"code": "en"}, {"code": "fr"}],
             "texts": {"k": {"fr": "Oui", "en": "Yes"}}})",
         1, "Yes", "must begin with \"fr\" then \"en\""},
    };
    for (const ReadCase& c : cases) {
        TextTable table;
        eng::data::Problems problems;
        readTextTable(c.json, "data/texts.json", table, problems);
        const auto found = table.entries.find("k");
        ASSERT_NE(found, table.entries.end()) << c.what;
        // The index does not follow the order of the list: the last case lists "en" first, yet
        // index 1 still gives "Yes".
        EXPECT_EQ(found->second.in(c.language), c.shown) << c.what;
        if (*c.fault == 0) {
            // The message is built only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(problems.empty()) << c.what << ": " << problems.lines.front();
        } else {
            // Stops the test here on any other count, because the next lines read lines[0].
            ASSERT_EQ(problems.lines.size(), 1u) << c.what;
            EXPECT_NE(problems.lines[0].find(c.fault), std::string::npos) << problems.lines[0];
            EXPECT_NE(problems.lines[0].find("data/texts.json"), std::string::npos);
        }
    }
}

TEST(TextTable, APlaceholderTakesItsValueInEveryLanguage) {
    const Phrase level{{"Niveau {}", "Level {}"}};
    const Phrase three = level.with("3");
    EXPECT_EQ(three.french(), "Niveau 3");
    EXPECT_EQ(three.english(), "Level 3");
    // An index past the phrase's two texts gives an empty string, unlike a missing text in a
    // table, which falls back to the English.
    EXPECT_EQ(three.in(5), "") << "a language the table does not have";
}

class TextLookup : public SceneFixture {};

TEST_F(TextLookup, AKeyTheTableLacksShowsAsItselfAndIsWarnedOfOnce) {
    eng::log::Capture log;
    EXPECT_EQ(phrase(world, "nowhere.atAll").english(), "nowhere.atAll");
    EXPECT_EQ(phrase(world, "nowhere.atAll").french(), "nowhere.atAll");
    // Two lookups of one key have run by now, so a count of one shows that the second was silent.
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(phrase(world, "pause.resume").french(), "Reprendre") << "the game's own table";
}

class SceneTexts : public FlowFixture {};

TEST_F(SceneTexts, EveryTextTheScenesAskForIsInTheTable) {
    eng::log::Capture log;
    for (const char* scene : {"MainMenu", "Loader", "Level01"}) {
        load(scene);
        frames(2);
    }
    // Other warnings are let through; only a line that reports a missing text fails the test.
    for (const std::string& line : log.warnings())
        EXPECT_EQ(line.find("No interface text"), std::string::npos) << line;
}

} // namespace
