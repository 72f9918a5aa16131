#include "content/menu/level_selection_section.hpp"

#include <array>
#include <string>

#include "content/levels/level_table.hpp"
#include "content/menu/loading_screen.hpp"
#include "content/menu/menu_kit.hpp"
#include "content/menu/menu_sections.hpp"
#include "flow/scene_loading.hpp"
#include "menus/level_manager.hpp"
#include "menus/level_selection_manager.hpp"

namespace content::menu {
namespace {

constexpr eng::Color kGold{1.0f, 0.8f, 0.22f, 1.0f};
constexpr eng::Color kEmptyStar{1.0f, 1.0f, 1.0f, 0.25f};
constexpr eng::Color kSoft{0.75f, 0.82f, 1.0f, 1.0f};
constexpr eng::Color kBlue{0.16f, 0.22f, 0.42f, 0.95f};
constexpr eng::Color kAmber{0.85f, 0.5f, 0.12f, 1.0f};
constexpr eng::Color kGreen{0.13f, 0.5f, 0.27f, 0.95f};
constexpr float kArrowWidth = 170.0f;

// The button's colour comes from its state colours alone, lighter when highlighted.
void tint(eng::Button& b, eng::Color c) {
    // The button must already carry an Image on its own object.
    b.getComponent<eng::Image>()->color = eng::Color::white();
    b.colors.normalColor = c;
    // Alpha is kept while the channels are scaled: kBlue's blue of 0.42 becomes 0.546 highlighted
    // and 0.252 pressed. A channel above about 0.77 would pass 1 when highlighted.
    b.colors.highlightedColor = {c.r * 1.3f, c.g * 1.3f, c.b * 1.3f, c.a};
    b.colors.pressedColor = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a};
    b.colors.disabledColor = {0.2f, 0.22f, 0.28f, 0.75f}; // not earned yet: dark, still legible
}

// A star slot: a faint outline always, the gold star over it when earned (returned).
eng::GameObject& star(Layer& layer, const std::string& name, eng::ScreenRect rect, float size) {
    // Two texts share one rectangle. Callers get the gold one's object, whose active state alone
    // shows whether the star is earned; the outline never needs updating.
    layer.plain(name + "Slot", rect, "\u2606", size).color = kEmptyStar;
    eng::Text& gold = layer.plain(name, rect, "\u2605", size);
    gold.color = kGold;
    gold.gameObject().setActive(false);
    return gold.gameObject();
}

eng::Button& arrow(Layer& layer, const char* name, eng::ScreenRect rect, const char* glyph) {
    // The same glyph in every language.
    const kit::LabelledButton b = kit::translatedLabelledButton(
        layer.world(), name, &layer.object(), rect, Phrase{{glyph, glyph}});
    b.label.fontSize = 84;
    return b.button;
}

// The section's title row, where the other sections have their title.
eng::ScreenRect titleRow() {
    const eng::ScreenRect p = panelArea();
    // y grows upward: the row starts 130 below the panel's top and is 100 high, which leaves 30
    // above it.
    return {p.x + 30, p.top() - 130, p.width - 60, 100};
}

} // namespace

