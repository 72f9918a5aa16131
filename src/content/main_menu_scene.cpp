#include "audio/archive_music.hpp"
#include "audio/audio_button_click.hpp"
#include "content/audio_assets.hpp"
#include "content/game_content.hpp"
#include "content/menu/hangar_section.hpp"
#include "content/menu/jukebox_section.hpp"
#include "content/menu/level_selection_section.hpp"
#include "content/menu/menu_kit.hpp"
#include "content/menu/menu_sections.hpp"
#include "content/menu/rewards_section.hpp"
#include "content/menu_theme_load.hpp"
#include "content/scene_handles.hpp"
#include "flow/game_manager.hpp"
#include "flow/singleton.hpp"
#include "interface/menu_navigation.hpp"
#include "interface/ui_camera_fit.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"

namespace content {
namespace {

using menu::Layer;

// The menu's sections, in the order of their buttons; the first is shown when the menu opens.
struct Section {
    const char* panel;
    const char* button;
    const char* label;
};
const Section kSections[] = {
    {"PlayPanel", "PlaySection", "menu.play"},
    {"LevelsPanel", "LevelsSection", "menu.levels"},
    {"HangarPanel", "HangarSection", "menu.hangar"},
    {"JukeboxPanel", "JukeboxSection", "menu.jukebox"},
    {"OptionsPanel", "OptionsSection", "menu.options"},
    {"RewardsPanel", "RewardsSection", "menu.rewards"},
};

// Amber sparks around a chosen section button, drawn by the menu camera under the interface.
void selectionSparks(eng::World& world, eng::Button& button) {
    const eng::Vec2 c = button.rect.centre();
    eng::GameObject& o = kit::object(world, "SelectionFX", &button.gameObject(), {c.x, c.y, 0.0f});
    auto& fx = o.addComponent<eng::ParticleSystem>();
    fx.playOnAwake = false;
    fx.shape = eng::ParticleSystem::Shape::Sphere;
    fx.shapeRadius = button.rect.width * 0.45f;
    fx.startLifetime = {0.5f, 1.0f};
    fx.startSpeed = {30.0f, 90.0f};
    fx.startSize = {10.0f, 22.0f};
    fx.startColor = {1.0f, 0.7f, 0.25f, 1.0f};
    fx.colorOverLifetimeEnd = {1.0f, 0.4f, 0.1f, 0.0f};
    fx.sizeOverLifetimeEnd = 0.3f;
    fx.rateOverTime = 36.0f;
    fx.maxParticles = 80;
}

// The row of section buttons at the bottom and the navigation object that switches panels.
// Returns the buttons, in section order.
std::vector<eng::Button*> buildNavigation(eng::World& world, Layer& canvas,
                                          const std::vector<Layer>& panels) {
    Layer bar = canvas.group("SectionBar");
    const eng::ScreenRect area{menu::kSideMargin, menu::kBottomMargin, 960,
                               2 * menu::kControlHeight + menu::kGap};
    std::vector<eng::Button*> buttons;
    for (std::size_t i = 0; i < std::size(kSections); ++i) {
        const kit::LabelledButton labelled = bar.labelledButton(
            kSections[i].button, menu::cell(area, static_cast<int>(i), 3, 2), kSections[i].label);
        eng::Button& b = labelled.button;
        b.getComponent<eng::Image>()->color = eng::Color::white();
        // "Récompenses" fits a third of the bar at this size.
        labelled.label.fontSize = 42;
        b.colors.normalColor = {0.16f, 0.22f, 0.42f, 0.95f};
        b.colors.highlightedColor = {0.22f, 0.3f, 0.55f, 0.95f};
        b.colors.pressedColor = {0.1f, 0.14f, 0.28f, 0.95f};
        b.colors.selectedColor = {0.85f, 0.5f, 0.12f, 1.0f};
        b.gameObject().addComponent<ButtonSelected>();
        selectionSparks(world, b);
        buttons.push_back(&b);
    }
    // Made after the buttons, so their colours are captured before it marks the shown one.
    eng::GameObject& nav = kit::object(world, "MenuNavigation", &canvas.object());
    nav.addComponent<eng::AudioSource>().outputGroup = "Effects";
    nav.addComponent<AudioButtonClick>().buttonPressed = {content::clip("Click1")};
    auto& routine = nav.addComponent<OnClickRoutine>();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        routine.m_UICanvas.emplace_back(panels[i].object());
        routine.m_UIButton.emplace_back(buttons[i]->gameObject());
        menu::bindClick(*buttons[i], routine, &OnClickRoutine::ClickRoutine,
                        std::string(kSections[i].panel));
    }
    nav.addComponent<ActivateMenuButtonFX>();
    return buttons;
}

// The music object the menu plays on: the persistent one this world kept from an earlier visit,
// else the one this visit has just made (its Singleton keeps it when the build ends).
eng::GameObject& liveMusic(eng::World& world, eng::GameObject& made) {
    const Singleton* kept = Singleton::instance(world);
    return kept != nullptr ? kept->gameObject() : made;
}

} // namespace

