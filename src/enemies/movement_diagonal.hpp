#pragma once
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

// Flies its enemy straight to a meeting point, "DestinationL" or "DestinationR", set off along x
// by twice its spawn point's index so that neighbours line up 2 units apart; it stops there.
class MovementDiagonal : public eng::Component {
public:
    eng::Vec3 destination;
    float xDest = 0.0f;
    std::int32_t m_SpawnPointIndex = 0;
    bool leftPos = false;
    bool rightPos = false;
    float speed = 0.0f;

    // One step towards the target(s).
    void Movement();

    void start() override;
    void fixedUpdate() override { Movement(); }
    bool callMethod(std::string_view name) override;

private:
    struct MeetingPoint {
        const char* name;
        eng::Ref<eng::GameObject> object;
        bool reported = false; // missing: said once, then no more looking
    };
    void moveTowards(MeetingPoint& point, int sign);

    MeetingPoint left_{"DestinationL", {}};
    MeetingPoint right_{"DestinationR", {}};
};
