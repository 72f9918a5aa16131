// The loading screens' hints and the text that fades in, holds and fades out.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/menu/hints.hpp"
#include "interface/gui_hints.hpp"
#include "interface/translate_text.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"
#include "support/scene_fixture.hpp"

namespace {

// A hint panel with the game's own hints, in the stored language.
class Hints : public SceneFixture {
protected:
    // The language is stored before any component exists, so whatever they read at their start is
    // already the wanted one. Each call makes a new panel and points header and body at its texts,
    // so after a second call they no longer refer to the first panel.
    GUIHints& build(int language) {
        store().setInt(keys::language, language);
        eng::World::BuildScope scope(world);
        eng::GameObject& panel = makeObject("Hints");
        header = &makeObject("Header", &panel).addComponent<eng::Text>();
        header->gameObject().addComponent<TranslateText>();
        body = &makeObject("Body", &panel).addComponent<eng::Text>();
        body->gameObject().addComponent<TranslateText>();
        auto& hints = panel.addComponent<GUIHints>();
        hints.hints = content::menu::gameHints().hints;
        hints.hintHeader = header->gameObject();
        hints.hintBody = body->gameObject();
        return hints;
    }
    eng::Text* header = nullptr;
    eng::Text* body = nullptr;
};

TEST_F(Hints, TheFourthHintReadsHint4DamageInBothLanguages) {
    GUIHints& hints = build(1);
    stepFrames(1);
    // The header's number is the pick plus one, so 3 reads as "Hint 4". The start has already made
    // its own draw, which is why the pick is set by hand along with the index.
    hints.hintPicked = 3; // as if the draw gave 3
    hints.HintArchive(3);
    EXPECT_EQ(header->text, "Hint 4: Damage");
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // body starts with these words.
    EXPECT_EQ(body->text.rfind("Damages received are indicated", 0), 0u) << body->text;
    store().setInt(keys::language, 0);
    // Storing a language does not touch a text already on the screen; the header must reload. Its
    // prefix turns into "Astuce " while this title stays "Damage" in both languages.
    header->getComponent<TranslateText>()->ReloadLanguage();
    EXPECT_EQ(header->text, "Astuce 4: Damage");
}

TEST_F(Hints, AnIndexWithoutAHintChangesNothing) {
    GUIHints& hints = build(0);
    stepFrames(1);
    // The texts are copied after the first frame, once the start has shown its own pick; 7 lies
    // past the four hints and -1 before the first, and neither may replace them.
    const std::string shownHeader = header->text, shownBody = body->text;
    hints.HintArchive(7);
    hints.HintArchive(-1);
    EXPECT_EQ(header->text, shownHeader);
    EXPECT_EQ(body->text, shownBody);
}

TEST_F(Hints, EachStartPicksOneOfTheFourAndNumbersItByThePick) {
    std::set<int> picks;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The generator is reseeded before the panel is built because the draw comes with the
        // panel's start. Fixed seeds make the forty draws the same on each run.
        world.random().reseed(seed);
        GUIHints& hints = build(1);
        stepFrames(1);
        ASSERT_GE(hints.hintPicked, 0);
        ASSERT_LT(hints.hintPicked, 4);
        picks.insert(hints.hintPicked);
        EXPECT_EQ(header->text.rfind("Hint " + std::to_string(hints.hintPicked + 1) + ": ", 0), 0u)
            << header->text;
        // The old panel is destroyed and given a frame to go before the next seed builds another
        // of the same name.
        world.destroy(hints.gameObject());
        stepFrames(1);
    }
    // The set drops repeats and the checks above keep each pick within 0 to 3, so a size of 4
    // means that every hint was drawn at least once.
    EXPECT_EQ(picks.size(), 4u);
}

