#include "enemies/movement_diagonal.hpp"

#include <string>

#include "enemies/spawn_info.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

void MovementDiagonal::start() {
    if (const SpawnInfo* info = getComponent<SpawnInfo>())
        m_SpawnPointIndex = info->m_SpawnPointIndex;
}

bool MovementDiagonal::callMethod(std::string_view name) {
    if (name == "Movement") {
        Movement();
        return true;
    }
    return Component::callMethod(name);
}

void MovementDiagonal::Movement() {
    if (leftPos)
        moveTowards(left_, 1);
    if (rightPos)
        moveTowards(right_, -1);
}

void MovementDiagonal::moveTowards(MeetingPoint& point, int sign) {
    // The object found first is kept and its place read every step, so a meeting point that
    // moves is followed without a search of the scene each step.
    if (!point.object && !point.reported) {
        point.object = world().find(point.name);
        if (!point.object) {
            point.reported = true;
            eng::log::warning(std::string("MovementDiagonal: no \"") + point.name +
                              "\" in the scene; " + gameObject().name() + " does not fly to it.");
        }
    }
    const eng::GameObject* meeting = point.object.get();
    if (meeting == nullptr)
        return;
    const eng::Vec3 at = meeting->transform().position();
    // Whole units first, as the offset is defined: twice the spawn point's index.
    const int offset = sign * 2 * m_SpawnPointIndex;
    destination = {at.x + static_cast<float>(offset), at.y, at.z};
    xDest = destination.x;
    transform().setPosition(eng::Vec3::moveTowards(transform().position(), destination,
                                                   speed * world().time().fixedDeltaTime));
}
