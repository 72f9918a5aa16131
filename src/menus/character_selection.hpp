#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/widgets.hpp"

namespace eng {
class Camera;
class MeshRenderer;
} // namespace eng

// The hangar's ship chooser: a row of five icons (the children of `characterIconPanel`, in
// character order) and one large picture of the chosen ship. A touched icon lights, the others
// dim, and the choice is stored and shown by the hangar, which writes its run values.
class CharacterSelection : public eng::Component {
public:
    static constexpr eng::Color kDimmed{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr eng::Color kChosen{1.0f, 1.0f, 1.0f, 1.0f};

    eng::Ref<eng::GameObject> characterIconPanel;
    eng::Ref<eng::Image> characterImage;
    std::vector<std::string> characterImages; // the picture of each ship
    std::vector<eng::Ref<eng::GameObject>> characters;
    int selectionIndex = 0;
    eng::Ref<eng::GameObject> playerLevelManager;

    void start() override;
    // Each icon's button calls it with the icon's character index; other values do nothing.
    void Select(int index);

private:
    void tint(int index, eng::Color color);
    bool isCharacter(int index) const;
};

// The ship model seen through an icon's camera takes the icon image's tint, so a dimmed icon
// shows a dimmed ship; it follows the tint whenever it changes.
class ShipTint : public eng::Component {
public:
    eng::Ref<eng::Image> image;

    void start() override;
    void lateUpdate() override;

private:
    void apply(eng::Color tint);
    eng::Ref<eng::MeshRenderer> renderer_;
    eng::Color color_, edge_, emission_;
    eng::Color applied_ = eng::Color::clear();
};

// The large picture: of the models under its object, the one named by the image's picture is
// shown. A finger dragged across `area` (reference pixels) turns it; left alone it turns slowly.
class ShipPicture : public eng::Component {
public:
    eng::Ref<eng::Image> image;
    eng::ScreenRect area;
    float degreesPerPixel = 0.4f;
    float idleSpeed = 18.0f; // degrees per second

    void lateUpdate() override;

private:
    std::string shown_;
    bool dragging_ = false;
    float yaw_ = 0.0f;
};

// Keeps the camera on its object drawing into `area`, a rectangle of the interface's reference
// screen, wherever the interface stands on the real screen.
class CameraOverRect : public eng::Component {
public:
    eng::ScreenRect area;

    void start() override { fit(); }
    void lateUpdate() override { fit(); }

private:
    void fit();
    int width_ = -1, height_ = -1;
};
