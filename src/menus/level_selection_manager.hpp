#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "run/campaign.hpp"
#include "run/texts.hpp"

namespace eng {
class Button;
class Dropdown;
class Text;
} // namespace eng
class AudioButtonClick;

// The level selection of the main menu, on "_LevelSelectionManager": a chapter, a level in it
// stepped with two arrows, a difficulty among those earned, the level's stars and best
// progress, and the launch through the "Loader" scene. The selection lives in the store; the
// chapters, their titles and levels come from the campaign table.
class LevelSelectionManager : public eng::Component {
public:
    // Text widgets, each with a TranslateText.
    eng::Ref<eng::Text> levelHeader;
    eng::Ref<eng::Text> chapterName;
    eng::Ref<eng::Text> difficultyText;
    eng::Ref<eng::Text> completionText;
    // Shown instead of the launch when the position's level has no scene yet (a TranslateText).
    eng::Ref<eng::GameObject> comingSoon;
    std::array<eng::Ref<eng::Button>, 3> difficultyButton; // Normal, Hard, Insane
    std::array<eng::Ref<eng::GameObject>, 3> stars;
    eng::Ref<eng::GameObject> swipeButtonRight;
    eng::Ref<eng::GameObject> swipeButtonLeft;
    eng::Ref<eng::Button> launchButton;
    // Each carries a PanelFader; both fade out at the launch.
    eng::Ref<eng::GameObject> menuPanel;
    eng::Ref<eng::GameObject> chapterPanel;

    run::Campaign campaign; // handed in by the menu's builder
    int chapterSelected = 0;
    std::vector<int> levelIndex = std::vector<int>(21); // only its length: the level count
    int levelSelected = 0;
    int difficultySelected = 0;
    eng::Ref<AudioButtonClick> audioButtonClick;

    static constexpr double kLaunchDelay = 0.746; // the launch sound plays out first

    void start() override;

    // A chapter of the campaign; other values change nothing.
    void ChapterSelection(int index);
    void FillList();
    void OnSwipeRight();
    void OnSwipeLeft();
    void DifficultySelection(int i);
    void CheckLevelDone();
    void CheckDifficultyDone();
    static void LevelArrayResize(int size, std::vector<int>& levelIndex);
    void StartLoadLevels();
    eng::Routine LoadLevels();

    // The title of chapter `index`: the campaign table's, else "Chapter N" from the texts.
    Phrase chapterTitle(int index);
    // The name of the level shown, e.g. "Level01".
    std::string shownLevel() const;
    // Whether the shown level has a scene to load.
    bool shownLevelExists() const;

private:
    int levelCount() const { return static_cast<int>(levelIndex.size()); }
    const run::Chapter& chapter() const;
    // Whether the level at `position` of the chapter shown is unlocked; false where none is.
    bool unlockedAt(int position) const;
    // The chosen difficulty's button shows its selected colour, the others their own.
    void markDifficulty();
    std::array<eng::Color, 3> difficultyColors_{};
    bool colorsCaptured_ = false;
};

// The chapter drop-down list: one entry per chapter reached, in the stored language.
class LevelDropDown : public eng::Component {
public:
    std::vector<std::string> chaptersList;
    eng::Ref<eng::Dropdown> m_Dropdown;
    eng::Ref<LevelSelectionManager> levelSelectionManager;

    void start() override;
    void PopulateList();
    void DropdownIndexChanges(int index);
};
