#pragma once
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class DifficultyModifier;
class RunChoice;
class PathEditor;

// Flies its enemy through the waypoints of a path, one after the other, on every physics step.
// The speed is scaled by the difficulty when the enemy starts.
class PathMovement : public eng::Component {
public:
    // A path on the enemy itself or below it is taken at start; else the one set here stays.
    eng::Ref<PathEditor> pathToFollow;
    std::int32_t currentWayPointID = 0;
    float speed = 0.0f;
    float reachDistance = 1.0f;
    std::string pathName;
    eng::Vec3 currentPosition;
    eng::Ref<DifficultyModifier> difficultyModifiers;
    eng::Ref<RunChoice> levelInitialization;

    void start() override;
    void fixedUpdate() override;
};
