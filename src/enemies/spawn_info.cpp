/*
 * Turns a spawn record into one sentence; the prefix must bring its own trailing space.
 */
#include "enemies/spawn_info.hpp"

#include "platform/core/numbers.hpp"

std::string SpawnInfo::describe(std::string_view prefix) const {
    return std::string(prefix) + m_SpawnName + " spawned at position " +
           std::to_string(m_SpawnPointIndex) + " at time " + eng::formatFloat(m_SpawnTime) + ".";
}