void buildLevelSelection(eng::World& world, eng::GameObject& playPanel) {
    // First, so it has read the stored selection before the chapter list starts.
    auto& manager =
        screen(world, "_LevelSelectionManager").object().addComponent<LevelSelectionManager>();
    manager.menuPanel = playPanel;
    manager.campaign = levels::gameLevels().campaign;
    Layer play{world, playPanel};

    // The chapter: its title and the list of the chapters reached.
    Layer chapters = play.panel("ChapterPanel", {}, true);
    manager.chapterPanel = chapters.object();
    manager.chapterName = chapters.text("ChapterName", titleRow(), "", 64);
    const eng::ScreenRect title = titleRow();
    auto& dropdown = chapters.group("ChapterDropdown").object().addComponent<eng::Dropdown>();
    dropdown.rect =
        centred({title.x, title.y - 160, title.width, kControlHeight}, 520, kControlHeight);
    dropdown.itemHeight = kControlHeight;
    auto& chapterList = dropdown.gameObject().addComponent<LevelDropDown>();
    chapterList.m_Dropdown = dropdown;
    dropdown.onValueChanged.addListener([ref = eng::Ref<LevelDropDown>(chapterList)](int index) {
        if (LevelDropDown* d = ref.get())
            d->DropdownIndexChanges(index);
    });

    // The level, its stars and record, the difficulties and the launch, top to bottom.
    const eng::ScreenRect content = sectionContent();
    Stack rows({content.x, content.y, content.width, dropdown.rect.y - 30 - content.y}, 20);
    Layer level = play.group("LevelPanel");
    const eng::ScreenRect steps = rows.take(190);
    eng::Button& left =
        arrow(level, "SwipeLeft", {steps.x, steps.y, kArrowWidth, steps.height}, "\u25C0");
    eng::Button& right =
        arrow(level, "SwipeRight",
              {steps.right() - kArrowWidth, steps.y, kArrowWidth, steps.height}, "\u25B6");
    bindClick(left, manager, &LevelSelectionManager::OnSwipeLeft);
    bindClick(right, manager, &LevelSelectionManager::OnSwipeRight);
    manager.swipeButtonLeft = left.gameObject();
    manager.swipeButtonRight = right.gameObject();
    // A shut next level keeps a dim arrow under a corner padlock: a padlock alone beside the
    // level's name read as the shown level being locked.
    eng::Button& nextLock =
        kit::lockButton(level.world(), "NextLevelLock", &level.object(), right.rect, true);
    eng::Text& shutArrow =
        kit::text(level.world(), "Arrow", &nextLock.gameObject(), right.rect, "\u25B6", 84);
    shutArrow.color = {0.75f, 0.82f, 1.0f, 0.35f};
    bindClick(nextLock, manager, &LevelSelectionManager::TellNextLevelLock);
    manager.nextLevelLock = nextLock.gameObject();
    manager.levelHeader = level.text(
        "LevelHeader",
        {steps.x + kArrowWidth, steps.y, steps.width - 2 * kArrowWidth, steps.height}, "", 84);
    eng::Text& soon = level.text("ComingSoon", rows.take(50), "levels.comingSoon", 40);
    soon.color = kSoft;
    manager.comingSoon = soon.gameObject();

    const eng::ScreenRect starRow = centred(rows.take(150), 3 * 170, 150);
    for (int k = 0; k < 3; ++k)
        manager.stars[static_cast<std::size_t>(k)] =
            star(level, "Star" + std::to_string(k + 1), column(starRow, k, 3, 0), 150);

    const eng::ScreenRect record = rows.take(60);
    eng::Text& difficulty = level.text("DifficultyText", column(record, 0, 2), "", 44);
    difficulty.color = kSoft;
    manager.difficultyText = difficulty;
    manager.completionText = level.text("CompletionText", column(record, 1, 2), "", 44);

    struct Difficulty {
        const char* name; // of the button: "DifficultyHard"
        const char* key;
    };
    static constexpr std::array<Difficulty, 3> difficulties = {
        {{"Normal", "levels.normal"}, {"Hard", "levels.hard"}, {"Insane", "levels.insane"}}};
    const eng::ScreenRect buttons = rows.take(kControlHeight);
    for (int i = 0; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        eng::Button& b = level.button(std::string("Difficulty") + difficulties[at].name,
                                      column(buttons, i, 3), difficulties[at].key, manager,
                                      &LevelSelectionManager::DifficultySelection, i);
        tint(b, kBlue);
        b.colors.selectedColor = kAmber; // the chosen one
        manager.difficultyButton[at] = b;
    }
    // Over the buttons, so a tap on a locked one reaches its lock.
    for (int i = 1; i < 3; ++i) {
        const auto at = static_cast<std::size_t>(i);
        eng::Button& lock = kit::lockButton(
            level.world(), std::string("Difficulty") + difficulties[at].name + "Lock",
            &level.object(), column(buttons, i, 3), true);
        bindClick(lock, manager, &LevelSelectionManager::TellDifficultyLock, i);
        manager.difficultyLock[at] = lock.gameObject();
    }

    // Bound once: one click, one launch.
    eng::Button& launch =
        level.button("LaunchButton", centred(rows.take(150), 520, 150), "levels.launch", manager,
                     &LevelSelectionManager::StartLoadLevels);
    tint(launch, kGreen);
    manager.launchButton = launch;
}

