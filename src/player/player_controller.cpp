#include "player/player_controller.hpp"

#include <algorithm>

#include "outcome/level_end.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui_input.hpp"
#include "platform/ui/ui_layout.hpp"
#include "player/player_health.hpp"
#include "run/run_state.hpp"
#include "run/store_keys.hpp"

void playerController::start() {
    playerSpeed = runState(world())._movement;
    playerObject = gameObject();
    playerHealth = getComponent<PlayerHealth>();
    gameControl = getComponent<levelEnd>();
    runState(world()).isEnabledBool = true;
    aboveFinger = keys::readInt(world().store(), keys::shipAboveFinger) == 1;
}

void playerController::fixedUpdate() {
    if (!playerObject)
        return;
    if (const PlayerHealth* health = playerHealth.get(); health != nullptr && health->isDead)
        return;
    if (!runState(world()).isEnabledBool)
        return;

    const eng::Input& input = world().input();
    bool fingerSteers = false;
    if (input.touchCount() > 0) {
        const eng::Touch& touch = input.touch(0);
        // A finger working the interface (the menu button) must not drag the ship along.
        const eng::UiInput* ui = world().findSystem<eng::UiInput>();
        if (ui == nullptr || !ui->pointerOverUi(touch.fingerId)) {
            fingerSteers = touch.phase != eng::TouchPhase::Canceled;
            if (fingerSteers)
                steer(touch);
        }
    }
    // The finger wins over keys and the stick while it is down.
    if (const eng::Vec2 along = input.controls.steer; !fingerSteers && !(along == eng::Vec2{}))
        steerAlong(along);

    // A turned phone shows another part of the plane: the ship is brought into the new view
    // rather than left for the next touch. The cameras fit the new screen at the end of the
    // frame that sees it, so the view is judged in the frame after.
    Boundary area = boundary;
    const auto frame = static_cast<long long>(world().time().frameCount);
    if (input.screenWidth != screenWidth_ || input.screenHeight != screenHeight_) {
        if (screenWidth_ >= 0)
            turnFrame_ = frame;
        screenWidth_ = input.screenWidth;
        screenHeight_ = input.screenHeight;
    } else if (turnFrame_ >= 0 && frame > turnFrame_) {
        area = inView();
        turnFrame_ = -1;
    }
    eng::Transform& held = pObj ? pObj->transform() : transform();
    const eng::Vec3 p = held.position();
    transform().setPosition({eng::clamp(p.x, area.xMin, area.xMax), kFlightHeight,
                             eng::clamp(p.z, area.zMin, area.zMax)});
}

Boundary playerController::inView() const {
    const eng::Camera* camera = eng::Camera::main(world());
    if (camera == nullptr)
        return boundary;
    const eng::Vec3 a = camera->viewportToWorldPoint({0, 0, kTouchDepth});
    const eng::Vec3 b = camera->viewportToWorldPoint({1, 1, kTouchDepth});
    Boundary out = boundary;
    out.xMin = std::max(boundary.xMin, std::min(a.x, b.x));
    out.xMax = std::min(boundary.xMax, std::max(a.x, b.x));
    out.zMin = std::max(boundary.zMin, std::min(a.z, b.z));
    out.zMax = std::min(boundary.zMax, std::max(a.z, b.z));
    // A view that misses the rectangle on an axis leaves that axis to the rectangle.
    if (out.xMin > out.xMax) {
        out.xMin = boundary.xMin;
        out.xMax = boundary.xMax;
    }
    if (out.zMin > out.zMax) {
        out.zMin = boundary.zMin;
        out.zMax = boundary.zMax;
    }
    return out;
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
    // The lift scales with the interface, so it is the same share of the play area anywhere.
    const eng::Input& in = world().input();
    const float lift = aboveFinger
                           ? kFingerLift * eng::UiLayout::fit(in.screenWidth, in.screenHeight).scale
                           : 0.0f;
    easeTowards(
        camera->screenToWorldPoint({touch.position.x, touch.position.y + lift, kTouchDepth}));
}

void playerController::steerAlong(eng::Vec2 direction) {
    // The screen's right and up on the flight plane; without a camera the plane's own x and z.
    eng::Vec3 right{1, 0, 0}, up{0, 0, 1};
    if (const eng::Camera* camera = eng::Camera::main(world())) {
        const eng::Vec3 centre = camera->viewportToWorldPoint({0.5f, 0.5f, kTouchDepth});
        const eng::Vec3 r = camera->viewportToWorldPoint({1, 0.5f, kTouchDepth}) - centre;
        const eng::Vec3 u = camera->viewportToWorldPoint({0.5f, 1, kTouchDepth}) - centre;
        right = eng::Vec3{r.x, 0, r.z}.normalized();
        up = eng::Vec3{u.x, 0, u.z}.normalized();
    }
    easeTowards(transform().position() + (right * direction.x + up * direction.y) * kKeyReach);
}

void playerController::easeTowards(eng::Vec3 target) {
    const float t = eng::clamp(world().time().fixedDeltaTime * playerSpeed, 0.0f, 1.0f);
    const eng::Vec3 position = transform().position();
    transform().setPosition(position + (target - position) * t);
}
