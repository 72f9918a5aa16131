#include "player/player_controller.hpp"

#include "flow/level_initialization.hpp"
#include "outcome/level_end.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui_input.hpp"
#include "player/player_health.hpp"

void playerController::start() {
    playerSpeed = LevelInitialization::_movement;
    playerObject = gameObject();
    playerHealth = getComponent<PlayerHealth>();
    gameControl = getComponent<levelEnd>();
    levelEnd::isEnabledBool = true;
}

void playerController::fixedUpdate() {
    if (!playerObject)
        return;
    if (const PlayerHealth* health = playerHealth.get(); health != nullptr && health->isDead)
        return;
    if (!levelEnd::isEnabledBool)
        return;

    const eng::Input& input = world().input();
    if (input.touchCount() > 0) {
        const eng::Touch& touch = input.touch(0);
        // A finger working the interface (the menu button) must not drag the ship along.
        const eng::UiInput* ui = world().findSystem<eng::UiInput>();
        if (ui == nullptr || !ui->pointerOverUi(touch.fingerId)) {
            if (touch.phase == eng::TouchPhase::Stationary || touch.phase == eng::TouchPhase::Moved)
                steer(touch);
            if (touch.phase == eng::TouchPhase::Began || touch.phase == eng::TouchPhase::Ended)
                steer(touch);
        }
    }

    eng::Transform& held = pObj ? pObj->transform() : transform();
    const eng::Vec3 p = held.position();
    transform().setPosition({eng::clamp(p.x, boundary.xMin, boundary.xMax), kFlightHeight,
                             eng::clamp(p.z, boundary.zMin, boundary.zMax)});
}

void playerController::steer(const eng::Touch& touch) {
    const eng::Camera* camera = eng::Camera::main(world());
    if (camera == nullptr) {
        if (!reportedNoCamera_)
            eng::log::warning(
                "playerController: no main camera, the ship can't follow the finger.");
        reportedNoCamera_ = true;
        return;
    }
    const eng::Vec3 target =
        camera->screenToWorldPoint({touch.position.x, touch.position.y, kTouchDepth});
    const float t = eng::clamp(world().time().fixedDeltaTime * playerSpeed, 0.0f, 1.0f);
    const eng::Vec3 position = transform().position();
    transform().setPosition(position + (target - position) * t);
}