void buildLevelList(eng::World& world, eng::GameObject& levelsPanel) {
    auto& manager = screen(world, "_LevelManager").object().addComponent<LevelManager>();
    manager.menuPanel = levelsPanel;
    manager.campaign = levels::gameLevels().campaign;
    Layer levels{world, levelsPanel};

    Layer list = levels.group("LevelListPanel");
    manager.chapterPanel = list.object();
    const eng::ScreenRect title = titleRow();
    manager.chapterText = list.text("ChapterText", title, "", 64);
    manager.swipeButtonLeft =
        arrow(list, "ChapterLeft", {title.x, title.y - 15, kArrowWidth, kControlHeight}, "\u25C0")
            .gameObject();
    manager.swipeButtonRight =
        arrow(list, "ChapterRight",
              {title.right() - kArrowWidth, title.y - 15, kArrowWidth, kControlHeight}, "\u25B6")
            .gameObject();

    auto& scroll = list.group("LevelSpacer").object().addComponent<eng::ScrollList>();
    scroll.rect = sectionContent();
    manager.spacer = scroll.gameObject();
    manager.rowPitch = 160;
    // The first chapter's levels; a button's number makes its level's name with the chapter.
    const levels::LevelTable& table = levels::gameLevels();
    if (!table.campaign.chapters.empty())
        for (const std::string& name : table.campaign.chapters.front().levels) {
            const bool first = name == table.campaign.firstLevel();
            const levels::LevelRow* row = table.find(name);
            manager.levelList.push_back(
                {"Level", "Niveau", std::to_string(row ? row->number : 0), first ? 1 : 0, first});
        }

    // One row: the level's name and number, its first star, and a note while it has no scene.
    manager.levelButton = {
        "LevelButton", [](eng::World& w) -> eng::GameObject& {
            const float width = sectionContent().width;
            constexpr float height = kControlHeight;
            eng::GameObject& o = kit::object(w, "LevelButton");
            Layer row{w, o};
            auto& image = o.addComponent<eng::Image>();
            image.rect = {0, 0, width, height};
            image.color = {0.16f, 0.22f, 0.42f, 0.9f};
            o.addComponent<eng::Button>().rect = image.rect;
            o.setTag("LevelButton");
            auto& button = o.addComponent<LevelButton>();
            eng::Text& name = row.text("LevelText", {30, 0, 250, height}, "", 60);
            name.align = eng::Text::Align::Right; // next to its number in either language
            button.levelText = name;
            eng::Text& number = row.plain("LevelNumber", {300, 0, 140, height}, "", 64);
            number.align = eng::Text::Align::Left;
            button.levelNumberLabel = number;
            eng::Text& soon =
                row.text("ComingSoon", {430, 0, 300, height}, "levels.comingSoonShort", 40);
            soon.color = kSoft;
            soon.gameObject().setActive(false);
            button.comingSoon = soon.gameObject();
            button.stars.emplace_back(star(row, "Star1", {width - 170, 0, 150, height}, 120));
            button.lock = kit::lockButton(w, "LevelLock", &o, image.rect, false);
            return o;
        }};

    // The list loads a level directly, behind a loading screen over the whole menu.
    Layer loading = screen(world, "LevelListLoading");
    const LoadingScreen shown = buildLoadingScreen(loading, false);
    auto& loader = kit::object(world, "LevelLoader").addComponent<LevelLoad>();
    loader.loadingScreen = *shown.screen;
    loader.slider = *shown.bar;
    loader.progressText = *shown.percent;
}

} // namespace content::menu
