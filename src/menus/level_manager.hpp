#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/template.hpp"

namespace eng {
class Text;
} // namespace eng
class AudioButtonClick;
class LevelLoad;

// One button of the level list: its texts, its unlock state and its stars.
class LevelButton : public eng::Component {
public:
    eng::Ref<eng::Text> levelText;        // carries a TranslateText
    eng::Ref<eng::Text> levelNumberLabel; // the plain level number
    int unlocked = 0;
    std::vector<eng::Ref<eng::GameObject>> stars; // element 0 is the first star
    // Shown when the level has no scene yet (a TranslateText).
    eng::Ref<eng::GameObject> comingSoon;
};

// The first chapter's levels as a scrolling list of buttons. A press loads the level's scene
// directly behind the loading screen of "LevelLoader", on the selected difficulty lowered to
// what that level has earned. On a store that never had "Level01" it seeds the unlock keys of
// its levels once.
class LevelManager : public eng::Component {
public:
    struct Level {
        std::string _levelText;       // English
        std::string _levelTextFrench; // empty: the English text
        std::string _levelNumber;     // the plain number: part of the level's keys and scene name
        int _unlocked = 0;
        bool _isInteractible = false;
    };

    eng::Template levelButton; // builds an object with LevelButton and a button at the origin
    eng::Ref<eng::GameObject> spacer; // the scroll list the buttons go into
    eng::Ref<eng::Text> chapterText;  // carries a TranslateText
    std::vector<Level> levelList;
    std::vector<int> chapterIndex = std::vector<int>(9); // only its length is used
    int chapterSelected = 0;
    eng::Ref<eng::GameObject> swipeButtonRight;
    eng::Ref<eng::GameObject> swipeButtonLeft;
    eng::Ref<LevelLoad> levelLoad;
    eng::Ref<eng::GameObject> menuPanel;
    eng::Ref<eng::GameObject> chapterPanel;
    eng::Ref<AudioButtonClick> audioButtonClick;
    // Reference pixels from one button's row to the next, from the top of the spacer's list.
    float rowPitch = 180.0f;

    void start() override;
    void FillList();
    void SaveAllKeys();
    void OnSwipeRight();
    void OnSwipeLeft();
    void LoadLevels(std::string value);
    eng::Routine LoadAsync(std::string value);

    // The buttons of the last fill, in list order.
    const std::vector<eng::Ref<eng::GameObject>>& buttons() const { return buttons_; }

private:
    std::string levelKey(const eng::GameObject& button) const;
    std::vector<eng::Ref<eng::GameObject>> buttons_;
};