TEST(HintData, TheShippedTextsKeepTheirTypography) {
    const content::menu::HintSet& set = content::menu::gameHints();
    ASSERT_EQ(set.hints.size(), 4u);
    EXPECT_EQ(set.frenchPrefix, "Astuce ");
    // The escapes spell out guillemets with no-break spaces, curly quotes and a curly apostrophe,
    // so a text retyped with plain quotes or spaces fails here.
    EXPECT_NE(set.hints[2].frenchBody.find("au \u00ab\u00a0hangar\u00a0\u00bb pour"),
              std::string::npos);
    EXPECT_NE(set.hints[2].englishBody.find("the \u201changar\u201d to"), std::string::npos);
    EXPECT_NE(set.hints[0].frenchBody.find("l\u2019écran"), std::string::npos);
    EXPECT_EQ(set.hints[2].frenchTitle, ": Hangar & améliorations");
}

// The first hint has no French body and is dropped whole; the second has an unknown key, which is
// reported but does not cost the hint its place. Hence one hint and two problem lines, in the
// order of the file.
TEST(HintData, AHintMissingATextIsReportedAndLeftOut) {
    eng::data::Problems problems;
    const content::menu::HintSet set = content::menu::readHints(
        R"({"hints": [
              {"title": {"en": ": A", "fr": ": A"}, "body": {"en": "a"}},
              {"title": {"en": ": B", "fr": ": B"}, "body": {"en": "b", "fr": "b"}, "colour": 1}
            ]})",
        "h.json", problems);
    ASSERT_EQ(set.hints.size(), 1u);
    EXPECT_EQ(set.hints[0].englishTitle, ": B");
    EXPECT_EQ(set.englishPrefix, "Hint ") << "the default stands";
    ASSERT_EQ(problems.lines.size(), 2u);
    EXPECT_NE(problems.lines[0].find("hints[0].body"), std::string::npos) << problems.lines[0];
    EXPECT_NE(problems.lines[0].find("left out"), std::string::npos) << problems.lines[0];
    EXPECT_NE(problems.lines[1].find("colour"), std::string::npos) << problems.lines[1];
}

// A text that fades with the defaults: half a second in, two seconds held, half a second out.
class FadingText : public SceneFixture {
protected:
    // The alpha starts at 0 while the other channels differ from each other, so a fade that
    // touched the colour itself would show.
    FadingText() {
        eng::World::BuildScope scope(world);
        text = &makeObject("Message").addComponent<eng::Text>();
        text->color = {0.2f, 0.9f, 1.0f, 0.0f};
        fade = &text->gameObject().addComponent<GUIFadeInOut>();
        fade->textString = "Saved";
    }
    eng::Text* text = nullptr;
    GUIFadeInOut* fade = nullptr;
};

// Counted from the call in game time: 0.25 s is halfway in, 0.55 s is full, 2.45 s is just before
// the hold ends at 2.5 s. The stopped clock adds nothing, so 2.85 s is on the way out and 3.35 s
// is past the end at 3.0 s.
TEST_F(FadingText, ComesInHoldsAndGoesOnGameTime) {
    stepFrames(1);
    EXPECT_EQ(text->text, "Saved");
    EXPECT_EQ(text->color.a, 0.0f) << "nothing shows until it is called";
    fade->CallFadeObject();
    stepSeconds(0.25);
    // At 60 frames a second one step moves the alpha by (1/60) / 0.5, about 0.033, so a tolerance
    // of 0.04 allows for one frame either way.
    EXPECT_NEAR(text->color.a, 0.5f, 0.04f);
    stepSeconds(0.3);
    EXPECT_GE(text->color.a, 1.0f);
    EXPECT_LT(text->color.a, 1.04f) << "the last step may go a little over";
    stepSeconds(1.9);
    EXPECT_GE(text->color.a, 1.0f) << "held";

    world.setTimeScale(0.0f);
    stepSeconds(5.0);
    EXPECT_GE(text->color.a, 1.0f) << "time stands still, so does the hold";
    world.setTimeScale(1.0f);

    stepSeconds(0.4);
    EXPECT_LT(text->color.a, 1.0f) << "fading out";
    stepSeconds(0.5);
    EXPECT_LE(text->color.a, 0.0f);
    EXPECT_GT(text->color.a, -0.04f);
    EXPECT_EQ(text->color.r, 0.2f) << "only the alpha changes";
}

} // namespace
