#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"

// Where an enemy came from: a copy of the wave entry that spawned it, kept for inspection.
class SpawnInfo : public eng::Component {
public:
    std::string m_SpawnName;
    std::int32_t m_SpawnPointIndex = 0;
    float m_SpawnTime = 0.0f;

    // prefix + "<name> spawned at position <index> at time <time>."
    std::string describe(std::string_view prefix) const;
};
