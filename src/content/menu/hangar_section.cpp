/*
 * Builds the hangar part of the menu: widgets laid out in bands cut from the panel's area, and
 * ship models on stages of their own, filmed by cameras whose pictures appear among those widgets.
 * buildHangarSection adds the behaviours to the manager object, lets the helpers make the picture,
 * the icons and the attribute rows, and stores the results in the fields of PlayerLevelManager and
 * CharacterSelection. Ships are matched by index throughout, and attributes by their position in
 * kRows, so those orders must stay in step. The upgrade buttons go back to the caller.
 */
#include "content/menu/hangar_section.hpp"

#include <array>
#include <memory>
#include <string>

#include "content/menu/menu_sections.hpp"
#include "content/menu/progress_controls.hpp"
#include "content/models/ship_models.hpp"
#include "content/ship_tables_file.hpp"
#include "menus/character_selection.hpp"
#include "menus/player_level_manager.hpp"
#include "menus/progress_reset.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "run/ship_tables.hpp"

namespace content::menu {
namespace {

constexpr eng::Color kBackdrop{0.03f, 0.05f, 0.13f, 0.78f};
constexpr eng::Color kIconBackground{0.07f, 0.1f, 0.22f, 1.0f};
constexpr eng::Color kStone{1.0f, 0.78f, 0.3f, 1.0f};
constexpr eng::Color kTrack{0.12f, 0.16f, 0.32f, 1.0f};

// The ship models stand far below the interface, where the menu camera never looks, each
// icon's a good way from the next, so every camera sees its own ship alone.
constexpr eng::Vec3 kStage{0.0f, -10000.0f, 0.0f};
// Icon stages stand at x = 60, 120 and so on, with the large picture at 0. The spacing must stay
// well above the cameras' far plane of 20, or a neighbour could come into view.
constexpr float kStageSpacing = 60.0f;
// Seen from above and behind, three quarters turned.
constexpr eng::Vec3 kCameraOffset{0.0f, 2.4f, -3.6f};
// Follows from kCameraOffset: atan(2.4 / 3.6) is about 33.7 degrees, which aims the camera at the
// model's origin. Change the two together.
constexpr float kCameraPitch = 33.7f; // degrees down, towards the ship
constexpr float kShipYaw = 145.0f;

eng::ScreenRect area() {
    return panelArea();
}
// Top to bottom: the ship's name, its picture, the icons, the attributes.
eng::ScreenRect nameRow() {
    // Runs from 115 to 15 below the panel's top edge.
    const eng::ScreenRect p = area();
    return {p.x + 30, p.top() - 115, p.width - 60, 100};
}
eng::ScreenRect pictureRect() {
    const eng::ScreenRect p = area();
    // Runs from 425 to 125 below the top, leaving 10 under the name row.
    return {p.x + 30, p.top() - 425, p.width - 60, 300};
}
eng::ScreenRect iconRow() {
    const eng::ScreenRect p = area();
    // Runs from 590 to 440 below the top, leaving 15 under the picture.
    return {p.x + 30, p.top() - 590, p.width - 60, 150};
}
eng::ScreenRect attributeRows() {
    const eng::ScreenRect p = area();
    // Takes what is left between 35 above the panel's foot and 20 below the icons. The height is
    // the panel's height less 645, so the panel must be taller than that for the rows to have any
    // room.
    return {p.x + 30, p.y + 35, p.width - 60, iconRow().y - 20 - (p.y + 35)};
}

// Makes a new mesh on each call, so a ship shown both in the picture and on an icon has two
// separate models that can be turned independently.
eng::MeshRenderer& shipModel(eng::World& world, const std::string& name, eng::GameObject& parent,
                             int ship) {
    eng::GameObject& o = kit::object(world, name, &parent);
    const models::ShipStyle style = models::shipStyle(ship);
    return o.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(models::ship(style)),
                                             models::shipMaterial(style));
}

// A camera over `rect` looking at what stands at `at`.
eng::Camera& stageCamera(eng::World& world, const std::string& name, eng::GameObject& parent,
                         eng::Vec3 at, eng::ScreenRect rect, float fieldOfView) {
    eng::GameObject& o = kit::object(world, name, &parent, at + kCameraOffset);
    o.transform().localRotation = eng::Quat::euler(kCameraPitch, 0.0f, 0.0f);
    auto& camera = o.addComponent<eng::Camera>();
    camera.fieldOfView = fieldOfView;
    // The camera stands about 4.3 from the model (the length of kCameraOffset), well inside these
    // planes, while the next stage, 60 away, lies beyond the far one.
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 20.0f;
    camera.depth = 1.0f;
    o.addComponent<CameraOverRect>().area = rect;
    return camera;
}

// The chosen ship, large: its camera draws over the menu's sky.
void buildPicture(Layer& hangar, CharacterSelection& chooser) {
    eng::World& world = hangar.world();
    const eng::ScreenRect rect = pictureRect();
    eng::Camera& camera = stageCamera(world, "PreviewCamera", hangar.object(), kStage, rect, 19.0f);
    // Clearing the depth alone leaves the colours already drawn, so the sky stays visible around
    // the ship.
    camera.clearFlags = eng::Camera::Clear::Depth;

    eng::GameObject& turntable = kit::object(world, "Turntable", &hangar.object(), kStage);
    for (int i = 0; i < ships::shipCount; ++i) {
        const std::string picture = "Ship" + std::to_string(i);
        shipModel(world, picture, turntable, i).transform().localRotation =
            eng::Quat::euler(0.0f, kShipYaw, 0.0f);
        // The same string names the model and enters the list, so entry i must be ship i's model;
        // a change to the naming has to reach both.
        chooser.characterImages.push_back(picture);
    }
    // The picture's name says which model the preview shows; it draws nothing itself.
    eng::Image& image = hangar.image("CharacterImage", rect, eng::Color::clear(), "");
    chooser.characterImage = image;
    auto& turn = turntable.addComponent<ShipPicture>();
    turn.image = image;
    // The same rectangle as the camera's and the image's, so the three cover one another exactly.
    turn.area = rect;
}

// Five icons in character order, each a button with a tinted plate and its own camera.
void buildIcons(Layer& hangar, CharacterSelection& chooser) {
    eng::World& world = hangar.world();
    Layer icons = hangar.group("CharacterIcons");
    chooser.characterIconPanel = icons.object();
    // Height of the tinted strip at the foot of a cell. The icon's camera gets the rest, so a cell
    // 150 high has 120 for the ship, and the camera's solid background does not paint over the
    // plate.
    constexpr float kPlate = 30.0f;
    for (int i = 0; i < ships::shipCount; ++i) {
        const eng::ScreenRect cell = column(iconRow(), i, ships::shipCount, 15);
        eng::GameObject& icon = kit::object(world, "Icon" + std::to_string(i), &icons.object());
        auto& plate = icon.addComponent<eng::Image>();
        plate.rect = {cell.x, cell.y, cell.width, kPlate};
        plate.sprite = "Rounded";
        auto& button = icon.addComponent<eng::Button>();
        button.rect = cell; // the whole icon, picture and plate
        // The index passed to Select follows the order in which buildPicture filled
        // characterImages.
        bindClick(button, chooser, &CharacterSelection::Select, i);

        // Counted from i + 1 because the large picture already uses the place at 0.
        const eng::Vec3 at = kStage + eng::Vec3{kStageSpacing * static_cast<float>(i + 1), 0, 0};
        eng::Camera& camera =
            stageCamera(world, "IconCamera", icon, at,
                        {cell.x, cell.y + kPlate, cell.width, cell.height - kPlate}, 25.0f);
        // Unlike the large picture, an icon fills its own rectangle with a plain background.
        camera.clearFlags = eng::Camera::Clear::SolidColor;
        camera.backgroundColor = kIconBackground;
        eng::GameObject& stage = kit::object(world, "IconStage", &icon, at);
        eng::MeshRenderer& model = shipModel(world, "Model", stage, i);
        model.transform().localRotation = eng::Quat::euler(0.0f, kShipYaw, 0.0f);
        model.gameObject().addComponent<ShipTint>().image = plate;
    }
}

struct AttributeRow {
    const char* name; // the button name the upgrade button passes
    eng::Color fill;  // the bar's colour
    float min, max;   // the bar's range
};
// The position in this table decides which fields buildHangarSection fills from a row. The names
// are handed to UpgradeButton as they stand, so their spelling is part of the contract with it and
// not mere label text. For the attack speed, 0.5 seconds between shots gives the value 1.5, which
// lies 0.7 up a range 1.1 wide.
constexpr std::array<AttributeRow, 4> kRows = {{
    {"ThrusterSpeed", {0.3f, 0.82f, 1.0f, 1.0f}, 0.0f, 16.1f},
    {"AttackSpeed", {1.0f, 0.75f, 0.25f, 1.0f}, 0.8f, 1.9f}, // 2 - seconds between shots
    {"AttackStrenght", {1.0f, 0.35f, 0.3f, 1.0f}, 0.0f, 30.0f},
    {"ShipStructure", {0.4f, 0.9f, 0.45f, 1.0f}, 0.0f, 100.0f},
}};

// Carries what buildAttribute made to the place where it is wired up. The pointers own nothing;
// the objects belong to the menu's tree.
struct Row {
    eng::GameObject* levelName = nullptr;
    eng::GameObject* price = nullptr;
    ValueBar* bar = nullptr;
    eng::Button* upgrade = nullptr;
};

// One attribute: its level's name over its bar, and the button buying the next level.
Row buildAttribute(Layer& hangar, PlayerLevelManager& manager, int index) {
    // The index must be 0 to 3; it picks both the table entry and the place among the four rows.
    const AttributeRow& a = kRows[static_cast<std::size_t>(index)];
    const eng::ScreenRect r = row(attributeRows(), index, 4, 15);
    Layer line = hangar.group(a.name);
    constexpr float kButtonWidth = 300.0f;
    // Leaves the button's 300 on the right and a gap of 40 before it.
    const float barWidth = r.width - kButtonWidth - 40;

    eng::Text& name = line.text("LevelName", {r.x, r.y + 66, barWidth, 55}, "", 42);
    name.align = eng::Text::Align::Left;
    line.image("BarTrack", {r.x, r.y + 22, barWidth, 34}, kTrack, "Rounded");
    // Made after the track and over the same rectangle, so a full bar covers it entirely.
    eng::Image& fill = line.image("BarFill", {r.x, r.y + 22, barWidth, 34}, a.fill, "Rounded");
    auto& bar = fill.gameObject().addComponent<ValueBar>();
    bar.minValue = a.min;
    bar.maxValue = a.max;
    bar.fill = fill;

    const eng::ScreenRect b{r.right() - kButtonWidth, r.y, kButtonWidth, r.height};
    // The label starts empty because it serves as the price text: it is returned as the row's
    // price, and PlayerLevelManager receives it.
    const kit::LabelledButton upgrade = line.labelledButton("Upgrade", b, "");
    bindClick(upgrade.button, manager, &PlayerLevelManager::UpgradeButton, std::string(a.name));
    // Pushed to the right to make room for the stone. In the 300 wide button the text runs from 80
    // to 280 and the stone from 40 to 84.
    upgrade.label.rect = {b.x + 80, b.y, b.width - 100, b.height};
    line.image("PriceStone", {b.x + 40, b.y + b.height * 0.5f - 22, 44, 44}, kStone, "Circle");
    return {&name.gameObject(), &upgrade.label.gameObject(), &bar, &upgrade.button};
}

// Sparks over the picture when an upgrade is bought, drawn by the menu camera.
eng::GameObject& buildUpgradeFX(Layer& hangar) {
    // The effect stands in interface coordinates, not on the ship's stage far below, so its
    // radius, speeds and sizes are in interface units too.
    const eng::Vec2 c = pictureRect().centre();
    eng::GameObject& o = kit::object(hangar.world(), "UpgradeFX", &hangar.object(), {c.x, c.y, 0});
    auto& fx = o.addComponent<eng::ParticleSystem>();
    // Stays still until it is told to play; the object is handed to PlayerLevelManager as
    // upgradeFX.
    fx.playOnAwake = false;
    fx.looping = false;
    fx.duration = 0.6f;
    fx.rateOverTime = 0.0f;
    // With a rate of zero these bursts are the only source: 70 at once and 40 a quarter of a
    // second later. The 110 in all fit under maxParticles, and the duration of 0.6 must stay
    // longer than the second burst's delay.
    fx.bursts = {{0.0f, 70}, {0.25f, 40}};
    fx.shape = eng::ParticleSystem::Shape::Sphere;
    fx.shapeRadius = 60.0f;
    fx.startLifetime = {0.5f, 1.1f};
    fx.startSpeed = {180.0f, 520.0f};
    fx.startSize = {12.0f, 26.0f};
    fx.startColor = {0.55f, 0.95f, 1.0f, 1.0f};
    // The alpha runs from 1 to 0 here, so sparks fade out instead of vanishing at full strength.
    fx.colorOverLifetimeEnd = {1.0f, 0.8f, 0.3f, 0.0f};
    fx.sizeOverLifetimeEnd = 0.3f;
    fx.drag = 1.5f;
    fx.maxParticles = 160;
    return o;
}

} // namespace