void buildMainMenu(eng::World& world) {
    // The persistent music object: the first menu visit creates it, later ones destroy their copy.
    eng::GameObject& music = kit::object(world, "ArchiveMusic");
    music.addComponent<Singleton>();
    auto& archive = music.addComponent<ArchiveMusic>();
    // Decoded behind the menu on the first visit (see MenuThemeLoad); there from then on.
    if (content::clipIsCached("MenuTheme"))
        archive.menuMusic = content::clip("MenuTheme");
    for (const menu::Song& song : menu::gameSongs())
        archive.songs.push_back(menu::songLocation(song.file));
    music.addComponent<eng::AudioSource>().outputGroup = "Music";
    kit::object(world, "MenuThemeLoad").addComponent<MenuThemeLoad>();

    // World effects on the interface (the sparks of the chosen section) go through this camera.
    eng::GameObject& camera = kit::object(world, "MenuCamera");
    auto& menuCamera = camera.addComponent<eng::Camera>();
    camera.addComponent<UiCameraFit>();

    Layer canvas = menu::screen(world, "Canvas");
    auto& handles = canvas.object().addComponent<MenuHandles>();
    const menu::Header header = menu::buildHeader(canvas);

    std::vector<Layer> panels;
    for (std::size_t i = 0; i < std::size(kSections); ++i)
        panels.push_back(canvas.panel(kSections[i].panel, menu::panelArea(), i == 0));
    menu::buildLevelSelection(world, panels[0].object());
    menu::buildLevelList(world, panels[1].object());
    handles.visualiserBar =
        menu::buildJukeboxSection(canvas, panels[3], menuCamera, liveMusic(world, music));
    const menu::Volumes volumes = menu::buildOptionsSection(panels[4]);
    const menu::Notice notice = menu::buildNotificationPanel(canvas);
    handles.dailyRewardButton = menu::buildRewardsSection(canvas, panels[5], *notice.panel);
    const std::vector<eng::Button*> sections = buildNavigation(world, canvas, panels);
    handles.turnHintText = menu::addTurnHint(canvas).gameObject();
    handles.playSection = sections[0];
    handles.hangarSection = sections[2];
    handles.rewardsSection = sections[5];
    handles.hangarPanel = panels[2].object();
    handles.rewardsPanel = panels[5].object();
    handles.notificationPanel = *notice.panel;
    handles.notificationOk = notice.ok;

    // The menu clicks: 0 a section switched, 1 an upgrade bought, 2 going back, 3 a level
    // launched (its scene switches 0.746 s later, once the sound has played).
    eng::GameObject& transport = kit::object(world, "_TransportManager");
    transport.addComponent<eng::AudioSource>().outputGroup = "Effects";
    transport.addComponent<AudioButtonClick>().buttonPressed = {
        content::clip("Click1"), content::clip("Click2"), content::clip("Click4"),
        content::clip("Click3")};

    eng::GameObject& manager = kit::object(world, "_GameManager");
    auto& gm = manager.addComponent<GameManager>();
    gm.ruvuruzavCount = *header.balance;
    gm.m_MusicSlider = *volumes.music;
    gm.m_SoundSlider = *volumes.sound;
    const menu::Upgrades upgrades = menu::buildHangarSection(panels[2], manager, notice);
    handles.upgradeThruster = upgrades.thruster;
    handles.upgradeAttackSpeed = upgrades.attackSpeed;
    handles.upgradeAttackStrength = upgrades.attackStrength;
    handles.upgradeHull = upgrades.hull;
}

std::vector<eng::PreloadStep> mainMenuPreload() {
    // The clicks only, in one step: each is a moment of sound, and every step is a frame
    // before the menu. The theme is not waited for: it comes in behind the menu.
    std::vector<eng::PreloadStep> steps;
    steps.emplace_back([](eng::World&) {
        for (const char* name : {"Click1", "Click2", "Click3", "Click4"})
            content::clip(name);
    });
    return steps;
}

} // namespace content
