/*
 * Handles the choice of a ship and makes its models and cameras follow the interface. Select
 * changes the icon colours, the large picture and the stored choice, then tells the hangar. The
 * ship components are not called from there: in their late updates ShipTint watches an icon's
 * colour and ShipPicture the picture's name, and each changes its model when that differs from
 * what it last applied. The camera component converts an interface rectangle into a viewport when
 * the screen size changes.
 */
#include "menus/character_selection.hpp"

#include <cmath>

#include "menus/player_level_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/ui_layout.hpp"
#include "run/store_keys.hpp"

namespace {

// The alpha comes from the first colour alone, so a tint leaves a material's opacity as it was.
eng::Color times(eng::Color a, eng::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a};
}

} // namespace

void CharacterSelection::start() {
    playerLevelManager = world().find("_GameManager");
    characters.clear();
    // A child's position under the panel becomes its ship index, so reordering the icons changes
    // which ship each one selects.
    if (eng::GameObject* panel = characterIconPanel.get())
        for (eng::Transform* child : panel->transform().children())
            characters.emplace_back(child->gameObject());
    for (int i = 0; i < static_cast<int>(characters.size()); ++i)
        tint(i, kDimmed);
    const int stored = keys::readInt(world().store(), keys::character);
    // A stored number without an icon or picture leaves the whole row dimmed, the picture
    // untouched and the store as it is.
    if (!isCharacter(stored)) {
        eng::log::warning("CharacterSelection: the stored ship " + std::to_string(stored) +
                          " has no icon; none is lit.");
        return;
    }
    selectionIndex = stored;
    tint(selectionIndex, kChosen);
    if (eng::Image* picture = characterImage.get())
        picture->sprite = characterImages[static_cast<std::size_t>(selectionIndex)];
}

void CharacterSelection::Select(int index) {
    // Tested before anything changes, so a refused index keeps the present icon, picture and
    // stored choice.
    if (!isCharacter(index)) {
        eng::log::warning("CharacterSelection: there is no ship " + std::to_string(index) + ".");
        return;
    }
    // The old icon is dimmed before the new one is lit. When the lit icon is touched again both
    // are the same one, and the other order would leave it dimmed.
    tint(selectionIndex, kDimmed);
    selectionIndex = index;
    tint(index, kChosen);
    if (eng::Image* picture = characterImage.get())
        picture->sprite = characterImages[static_cast<std::size_t>(index)];
    world().store().setInt(keys::character, index);
    // The choice is already stored by now, so it is kept even where no hangar is found.
    if (eng::GameObject* o = playerLevelManager.get())
        if (PlayerLevelManager* hangar = o->getComponent<PlayerLevelManager>())
            hangar->CharacterSelect(index);
}

// An index needs both an icon and a picture: with five icons and four pictures, 4 is refused. The
// unchecked reads of characterImages depend on this test.
bool CharacterSelection::isCharacter(int index) const {
    return index >= 0 && index < static_cast<int>(characters.size()) &&
           index < static_cast<int>(characterImages.size());
}

void CharacterSelection::tint(int index, eng::Color color) {
    if (index < 0 || index >= static_cast<int>(characters.size()))
        return;
    if (eng::GameObject* icon = characters[static_cast<std::size_t>(index)].get())
        if (eng::Image* image = icon->getComponent<eng::Image>())
            image->color = color;
}

void ShipTint::start() {
    renderer_ = getComponent<eng::MeshRenderer>();
    // Keeps the material's untinted colours as the base for later tints. Multiplying the
    // material's current colour instead would darken it further at each dimming, from 1 to 0.5 to
    // 0.25, and lighting could not bring it back.
    if (const eng::MeshRenderer* r = renderer_.get()) {
        color_ = r->material.color;
        edge_ = r->material.edgeColor;
        emission_ = r->material.emissionColor;
    }
    lateUpdate();
}

void ShipTint::lateUpdate() {
    if (const eng::Image* i = image.get())
        if (i->color != applied_)
            apply(i->color);
}

void ShipTint::apply(eng::Color tint) {
    applied_ = tint;
    if (eng::MeshRenderer* r = renderer_.get()) {
        r->material.color = times(color_, tint);
        r->material.edgeColor = times(edge_, tint);
        r->material.emissionColor = times(emission_, tint);
    }
}

void ShipPicture::lateUpdate() {
    const eng::Image* picture = image.get();
    // The children are visited only when the picture's name changes. A name that no child bears
    // hides them all.
    if (picture != nullptr && picture->sprite != shown_) {
        shown_ = picture->sprite;
        for (eng::Transform* child : transform().children())
            child->gameObject().setActive(child->gameObject().name() == shown_);
    }

    const eng::Input& in = world().input();
    const eng::UiLayout layout = eng::UiLayout::fit(in.screenWidth, in.screenHeight);
    if (in.touchCount() == 0) {
        dragging_ = false;
    } else {
        const eng::Touch& t = in.touch(0);
        // Whether a finger turns the ship is settled where it lands. One that starts inside the
        // area keeps turning after it leaves, and one that slides in from outside does not start
        // to.
        if (t.phase == eng::TouchPhase::Began)
            dragging_ = area.contains(layout.screenToReference(t.position));
    }
    // Dividing by the scale makes a drag turn the ship equally on large and small screens: 50
    // screen pixels at scale 2 are 25 reference pixels, or 10 degrees at 0.4 per pixel.
    if (dragging_)
        yaw_ -= in.pointerDelta.x / layout.scale * degreesPerPixel;
    else
        yaw_ += idleSpeed * world().time().deltaTime;
    // Keeps the angle from growing until a float loses precision. The remainder has the angle's
    // sign, so 370 becomes 10 and -370 becomes -10, with the ship facing the same way.
    if (yaw_ > 360.0f || yaw_ < -360.0f)
        yaw_ = std::fmod(yaw_, 360.0f);
    transform().localRotation = eng::Quat::euler(0.0f, yaw_, 0.0f);
}

void CameraOverRect::fit() {
    const eng::Input& in = world().input();
    if (in.screenWidth == width_ && in.screenHeight == height_)
        return;
    width_ = in.screenWidth;
    height_ = in.screenHeight;
    auto* camera = getComponent<eng::Camera>();
    if (camera == nullptr || width_ <= 0 || height_ <= 0)
        return;
    const eng::UiLayout layout = eng::UiLayout::fit(width_, height_);
    // The corner needs the layout's origin as well as its scale, the size only the scale. Dividing
    // by the screen then gives fractions: a width of 300 at scale 2 on a screen 1200 wide is 0.5.
    const eng::Vec2 corner = layout.referenceToScreen({area.x, area.y});
    const auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    camera->rect = {corner.x / w, corner.y / h, area.width * layout.scale / w,
                    area.height * layout.scale / h};
}