Upgrades buildHangarSection(Layer panel, eng::GameObject& manager, const Notice& notification) {
    eng::World& world = panel.world();
    // The section's backdrop would veil the ship pictures: it stands only behind the texts.
    if (eng::Image* backdrop = panel.backdrop())
        backdrop->gameObject().setActive(false);
    const eng::ScreenRect p = area();
    // Together with the next backdrop this leaves the strip with the picture and the icons
    // uncovered: one reaches from the panel's top to 10 below the name, the other from 10 below
    // the icons to the panel's foot.
    panel.image("NameBackdrop", {p.x, nameRow().y - 10, p.width, p.top() - nameRow().y + 10},
                kBackdrop);
    panel.image("AttributeBackdrop", {p.x, p.y, p.width, iconRow().y - 10 - p.y}, kBackdrop);

    shareShips(world); // what the hangar shows and sells
    // In this function hangar is the level manager; in the helpers above the same name means the
    // layer they build on.
    auto& hangar = manager.addComponent<PlayerLevelManager>();
    manager.addComponent<LevelManagerAdds>();
    auto& admin = manager.addComponent<AdminPanelControl>();

    hangar.shipName = panel.text("ShipName", nameRow(), "", 64).gameObject();
    const eng::ScreenRect picture = pictureRect();
    // Lies inside the picture, in its upper left corner, 20 in from the side and 10 down from the
    // top.
    eng::Text& level =
        panel.text("ShipLevel", {picture.x + 20, picture.top() - 70, 400, 60}, "", 44);
    level.align = eng::Text::Align::Left;
    hangar.shipLevel = level.gameObject();

    // Must exist before the two calls below, which fill its image names, its image and its icon
    // panel and bind the icons to its Select.
    auto& chooser = panel.group("CharacterSelection").object().addComponent<CharacterSelection>();
    buildPicture(panel, chooser);
    buildIcons(panel, chooser);

    const std::array<Row, 4> rows = {
        buildAttribute(panel, hangar, 0), buildAttribute(panel, hangar, 1),
        buildAttribute(panel, hangar, 2), buildAttribute(panel, hangar, 3)};
    // Rows 0 to 3 are speed, attack speed, attack strength and hull, as in kRows. Reordering the
    // table without these assignments would show one attribute's level, price and bar under
    // another's button.
    hangar.AttributeSpeedText = *rows[0].levelName;
    hangar.AttributeAttackSpeedText = *rows[1].levelName;
    hangar.AttributeAttackStrenghtText = *rows[2].levelName;
    hangar.AttributeHullText = *rows[3].levelName;
    hangar.aValueMovNextLevel = *rows[0].price;
    hangar.aValueAttSpNextLevel = *rows[1].price;
    hangar.aValueAttStrNextLevel = *rows[2].price;
    hangar.aValueShipStructNextLevel = *rows[3].price;
    hangar.shipMovement = *rows[0].bar;
    hangar.shipAttackSpeed = *rows[1].bar;
    hangar.shipAttackStrength = *rows[2].bar;
    hangar.shipStructure = *rows[3].bar;

    // Both pointers are followed without a test, so the caller must pass a notice whose panel and
    // text are built.
    hangar.notificationCanvas = *notification.panel;
    hangar.guiTextObj = *notification.text;
    hangar.upgradeFX = buildUpgradeFX(panel);

    // The admin buttons go on the panel's parent, beside the section and not within it; a panel
    // without a parent holds them itself.
    Layer canvas{world, panel.object().transform().parent() != nullptr
                            ? panel.object().transform().parent()->gameObject()
                            : panel.object()};
    buildAdminButtons(canvas, admin);
    // In the order of the fields of Upgrades: thruster, attack speed, attack strength, hull.
    return {rows[0].upgrade, rows[1].upgrade, rows[2].upgrade, rows[3].upgrade};
}

} // namespace content::menu
