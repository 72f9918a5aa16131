#pragma once
#include <cstdint>

#include "platform/core/component.hpp"

namespace eng {
class Collider;
}

// An enemy shot: it hurts the ship it touches by `bulletDamage` and vanishes; it flies on
// through everything else until the escape boundary removes it.
class DidaBullet : public eng::Component {
public:
    std::int32_t bulletDamage = 0; // set by the weapon that fires it

    void onTriggerEnter(eng::Collider& other) override;
};
