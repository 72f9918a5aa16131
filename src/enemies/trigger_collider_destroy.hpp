#pragma once
#include "platform/core/component.hpp"

// The escape boundary: whatever leaves its trigger volume (enemy, shot, stone, pickup) is
// removed. An escaped enemy gives no drops and no kill credit.
class TriggerColliderDestroy : public eng::Component {
public:
    // Logs where an escaped enemy came from.
    void SendSpawnInfo(eng::GameObject& spawn);

    void onTriggerExit(eng::Collider& other) override;
};
