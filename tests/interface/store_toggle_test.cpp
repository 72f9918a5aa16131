// The Options section's stored toggles (the ship above the finger, off by default; the
// vibrations, on), the mark on the language in use and a button for each language of the text
// table.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>

#include "flow_fixture.hpp"
#include "interface/store_toggle.hpp"
#include "platform/ui/widgets.hpp"
#include "run/store_keys.hpp"
#include "run/texts.hpp"

namespace {

// The menu is loaded afresh by openOptions(), so its widgets take their state from what the test
// has put in the store beforehand. References from button() hold only until the next load.
class OptionsSection : public FlowFixture {
protected:
    // The main menu with its Options section shown.
    void openOptions() {
        load("MainMenu");
        frames(1);
        for (eng::Button* b : world.findObjectsOfType<eng::Button>())
            if (b->gameObject().name() == "OptionsSection")
                b->click();
        frames(2);
    }
    // A missing name throws, so a renamed button fails the test with its name instead of handing
    // back a null pointer.
    eng::Button& button(const std::string& name) {
        for (eng::Button* b : world.findObjectsOfType<eng::Button>())
            if (b->gameObject().name() == name)
                return *b;
        throw std::runtime_error("no button " + name);
    }
};

// Two taps bring each option back to where it began. Vibrations, with nothing stored, start on;
// the first tap stores 0 and the second stores 1, and the label and the button's colour follow.
TEST_F(OptionsSection, EachOptionShowsItsStoredStateAndATapTurnsIt) {
    struct Case {
        const char* button;
        std::string_view key;
        bool onByDefault;
        int language; // 1 English, 0 French
        const char* onLabel;
        const char* offLabel;
    };
    const Case cases[] = {
        {"FingerButton", keys::shipAboveFinger, false, 1, "Ship above the finger: on",
         "Ship above the finger: off"},
        {"VibrationsButton", keys::vibrations, true, 1, "Vibrations: on", "Vibrations: off"},
        {"VibrationsButton", keys::vibrations, true, 0, "Vibrations : oui", "Vibrations : non"},
    };
    for (const Case& c : cases) {
        // Emptying the store makes the default apply and also erases the language, so the language
        // is written after it.
        store().deleteAll();
        store().setInt(keys::language, c.language);
        openOptions();
        auto* toggle = button(c.button).getComponent<StoredToggle>();
        ASSERT_NE(toggle, nullptr) << c.button;
        eng::Text& label = *toggle->label;
        EXPECT_EQ(toggle->isOn(), c.onByDefault) << c.button;
        EXPECT_EQ(label.text, c.onByDefault ? c.onLabel : c.offLabel);
        // The colour is copied, not referenced, so that it can be compared with the button's
        // colour after the tap.
        const eng::Color first = toggle->button->getComponent<eng::Image>()->color;

        toggle->button->click();
        EXPECT_EQ(store().getInt(std::string(c.key)), c.onByDefault ? 0 : 1) << c.button;
        EXPECT_EQ(label.text, c.onByDefault ? c.offLabel : c.onLabel);
        EXPECT_NE(toggle->button->getComponent<eng::Image>()->color, first);

        toggle->button->click();
        EXPECT_EQ(store().getInt(std::string(c.key)), c.onByDefault ? 1 : 0) << c.button;
        EXPECT_EQ(label.text, c.onByDefault ? c.onLabel : c.offLabel);
    }
}

TEST_F(OptionsSection, TheLanguageInUseIsMarked) {
    for (const int language : {0, 1}) {
        store().setInt(keys::language, language);
        openOptions();
        const eng::Color english = button("EnglishButton").getComponent<eng::Image>()->color;
        const eng::Color french = button("FrenchButton").getComponent<eng::Image>()->color;
        EXPECT_NE(english, french) << language;
        // The lit one is the warmer.
        EXPECT_EQ(english.r > french.r, language == 1) << language;
    }
}

TEST_F(OptionsSection, AThirdLanguageOfTheTextTableHasItsButton) {
    // The language joins the table before the menu is loaded, because the menu makes its buttons
    // from the table. It comes third, after French and English, so its button stores 2.
    textTable(world).languages.push_back({"de", "Deutsch"});
    openOptions();
    eng::Button& german = button("LanguageButton_de");
    EXPECT_EQ(german.gameObject().transform().child(0).gameObject().getComponent<eng::Text>()->text,
              "Deutsch");
    // A third button in the section must not squeeze the first two below 120 units.
    for (const char* other : {"EnglishButton", "FrenchButton"})
        EXPECT_GE(button(other).rect.width, 120.0f) << other << " keeps a finger's width";
    german.click();
    EXPECT_EQ(store().getInt(keys::language), 2);
}

} // namespace
